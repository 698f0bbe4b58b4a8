/*
 * Checks the file tray: its list of entries, the selection, the folders on disk behind it and the
 * intake of drops. Entries refer to files in place or to links; only pictures dropped as data
 * become files of the tray's own, in the drops folder or, with persistence on, in the shelf
 * folder. The shelf mirrors the list with symbolic links, .webloc files and a stored order, and a
 * new storage on the same folders reads the list back from it. The tests use real files below the
 * simulated desktop's folders. Some changes happen later in the event loop, so those tests wait
 * for a condition instead of checking at once.
 */
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "platform/PropertyListCoding.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimeZone>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quayline;
namespace Folders = quayline::FileTrayFolders;

// Creates missing parent folders and replaces a file that is already there. A folder that could
// not be made shows up as a failed open, so the result covers both steps.
bool makeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Follows links, so it names the file at the end of the path. A missing file gives 0.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QString linkTarget(const QString& path) {
    char target[4096] = {};
    // readlink adds no terminating zero, so the name is cut by the returned length. A path that is
    // no link, or does not exist, gives an empty string.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
    return length > 0 ? QFile::decodeName(QByteArray(target, length)) : QString();
}

// A small but real PNG, encoded in memory.
QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList urlsOf(const QList<FileItem>& items) {
    QStringList urls;
    for (const FileItem& item : items)
        urls << item.originalURL.toString();
    return urls;
}

