/*
 * Drags items from another X client onto a small widget and checks what the tray then lists and
 * what ends up on disk. dropOnTray carries each drag through: the widget's enter handler filters
 * and counts it, its drop handler passes the data to FileTrayStorage::handleDrop, and the test
 * polls the storage of the shared FileTrayState until the entry count fits. Independent readers
 * and a second storage over the same folders then confirm the result. The fixture needs the base
 * set-up to have succeeded first, because the tray is built from m_platform.
 */
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "settings/store/FileTrayKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>

namespace quayline {
namespace {

// A window that hands what is dropped on it to the tray's drop intake, as the shelf's strip will.
class TrayDropTarget : public QWidget {
public:
    explicit TrayDropTarget(FileTrayState& tray)
        : m_tray(tray) {
        setWindowTitle(QStringLiteral("tray"));
        setAcceptDrops(true);
        setGeometry(500, 300, 300, 200);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // A payload the tray can't take leaves the counter alone, so dropOnTray stops at its wait
        // for the drag to enter and never lets go.
        if (!FileTrayStorage::canTakeDrop(*event->mimeData())) return;
        ++entered;
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    // No second look at the data is needed: Qt sends move events only to a widget that accepted
    // the enter event.
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override {
        FileTrayStorage::handleDrop(*event->mimeData(), m_tray);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

public:
    int entered = 0;

private:
    // Borrowed, so the tray has to outlive this widget; TearDown resets the two in that order.
    FileTrayState& m_tray;
};

// Follows symbolic links, so a link and its target give the same number. 0 means the path could
// not be read.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Standard output without the line end that readlink and print add. The marker text also comes
// back when the program can't be started, so a comparison fails with something readable instead of
// an empty string.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(int(test::helperStartTimeout.count()))) return QStringLiteral("(timed out)");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class FileTrayDropX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it is checked here
        // before m_platform is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_dir.isValid());
        m_tray = std::make_unique<FileTrayState>(m_platform.get());
        m_target = std::make_unique<TrayDropTarget>(*m_tray);
        m_target->show();
        // show() returns before the window is on screen, and the native handle may still be null,
        // so both are polled before a drag is aimed at it.
        ASSERT_TRUE(test::waitUntil([&] { return m_target->windowHandle() && m_target->windowHandle()->isExposed(); }));
    }
    void TearDown() override {
        m_target.reset();
        m_tray.reset();
        X11PlatformTest::TearDown();
    }