// Declaration order matters here: the tray is built on the desktop's platform, and the storage is
// only a reference into the tray, so both need what stands above them.
class FileTrayTest : public ::testing::Test {
protected:
    const platform::FileLocations& locations() const { return desktop.fileLocations(); }
    // Taken without a check because the simulated desktop provides this folder. It may not exist
    // on disk yet.
    QString drops() const { return *trayDropsFolder(locations()); }
    QString shelf() const { return trayShelfFolder(locations()); }
    // A path in the simulated home directory, outside the tray's own folders: the place for files
    // the tray must never delete.
    QString outside(const QString& name) const { return locations().homeDirectory() + u'/' + name; }
    QStringList shelfNames() const {
        // Hidden entries are listed too, so that leftovers show up. The System flag is needed for
        // links whose target is gone, which QDir would otherwise leave out.
        return QDir(shelf()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }
    // Gives each entry a new id, so two entries for the same URL differ in their id alone.
    FileItem entry(const QUrl& url) {
        return FileItem::make(QUuid::createUuid(), url, QDateTime::currentDateTimeUtc());
    }
    FileItem fileEntry(const QString& path) { return entry(QUrl::fromLocalFile(path)); }
    // Changes the stored setting only. A test that switches it on while the tray already holds
    // dropped files waits for the move that follows.
    void persist(bool on) { SettingsStore::write(SettingsKeys::fileTrayPersistItems(), on); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    FileTrayState tray{&desktop.platform()};
    FileTrayStorage& storage = tray.storage();
};

// ---- the list ----

TEST_F(FileTrayTest, adds_newest_first_once_per_url_and_tells_only_real_changes) {
    ASSERT_TRUE(makeFile(outside("a.txt"), "12345"));
    QSignalSpy changed(&storage, &FileTrayStorage::storedFilesChanged);
    const FileItem a = fileEntry(outside("a.txt"));
    storage.addFile(a);
    storage.addFile(entry(QUrl("https://example.org/b")));
    storage.addFile(entry(QUrl("https://example.org/c")));
    EXPECT_EQ(urlsOf(storage.storedFiles()),
              (QStringList{"https://example.org/c", "https://example.org/b", a.originalURL.toString()}));
    // The list runs from newest to oldest, so the file added first is last, with the 5 bytes
    // written above.
    EXPECT_EQ(storage.storedFiles().last().sizeInBytes, 5);
    EXPECT_EQ(storage.storedFiles().first().sizeInBytes, 0) << "a link has no size";
    EXPECT_FALSE(storage.storedFiles().first().icon.isNull());
    EXPECT_EQ(storage.storedFiles().first().icon.size, QSizeF(128, 128));

    // The same URL under a new id changes nothing and keeps its place.
    storage.addFile(fileEntry(outside("a.txt")));
    EXPECT_EQ(storage.storedFiles().size(), 3);
    EXPECT_EQ(storage.storedFiles().last().id, a.id);
    // Four calls but three signals: the duplicate must stay silent.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(FileTrayTest, removing_deletes_only_the_trays_own_files) {
    ASSERT_TRUE(makeFile(outside("kept.txt")));
    ASSERT_TRUE(makeFile(drops() + "/DroppedImage-1.png"));
    const FileItem kept = fileEntry(outside("kept.txt"));
    const FileItem owned = fileEntry(drops() + "/DroppedImage-1.png");
    const FileItem link = entry(QUrl("https://example.org"));
    for (const FileItem& item : {kept, owned, link})
        storage.addFile(item);

    QSignalSpy animated(&storage, &FileTrayStorage::animatedChangeApplied);
    storage.removeItem(QUuid::createUuid());
    EXPECT_EQ(storage.storedFiles().size(), 3) << "an unknown id removes nothing";
    // The signal stands for the removal having run, not for an entry having gone.
    EXPECT_EQ(animated.count(), 1) << "but the change still runs";

    tray.removeItem(kept.id);
    EXPECT_TRUE(QFile::exists(outside("kept.txt")));
    // This form takes the entry, the call above takes its id. Both must tell the tray's own file
    // in the drops folder from the user's file outside.
    storage.remove(owned);
    EXPECT_FALSE(QFile::exists(drops() + "/DroppedImage-1.png"));
    EXPECT_EQ(storage.storedFiles(), QList<FileItem>{link});
}

TEST_F(FileTrayTest, removing_or_clearing_through_a_shelf_link_leaves_the_outside_files) {
    ASSERT_TRUE(makeFile(outside("Documents/report.pdf")));
    ASSERT_TRUE(makeFile(outside("Documents/inner/notes.txt")));
    ASSERT_TRUE(QDir().mkpath(shelf()));
    // The shelf now holds a link to a folder of the user. A path through it starts with the
    // shelf's path, yet the file it reaches lies outside, so comparing names alone would delete
    // the user's document.
    ASSERT_EQ(::symlink(QFile::encodeName(outside("Documents")).constData(),
                        QFile::encodeName(shelf() + "/Documents").constData()),
              0);
    const FileItem throughFile = fileEntry(shelf() + "/Documents/report.pdf");
    const FileItem throughFolder = fileEntry(shelf() + "/Documents/inner");
    const FileItem theLink = fileEntry(shelf() + "/Documents");
    ASSERT_TRUE(isTrayOwnedFile(locations(), throughFile.originalURL)) << "the test by name says yes";

    storage.addFile(throughFile);
    storage.addFile(throughFolder);
    storage.removeItem(throughFile.id);
    // The same for a folder: a recursive delete through the link would take notes.txt with it.
    storage.removeItems({throughFolder.id});
    EXPECT_TRUE(QFile::exists(outside("Documents/report.pdf")));
    EXPECT_TRUE(QFile::exists(outside("Documents/inner/notes.txt")));

    storage.addFile(throughFile);
    // This entry is the link itself and not something behind it, so clearing the list may delete
    // the link but not its target.
    storage.addFile(theLink);
    storage.clearAll();
    EXPECT_TRUE(storage.storedFiles().isEmpty());
    // Asks about the link as such. A plain test for existence would follow it to the target.
    EXPECT_FALSE(QFileInfo(shelf() + "/Documents").isSymLink()) << "the link itself goes";
    EXPECT_TRUE(QFile::exists(outside("Documents/report.pdf")));
    EXPECT_TRUE(QFile::exists(outside("Documents/inner/notes.txt")));
}

TEST_F(FileTrayTest, every_dock_window_of_a_platform_shares_one_storage) {
    // Built on the same platform, so it must come to the same storage object. A tray without a
    // platform gets one of its own.
    FileTrayState other(&desktop.platform());
    EXPECT_EQ(&other.storage(), &tray.storage());
    FileTrayState alone;
    EXPECT_NE(&alone.storage(), &tray.storage());
    other.storage().addFile(entry(QUrl("https://example.org")));
    EXPECT_EQ(tray.storage().storedFiles().size(), 1);
}

// ---- selection ----

TEST_F(FileTrayTest, selection_rules) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    QSignalSpy selected(&tray, &FileTrayState::selectedFileIdsChanged);
    QSignalSpy band(&tray, &FileTrayState::dragSelectedIdsChanged);

    tray.clearSelection();
    EXPECT_EQ(selected.count() + band.count(), 0) << "clearing nothing tells nobody";
    tray.toggleSelection(a);
    tray.toggleSelection(b);
    // The second toggle takes a out again, which leaves b alone.
    tray.toggleSelection(a);
    EXPECT_EQ(tray.selectedFileIds(), QSet<QUuid>{b});

    tray.setDragSelectedIds({a});
    // Committing replaces the selection and does not add to it: {b} becomes {a}, and the band's
    // own set is emptied.
    tray.commitDragSelection();
    EXPECT_EQ(tray.selectedFileIds(), QSet<QUuid>{a});
    EXPECT_TRUE(tray.dragSelectedIds().isEmpty());
    tray.commitDragSelection();
    EXPECT_TRUE(tray.selectedFileIds().isEmpty()) << "an empty band clears the selection";

    tray.setDraggingFromTrayId(a);
    // The spies are emptied so that the counts below belong to resetInteraction() alone.
    selected.clear();
    band.clear();
    tray.resetInteraction();
    EXPECT_FALSE(tray.draggingFromTrayId());
    EXPECT_EQ(selected.count(), 1) << "told even when empty already";
    EXPECT_EQ(band.count(), 1);
}

TEST_F(FileTrayTest, remove_selected_takes_the_selected_entries_and_empties_both_sets) {
    const FileItem a = entry(QUrl("https://a.example")), b = entry(QUrl("https://b.example")),
                   c = entry(QUrl("https://c.example"));
    for (const FileItem& item : {a, b, c})
        storage.addFile(item);
    // Nothing is selected yet, so this must remove nothing.
    tray.removeSelected();
    EXPECT_EQ(storage.storedFiles().size(), 3);
    tray.setSelectedFileIds({a.id, c.id});
    tray.setDragSelectedIds({b.id});
    // The order comes from the list and not from the set: the list is c, b, a, so the selected two
    // are c, a.
    EXPECT_EQ(tray.selectedFiles(), (QList<FileItem>{c, a}));
    tray.removeSelected();
    EXPECT_EQ(storage.storedFiles(), QList<FileItem>{b});
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());
    // The band's set goes as well, although it named b, which stays in the tray.
    EXPECT_TRUE(tray.dragSelectedIds().isEmpty());
}

// ---- the folders ----

TEST_F(FileTrayTest, tray_folders_are_private_and_refused_when_a_link_or_anothers) {
    // On success the result is an open descriptor that belongs to the caller, who has to close it.
    const std::optional<int> made = openTrayFolder(shelf(), true);
    ASSERT_TRUE(made);
    ::close(*made);
    EXPECT_EQ(QFileInfo(shelf()).permissions() & QFileDevice::ReadOther, 0);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(shelf()).constData(), &info), 0);
    // Only the owner may enter, read or write the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A shelf folder that is a link to somewhere else is not written through.
    ASSERT_TRUE(QDir(shelf()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(outside("elsewhere")));
    ASSERT_EQ(::symlink(QFile::encodeName(outside("elsewhere")).constData(), QFile::encodeName(shelf()).constData()),
              0);
    // A link in place of the folder is refused even though its target is a usable folder.
    EXPECT_FALSE(openTrayFolder(shelf(), true));
    persist(true);
    ASSERT_TRUE(makeFile(outside("a.txt")));
    // With persistence on this would put a link into the shelf. Since the shelf is refused,
    // nothing may turn up in the folder behind it.
    storage.addFile(fileEntry(outside("a.txt")));
    EXPECT_TRUE(QDir(outside("elsewhere")).isEmpty());
    EXPECT_FALSE(Folders::writeNewFile(shelf(), "b.txt", "b"));

    // Giving a folder to another user takes root rights, so this last part runs only then and is
    // skipped for other users.
    if (::getuid() == 0) {
        ::unlink(QFile::encodeName(shelf()).constData());
        ASSERT_TRUE(QDir().mkpath(shelf()));
        ASSERT_EQ(::chown(QFile::encodeName(shelf()).constData(), 65534, 65534), 0);
        EXPECT_FALSE(openTrayFolder(shelf(), true)) << "another user's folder";
    }
}