    const platform::FileLocations& locations() const { return m_platform->fileLocations(); }
    FileTrayStorage& storage() { return m_tray->storage(); }
    // The content is the name itself, so no two differently named files are alike. The file is
    // closed when `made` goes out of scope, after the full path has been taken.
    QString file(const QString& name) {
        QFile made(m_dir.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(name.toUtf8());
        return made.fileName();
    }
    QString pngFile() {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        const QString path = m_dir.filePath(QStringLiteral("picture.png"));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Drags the items from another X client onto the window and waits until the tray holds `entries`.
    void dropOnTray(const QStringList& items, int entries) {
        test::XdndDrag drag(session(), items);
        ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
        // Read before the pointer moves. A test drops several times on one window, so only a rise
        // above this value shows that the present drag has entered.
        const int entered = m_target->entered;
        ASSERT_TRUE(drag.moveTo(m_target->mapToGlobal(QPoint(150, 100)))) << drag.errorMessage().toStdString();
        // The window must have taken the drag in before it is let go over it.
        ASSERT_TRUE(test::waitUntil([&] { return m_target->entered > entered; }, test::helperStartTimeout));
        ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
        // Fails for a refusal and equally for an empty optional, where no answer was recorded.
        EXPECT_EQ(drag.accepted(), std::optional(true));
        // `entries` is the total after the drop, not the number added: a test that drops three
        // files and then one link passes 3, then 4.
        ASSERT_TRUE(
            test::waitUntil([&] { return storage().storedFiles().size() == entries; }, test::helperStartTimeout))
            << storage().storedFiles().size();
    }

    test::TemporarySettingsStore m_store;
    QTemporaryDir m_dir;
    std::unique_ptr<FileTrayState> m_tray;
    std::unique_ptr<TrayDropTarget> m_target;
};

TEST_F(FileTrayDropX11Test, dropped_files_links_and_pictures_become_entries_and_persist_in_order) {
    // Decides where pictures are kept: with it on they land in the shelf folder, while the other
    // test leaves it unset and finds them in the drops folder.
    SettingsStore::write(SettingsKeys::fileTrayPersistItems(), true);
    const QStringList files{file("one.txt"), file("two.txt"), file("three.txt")};
    ASSERT_NO_FATAL_FAILURE(dropOnTray(files, 3));
    // Only membership is checked for the three files of one drop; the later single drops check
    // that the newest entry comes first.
    for (const FileItem& item : storage().storedFiles())
        EXPECT_TRUE(files.contains(item.originalURL.toLocalFile())) << item.originalURL.toString().toStdString();
    // A copy would have an inode of its own, so a match proves that the entry leads to the user's
    // file.
    QList<ino_t> inodes;
    for (const QString& path : files)
        inodes << inodeOf(path);
    for (const FileItem& item : storage().storedFiles())
        EXPECT_TRUE(inodes.contains(inodeOf(item.originalURL.toLocalFile()))) << "referred to in place, not copied";

    ASSERT_NO_FATAL_FAILURE(dropOnTray({QStringLiteral("https://example.org/article")}, 4));
    EXPECT_EQ(storage().storedFiles().first().originalURL, QUrl(QStringLiteral("https://example.org/article")));
    EXPECT_EQ(storage().storedFiles().first().sizeInBytes, 0);

    // A link and picture data in one drag make one entry, so the total goes from 4 to 5, and the
    // picture wins over the link.
    ASSERT_NO_FATAL_FAILURE(
        dropOnTray({QStringLiteral("https://example.org/picture"), QStringLiteral("--png=") + pngFile()}, 5));
    const QString picture = storage().storedFiles().first().originalURL.toLocalFile();
    EXPECT_TRUE(QFileInfo(picture).fileName().startsWith(QStringLiteral("DroppedImage-"))) << picture.toStdString();
    EXPECT_TRUE(picture.endsWith(QStringLiteral(".png")));
    // QFileInfo::path() has no trailing slash, so the folder is cleaned to the same form before
    // the strings are compared.
    EXPECT_EQ(QFileInfo(picture).path(), QDir::cleanPath(trayShelfFolder(locations())));

    // Plain text that holds a web address is taken as a link.
    ASSERT_NO_FATAL_FAILURE(dropOnTray({QStringLiteral("--text=https://text.example/page")}, 6));
    EXPECT_EQ(storage().storedFiles().first().originalURL, QUrl(QStringLiteral("https://text.example/page")));

    // What the shelf folder holds, read by other programs.
    const QString shelf = trayShelfFolder(locations());
    EXPECT_EQ(run(QStringLiteral("readlink"), {shelf + QStringLiteral("/one.txt")}), files[0]);
    // The link file is named after the host, and it still holds the first address: the picture's
    // link from the same host did not replace it.
    EXPECT_EQ(run(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import plistlib,sys; print(plistlib.load(open(sys.argv[1],'rb'))['URL'])"),
                   shelf + QStringLiteral("/example.org.webloc")}),
              QStringLiteral("https://example.org/article"));

    QStringList before;
    for (const FileItem& item : storage().storedFiles())
        before << item.originalURL.toString();
    // A second storage over the same folders plays the restart; it has only the disk to go by, and
    // the list comparison covers order as well as content.
    const FileTrayStorage restarted(locations());
    QStringList after;
    for (const FileItem& item : restarted.storedFiles())
        after << item.originalURL.toString();
    EXPECT_EQ(after, before);
}

TEST_F(FileTrayDropX11Test, without_persistence_a_restart_starts_empty_and_both_folders_are_gone) {
    ASSERT_NO_FATAL_FAILURE(dropOnTray({QStringLiteral("--png=") + pngFile()}, 1));
    const QString picture = storage().storedFiles().first().originalURL.toLocalFile();
    EXPECT_EQ(QFileInfo(picture).path(), QDir::cleanPath(*trayDropsFolder(locations())));
    EXPECT_TRUE(QFileInfo(picture).fileName().startsWith(QStringLiteral("DroppedImage-")));

    // The launch clean-up, then a fresh store.
    removeTemporaryDropsFolder(*m_platform);
    removeShelfFolderUnlessPersisted(*m_platform);
    EXPECT_TRUE(FileTrayStorage(locations()).storedFiles().isEmpty());
    // Checked after the fresh storage was built, so this also shows that opening an empty tray
    // does not bring the folders back.
    EXPECT_FALSE(QFileInfo::exists(*trayDropsFolder(locations())));
    EXPECT_FALSE(QFileInfo::exists(trayShelfFolder(locations())));
}

} // namespace
} // namespace quayline