TEST_F(FileTrayTest, unique_names_insert_eight_uuid_characters_before_the_extension) {
    ASSERT_TRUE(makeFile(shelf() + "/photo.png"));
    ASSERT_TRUE(makeFile(shelf() + "/README"));
    // A free name comes back unchanged; only a name already in use gets the eight characters.
    EXPECT_EQ(Folders::uniqueFileName(shelf(), "free.png"), "free.png");
    EXPECT_TRUE(QRegularExpression("^photo-[0-9A-F]{8}\\.png$")
                    .match(Folders::uniqueFileName(shelf(), "photo.png"))
                    .hasMatch());
    EXPECT_TRUE(
        QRegularExpression("^README-[0-9A-F]{8}$").match(Folders::uniqueFileName(shelf(), "README")).hasMatch());
    // An empty name leaves nothing to build on, so the result is a full UUID text of 36
    // characters.
    EXPECT_EQ(Folders::uniqueFileName(shelf(), "").size(), 36);
}

TEST_F(FileTrayTest, with_persistence_off_nothing_is_kept_or_written) {
    ASSERT_TRUE(makeFile(outside("a.txt")));
    storage.addFile(fileEntry(outside("a.txt")));
    storage.addFile(entry(QUrl("https://example.org")));
    EXPECT_FALSE(QFileInfo::exists(shelf()));
    // A second storage on the same folders plays the part of the next launch; with persistence off
    // it must start empty.
    EXPECT_TRUE(FileTrayStorage(locations()).storedFiles().isEmpty());
}

TEST_F(FileTrayTest, persisted_tray_comes_back_in_order_after_a_restart) {
    persist(true);
    ASSERT_TRUE(makeFile(outside("first.txt")));
    ASSERT_TRUE(makeFile(outside("Folder/inside.txt")));
    storage.addFile(fileEntry(outside("first.txt")));
    storage.addFile(entry(QUrl("https://example.org/page?q=1")));
    // This picture already lies in the shelf, so it stays there as a file and needs no link to
    // stand for it.
    const std::optional<QString> image = Folders::writeNewFile(shelf(), "DroppedImage-X.png", pngBytes());
    ASSERT_TRUE(image);
    storage.addFile(fileEntry(*image));
    storage.addFile(fileEntry(outside("Folder")));
    storage.addFile(entry(QUrl("mailto:someone@example.org")));
    const QStringList before = urlsOf(storage.storedFiles());

    EXPECT_EQ(linkTarget(shelf() + "/first.txt"), outside("first.txt"));
    EXPECT_EQ(linkTarget(shelf() + "/Folder"), outside("Folder"));
    // The .webloc file is named after the host. A mailto address has no host and gets the name
    // "Link".
    EXPECT_EQ(Folders::readWeblocURL(shelf() + "/example.org.webloc"), QUrl("https://example.org/page?q=1"));
    EXPECT_EQ(Folders::readWeblocURL(shelf() + "/Link.webloc"), QUrl("mailto:someone@example.org"));
    QFile webloc(shelf() + "/example.org.webloc");
    ASSERT_TRUE(webloc.open(QIODevice::ReadOnly));
    EXPECT_TRUE(webloc.readAll().startsWith("<?xml")) << "written as an XML property list";

    const FileTrayStorage restarted(locations());
    EXPECT_EQ(urlsOf(restarted.storedFiles()).join(u'|').toStdString(), before.join(u'|').toStdString());
    // The entries are first.txt, example.org.webloc, the picture, Folder and Link.webloc; the
    // sixth is the file that keeps the order.
    EXPECT_EQ(shelfNames().size(), 6) << "five entries and the order, nothing twice: "
                                      << shelfNames().join(u'|').toStdString();

    // Removing an entry takes its shelf entry with it at the next change.
    storage.removeItem(storage.storedFiles().first().id);
    EXPECT_FALSE(QFileInfo::exists(shelf() + "/Link.webloc"));
}

TEST_F(FileTrayTest, a_shelf_link_stays_while_an_entry_runs_through_it) {
    persist(true);
    ASSERT_TRUE(makeFile(outside("Project/a.txt")));
    ASSERT_TRUE(makeFile(outside("Other/b.txt")));
    const FileItem project = fileEntry(outside("Project"));
    const FileItem other = fileEntry(outside("Other"));
    storage.addFile(project);
    storage.addFile(other);
    ASSERT_EQ(linkTarget(shelf() + "/Project"), outside("Project"));
    ASSERT_EQ(linkTarget(shelf() + "/Other"), outside("Other"));
    // Browsed through the shelf and dropped back: a file inside one link, the other link itself.
    const FileItem inside = fileEntry(shelf() + "/Project/a.txt");
    // Its URL is the shelf link's own path, while the entry added above names the folder outside.
    const FileItem theLink = fileEntry(shelf() + "/Other");
    storage.addFile(inside);
    storage.addFile(theLink);
    // Both entries for which the links were made are gone now. The links must stay all the same,
    // because the two remaining entries reach their files only through them.
    storage.removeItems({project.id, other.id});
    EXPECT_EQ(linkTarget(shelf() + "/Project"), outside("Project"));
    EXPECT_EQ(linkTarget(shelf() + "/Other"), outside("Other"));
    EXPECT_TRUE(QFileInfo::exists(inside.originalURL.toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(theLink.originalURL.toLocalFile()));

    // Once nothing runs through it, the link goes and the outside files stay.
    storage.removeItems({inside.id});
    // Project was needed by the removed file alone. Other is still an entry of its own, so that
    // link stays.
    EXPECT_FALSE(QFileInfo(shelf() + "/Project").isSymLink());
    EXPECT_TRUE(QFile::exists(outside("Project/a.txt")));
    EXPECT_TRUE(QFileInfo(shelf() + "/Other").isSymLink());
}

TEST_F(FileTrayTest, restoring_drops_what_stands_for_nothing_or_for_the_same_file) {
    persist(true);
    ASSERT_TRUE(makeFile(outside("a.txt")));
    ASSERT_TRUE(makeFile(shelf() + "/kept.txt"));
    ASSERT_TRUE(makeFile(shelf() + "/.hidden"));
    // It has the ending of a link file but cannot be read as one, so it must come back as an
    // ordinary file entry and not be deleted.
    ASSERT_TRUE(makeFile(shelf() + "/CAPS.WEBLOC", "not a property list"));
    // This one is a valid property list, but its URL is a number. It stands for nothing, so it
    // gives no entry and its file is removed.
    ASSERT_TRUE(makeFile(shelf() + "/broken.webloc",
                         *platform::PropertyListCoding::encodeXML(platform::PlistValue::Dictionary{{"URL", 3}})));
    ASSERT_TRUE(makeFile(shelf() + "/binary.webloc",
                         *platform::PropertyListCoding::encodeBinary(
                             platform::PlistValue::Dictionary{{"URL", "https://binary.example/"}})));
    // Two links to one file must give a single entry; the surplus link is removed from the shelf.
    for (const char* name : {"a-1", "a-2"})
        ASSERT_EQ(::symlink(QFile::encodeName(outside("a.txt")).constData(),
                            QFile::encodeName(shelf() + "/" + name).constData()),
                  0);
    ASSERT_EQ(::symlink("/nonexistent/gone", QFile::encodeName(shelf() + "/gone").constData()), 0);

    const FileTrayStorage restored(locations());
    QStringList urls = urlsOf(restored.storedFiles());
    // This shelf has no stored order, so the test compares which entries came back and not their
    // sequence.
    urls.sort();
    QStringList expected{QUrl::fromLocalFile(shelf() + "/CAPS.WEBLOC").toString(), "https://binary.example/",
                         QUrl::fromLocalFile(outside("a.txt")).toString(),
                         QUrl::fromLocalFile(shelf() + "/kept.txt").toString()};
    expected.sort();
    EXPECT_EQ(urls.join(u'|').toStdString(), expected.join(u'|').toStdString());
    // The hidden file gives no entry but is left on disk. The broken link file, the second link to
    // a.txt and the link to nowhere are gone.
    EXPECT_EQ(shelfNames(), (QStringList{".hidden", "CAPS.WEBLOC", "a-1", "binary.webloc", "kept.txt"}));
}

TEST_F(FileTrayTest, switching_persistence_on_moves_dropped_files_into_the_shelf_keeping_ids_and_dates) {
    const std::optional<QString> image = Folders::writeNewFile(drops(), "DroppedImage-A.png", pngBytes());
    ASSERT_TRUE(image);
    // Takes the name the dropped picture would like to have in the shelf, so the move has to find
    // another one.
    ASSERT_TRUE(makeFile(shelf() + "/DroppedImage-A.png", "older"));
    ASSERT_TRUE(makeFile(outside("b.txt")));
    const FileItem dropped = fileEntry(*image);
    storage.addFile(dropped);
    storage.addFile(fileEntry(outside("b.txt")));

    persist(true);
    // The move runs after the setting has changed, so the test waits until the entry's path has
    // left the drops folder. The picture was added first and is therefore last.
    ASSERT_TRUE(
        test::waitUntil([&] { return !storage.storedFiles().last().originalURL.toLocalFile().startsWith(drops()); }));
    const FileItem moved = storage.storedFiles().last();
    EXPECT_EQ(moved.id, dropped.id);
    EXPECT_EQ(moved.dateAdded, dropped.dateAdded);
    // The hyphen after the A shows the inserted characters: the move chose a new name and did not
    // write over the older file.
    EXPECT_TRUE(moved.originalURL.toLocalFile().startsWith(shelf() + "/DroppedImage-A-"));
    EXPECT_FALSE(QFileInfo::exists(*image));
    EXPECT_FALSE(QFileInfo::exists(shelf() + "/DroppedImage-A.png")) << "not in the tray, so pruned; never overwritten";
    EXPECT_EQ(linkTarget(shelf() + "/b.txt"), outside("b.txt"));
}

TEST_F(FileTrayTest, a_file_dragged_out_stays_until_its_drag_has_ended) {
    persist(true);
    const std::optional<QString> image = Folders::writeNewFile(shelf(), "DroppedImage-B.png", pngBytes());
    ASSERT_TRUE(image);
    const FileItem item = fileEntry(*image);
    storage.addFile(item);
    storage.setDraggedFileGrace(50);
    // The hold has to come before the removal, because that is what would delete the file while
    // the receiver of the drag may still be reading it.
    storage.holdDraggedFile(item.originalURL);
    storage.removeItem(item.id);
    EXPECT_TRUE(storage.storedFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(*image)) << "neither the removal nor the prune takes it during the drag";
    storage.releaseDraggedFile(item.originalURL);
    // Ending the drag deletes nothing at once; the file goes only after the grace period set
    // above.
    EXPECT_TRUE(QFile::exists(*image));
    EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(*image); }));
}

TEST_F(FileTrayTest, switching_persistence_on_during_a_drag_moves_the_dragged_file_once_the_drag_is_over) {
    const std::optional<QString> image = Folders::writeNewFile(drops(), "DroppedImage-D.png", pngBytes());
    ASSERT_TRUE(image);
    const FileItem item = fileEntry(*image);
    storage.addFile(item);
    // No grace here, so the move may follow as soon as the drag is released.
    storage.setDraggedFileGrace(0);
    storage.holdDraggedFile(item.originalURL);
    persist(true);
    // The shelf folder appearing is the sign that the new setting has been acted on. Only then
    // does it mean anything that the dragged file is still in its place.
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(shelf()); }));
    EXPECT_TRUE(QFile::exists(*image)) << "not moved away under the drag";
    EXPECT_EQ(storage.storedFiles().first().originalURL, item.originalURL);
    storage.releaseDraggedFile(item.originalURL);
    ASSERT_TRUE(test::waitUntil([&] { return !QFile::exists(*image); }));
    const FileItem moved = storage.storedFiles().first();
    EXPECT_EQ(moved.id, item.id);
    EXPECT_TRUE(moved.originalURL.toLocalFile().startsWith(shelf() + "/DroppedImage-D"));
    EXPECT_TRUE(QFile::exists(moved.originalURL.toLocalFile()));
}

TEST_F(FileTrayTest, launch_clean_up_removes_stale_half_written_files_of_the_shelf_and_nothing_else) {
    persist(true);
    ASSERT_TRUE(makeFile(outside("mine.txt")));
    for (const char* name :
         {".incoming-old", ".pending-DroppedImage-old.png", ".incoming-young", "kept.png", ".hidden"})
        ASSERT_TRUE(makeFile(shelf() + "/" + name));
    // A stale name that is a link goes as a link; what it points at stays.
    ASSERT_EQ(::symlink(QFile::encodeName(outside("mine.txt")).constData(),
                        QFile::encodeName(shelf() + "/.pending-link").constData()),
              0);
    // Five seconds past the age limit, so the files count as stale however quickly the test runs.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-(staleTrayWriteSeconds + 5));
    // kept.png and .hidden are made just as old, and .incoming-young keeps its fresh time. Neither
    // age nor name alone may be enough to delete a file.
    for (const char* name : {".incoming-old", ".pending-DroppedImage-old.png", "kept.png", ".hidden"}) {
        QFile file(shelf() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Sets the time of the link itself. Without AT_SYMLINK_NOFOLLOW the call would change
    // mine.txt, and the link would stay young.
    const struct timespec times[2] = {{old.toSecsSinceEpoch(), 0}, {old.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(shelf() + "/.pending-link").constData(), times, AT_SYMLINK_NOFOLLOW),
        0);

    // Persistence is on, so the shelf folder itself stays and only its stale leftovers are
    // removed.
    removeShelfFolderUnlessPersisted(desktop.platform());
    EXPECT_EQ(shelfNames(), (QStringList{".hidden", ".incoming-young", "kept.png"}));
    EXPECT_TRUE(QFile::exists(outside("mine.txt")));
}

TEST_F(FileTrayTest, without_birth_times_restored_entries_have_no_creation_date_and_keep_a_stable_order) {
    persist(true);
    for (const char* name : {"b.txt", "a.txt", "c.txt"})
        ASSERT_TRUE(makeFile(shelf() + "/" + name));
    // Written again after their birth: a last change would tell another order than the names.
    ASSERT_TRUE(makeFile(shelf() + "/a.txt", "later"));
    // This switch holds for the whole process. It is turned back before the first ASSERT below,
    // which would leave the test early and could carry the switch over to others.
    ignoreShelfBirthTimesForTesting(true);
    const QList<FileItem> restored = Folders::loadPersistedTrayItems(locations());
    const QList<FileItem> again = Folders::loadPersistedTrayItems(locations());
    ignoreShelfBirthTimesForTesting(false);
    ASSERT_EQ(restored.size(), 3);
    QStringList names;
    for (const FileItem& item : restored) {
        names << QFileInfo(item.originalURL.toLocalFile()).fileName();
        EXPECT_EQ(item.dateAdded, QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())) << "the distant past";
    }
    // With equal dates the name decides. By last change a.txt, written again after the others,
    // would not have its place from the alphabet.
    EXPECT_EQ(names, (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(urlsOf(again), urlsOf(restored));
}

// ---- the drop intake ----

class FileTrayDropTest : public FileTrayTest {
protected:
    void drop(QMimeData& data) { FileTrayStorage::handleDrop(data, tray); }
    // Waits for exactly this many entries. If more arrive before it looks, the wait fails as well.
    bool waitForEntries(int count) {
        return test::waitUntil([&] { return storage.storedFiles().size() == count; });
    }
    QStringList dropsNames() const { return QDir(drops()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
};

TEST_F(FileTrayDropTest, dropped_files_are_referred_to_in_place_and_links_stay_links) {
    QList<QUrl> urls;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        ASSERT_TRUE(makeFile(outside(name)));
        urls << QUrl::fromLocalFile(outside(name));
    }
    const ino_t inode = inodeOf(outside("one.txt"));
    QMimeData files;
    files.setUrls(urls + QList<QUrl>{QUrl("https://example.org/x")});
    ASSERT_TRUE(FileTrayStorage::canTakeDrop(files));
    drop(files);
    ASSERT_TRUE(waitForEntries(4));
    // The first file dropped is the oldest entry and so the last in the list. The same inode shows
    // that it refers to the user's file and not to a copy.
    EXPECT_EQ(inodeOf(storage.storedFiles().last().originalURL.toLocalFile()), inode);
    EXPECT_EQ(storage.storedFiles().first().originalURL, QUrl("https://example.org/x"));
    EXPECT_TRUE(dropsNames().isEmpty()) << "nothing copied";

    drop(files);
    // Gives an entry that arrives late the chance to appear; without this the count could be right
    // only because it was read too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(storage.storedFiles().size(), 4) << "dropping the same again adds nothing";
}

struct ImageDropCase {
    const char* name;
    const char* type;
    const char* extension;
    // A picture dragged from a web page brings its link along. The drop must then give one entry,
    // the picture, and not a second one for the link.
    bool withLink;
};

class FileTrayImageDropTest : public FileTrayDropTest, public ::testing::WithParamInterface<ImageDropCase> {};

TEST_P(FileTrayImageDropTest, image_data_is_stored_in_the_drop_folder) {
    QMimeData data;
    // The bytes are PNG in all cases, so the expected ending can come only from the announced
    // type: image/jpeg gives jpg.
    data.setData(GetParam().type, pngBytes());
    if (GetParam().withLink) data.setUrls({QUrl("https://example.org/picture")});
    drop(data);
    ASSERT_TRUE(waitForEntries(1));
    const QString path = storage.storedFiles().first().originalURL.toLocalFile();
    // Both sides must be in the same form for this comparison, hence the cleaned path.
    EXPECT_EQ(QFileInfo(path).path(), QDir::cleanPath(drops()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DroppedImage-[0-9A-F-]{36}\\.%1$").arg(GetParam().extension))
                    .match(QFileInfo(path).fileName())
                    .hasMatch())
        << path.toStdString();
    EXPECT_EQ(dropsNames().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, FileTrayImageDropTest,
                         ::testing::Values(ImageDropCase{"png", "image/png", "png", false},
                                           ImageDropCase{"jpeg", "image/jpeg", "jpg", false},
                                           ImageDropCase{"tiff", "image/tiff", "tiff", false},
                                           ImageDropCase{"link_with_its_picture", "image/png", "png", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTrayDropTest, text_gives_its_web_addresses_and_nothing_else) {
    ASSERT_TRUE(makeFile(outside("a.txt")));
    QMimeData text;
    // One item per line: two web addresses, the address of an existing file, and plain words. Only
    // the web addresses may become entries, so text cannot bring local files into the tray.
    text.setText("https://one.example/\n" + QUrl::fromLocalFile(outside("a.txt")).toString() +
                 "\nnot an address\nhttps://two.example/");
    drop(text);
    // Read without waiting, since text is taken in during the call. The later line is the newer
    // entry and comes first.
    EXPECT_EQ(urlsOf(storage.storedFiles()), (QStringList{"https://two.example/", "https://one.example/"}));

    QMimeData other;
    other.setData("application/octet-stream", "x");
    EXPECT_FALSE(FileTrayStorage::canTakeDrop(other));
    // Handed over although canTakeDrop() said no: the intake itself must ignore a type it does not
    // know.
    drop(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(storage.storedFiles().size(), 2);
}

TEST_F(FileTrayDropTest, with_persistence_on_stored_images_go_straight_into_the_shelf) {
    persist(true);
    QMimeData data;
    data.setData("image/png", pngBytes());
    drop(data);
    ASSERT_TRUE(waitForEntries(1));
    EXPECT_EQ(QFileInfo(storage.storedFiles().first().originalURL.toLocalFile()).path(), QDir::cleanPath(shelf()));
    // The picture did not pass through the drops folder on its way, which was not even created.
    EXPECT_FALSE(QFileInfo::exists(drops()));
}

} // namespace
