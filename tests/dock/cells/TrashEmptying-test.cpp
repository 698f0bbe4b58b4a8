/*
 * Empties real trash folders inside a simulated desktop and compares the directory trees before
 * and after. The fixture builds a trash with links leading to an outside folder, so a deletion
 * that followed a link would show up as a change there. Some tests go through the confirmation and
 * wait for the asynchronous result, while others call the emptying of a single folder directly.
 * The last test covers the related rule for the tray's own folders: a file is removed only if it
 * lies inside them.
 */
#include "dock/cells/TrashEmptying.h"

#include "dock/cells/FileTrayOwnedFiles.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/RecordedAlerts.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

// Besides writing the file it creates the folders above it, which is how the `files` and `info`
// folders of a trash come into being here.
bool makeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Every path under `folder`, relative, links listed but not entered.
QStringList tree(const QString& folder) {
    QStringList paths;
    // Hidden entries are needed for ".hidden", and QDir::System is what makes Qt list links whose
    // target is gone. Without them leftovers could go unnoticed and a tree would look emptier than
    // it is.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the paths are sorted to make two trees comparable as
    // lists.
    paths.sort();
    return paths;
}

// A user's XDG trash holding files, a folder with content, links to an outside folder and file, and their
// descriptions; the outside folder lies beside it.
class TrashEmptyingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QFileInfo::path drops the last component, so `trash` is the parent folder that holds
        // both `files` and `info`.
        trash = QFileInfo(desktop.fileLocations().trashDirectory()).path();
        outside = desktop.fileLocations().homeDirectory() + QStringLiteral("/outside");
        ASSERT_TRUE(makeFile(outside + QStringLiteral("/keep/deep.txt")));
        ASSERT_TRUE(makeFile(outside + QStringLiteral("/kept.txt")));
        fill(trash);
    }

    // Puts five items into `files` and six descriptions into `info`. The extra one,
    // "gone-long-ago", describes no item, so a test can see that orphaned descriptions are cleared
    // as well. Takes the root as a parameter because a volume's trash is filled the same way.
    void fill(const QString& root) {
        const QString files = root + QStringLiteral("/files/");
        const QString info = root + QStringLiteral("/info/");
        ASSERT_TRUE(makeFile(files + QStringLiteral("a.txt")));
        ASSERT_TRUE(makeFile(files + QStringLiteral(".hidden")));
        ASSERT_TRUE(makeFile(files + QStringLiteral("folder/inner/b.txt")));
        ASSERT_EQ(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(files + "to-outside").constData()),
                  0);
        ASSERT_EQ(symlink(QFile::encodeName(outside + "/kept.txt").constData(),
                          QFile::encodeName(files + "to-file").constData()),
                  0);
        for (const char* name : {"a.txt", ".hidden", "folder", "to-outside", "to-file", "gone-long-ago"})
            ASSERT_TRUE(makeFile(info + QString::fromLatin1(name) + QStringLiteral(".trashinfo"), "[Trash Info]\n"));
    }
    // Starts emptying but doesn't guarantee that it has ended: `result` is valid only once
    // `finished` is true. The flag is reset first because a test may call this twice.
    void empty() {
        finished = false;
        emptyTrashWithConfirmation(desktop.platform(), [this](const TrashEmptying::Result& r) {
            result = r;
            finished = true;
        });
        desktop.settle();
    }

    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    QString trash, outside;
    bool finished = false;
    TrashEmptying::Result result;
    test::RecordedAlerts recorded;
    // These references are shorthands into `recorded`. Members are initialised in the order of
    // declaration, so they must stay below it.
    bool& answer = recorded.answer;
    QStringList& alerts = recorded.texts;
    QStringList& alertButtons = recorded.buttons;
};

TEST_F(TrashEmptyingTest, emptying_clears_files_and_info_and_leaves_what_links_point_to_whole) {
    empty();
    EXPECT_EQ(alerts, QStringList{"Empty Trash?|All items in the Trash will be permanently deleted. This action "
                                  "cannot be undone."});
    EXPECT_EQ(alertButtons, QStringList{"Empty Trash|Cancel"});
    ASSERT_TRUE(test::waitUntil([&] { return desktop.settle() && finished; }));
    // Counts the top-level items: a.txt, .hidden, folder and the two links. The folder counts once
    // despite its content, and the orphaned description isn't counted.
    EXPECT_EQ(result.removed, 5);
    EXPECT_TRUE(result.refused.isEmpty()) << result.refused.join(u'\n').toStdString();
    EXPECT_EQ(tree(trash), QStringList({"files", "info"}));
    EXPECT_EQ(tree(outside), QStringList({"keep", "keep/deep.txt", "kept.txt"}));
}

TEST_F(TrashEmptyingTest, cancel_changes_nothing_and_the_setting_off_empties_without_asking) {
    const QStringList before = tree(trash);
    answer = false;
    empty();
    EXPECT_EQ(alerts.size(), 1);
    // Cancelling doesn't report an empty result; the completion simply isn't called, so a caller
    // can't wait for it.
    EXPECT_FALSE(finished);
    EXPECT_EQ(tree(trash), before);

    SettingsStore::write(SettingsKeys::confirmEmptyTrash(), false);
    empty();
    // The recorder still answers "no" at this point, so the trash can only be emptied if the
    // question is skipped altogether.
    EXPECT_EQ(alerts.size(), 1) << "no second alert";
    ASSERT_TRUE(test::waitUntil([&] { return desktop.settle() && finished; }));
    EXPECT_EQ(tree(trash), QStringList({"files", "info"}));
}

TEST_F(TrashEmptyingTest, a_mounted_volumes_trash_is_emptied_too) {
    const QString volume = desktop.fileLocations().homeDirectory() + QStringLiteral("/volume");
    // The FreeDesktop trash specification names a volume's per-user trash folder this way, with
    // the numeric user id at the end.
    const QString volumeTrash = volume + QStringLiteral("/.Trash-") + QString::number(getuid());
    fill(volumeTrash);
    ASSERT_TRUE(makeFile(desktop.fileLocations().mountTableFile(),
                         "36 25 8:1 / " + QFile::encodeName(volume) + " rw,relatime - ext4 /dev/sdb1 rw\n"));
    // The home trash comes first, followed by the volume's, which is found through the mount point
    // in the fifth field of the table line.
    EXPECT_EQ(TrashEmptying::trashFolders(desktop.fileLocations()), QStringList({trash, volumeTrash}));
    SettingsStore::write(SettingsKeys::confirmEmptyTrash(), false);
    empty();
    ASSERT_TRUE(test::waitUntil([&] { return desktop.settle() && finished; }));
    // Both trashes were filled alike, so the one result adds up 5 + 5 items.
    EXPECT_EQ(result.removed, 10);
    EXPECT_EQ(tree(volumeTrash), QStringList({"files", "info"}));
    EXPECT_EQ(tree(outside), QStringList({"keep", "keep/deep.txt", "kept.txt"}));
}

TEST_F(TrashEmptyingTest, a_trash_folder_that_is_a_link_or_not_the_users_is_left_alone) {
    // The trash's files folder replaced by a link to the outside folder.
    const QString files = trash + QStringLiteral("/files");
    const QString moved = trash + QStringLiteral("/files-real");
    ASSERT_TRUE(QDir().rename(files, moved));
    ASSERT_EQ(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(files).constData()), 0);
    const QStringList linkedBefore = tree(trash);
    // Here `files` is a link to the outside folder. Clearing through it would delete the user's
    // files there, so the folder is refused as a whole: nothing removed, one refusal, and `info`
    // left untouched.
    TrashEmptying::Result linked = TrashEmptying::emptyTrashFolder(trash);
    EXPECT_EQ(linked.removed, 0);
    EXPECT_EQ(linked.refused.size(), 1);
    EXPECT_EQ(tree(outside), QStringList({"keep", "keep/deep.txt", "kept.txt"}));
    EXPECT_EQ(tree(trash), linkedBefore) << "the descriptions stay with the items they describe";

    // The whole trash folder a link.
    const QString elsewhere = desktop.fileLocations().homeDirectory() + QStringLiteral("/trash-link");
    ASSERT_EQ(symlink(QFile::encodeName(trash).constData(), QFile::encodeName(elsewhere).constData()), 0);
    EXPECT_EQ(TrashEmptying::emptyTrashFolder(elsewhere).refused.size(), 1);

    // Only root can give a folder away. For other users the checks above have already run, but the
    // test is reported as skipped.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    // Another user's trash folder.
    ASSERT_EQ(unlink(QFile::encodeName(files).constData()), 0);
    // QDir::rename doesn't replace an existing entry, so the link had to be unlinked before the
    // real folder could take its name back.
    ASSERT_TRUE(QDir().rename(moved, files));
    ASSERT_EQ(chown(QFile::encodeName(trash).constData(), 65534, 65534), 0);
    const QStringList before = tree(trash);
    // Root could delete these files despite the foreign owner, so the refusal has to come from a
    // check of ownership and not from a failed system call.
    EXPECT_EQ(TrashEmptying::emptyTrashFolder(trash).refused.size(), 1);
    EXPECT_EQ(tree(trash), before);
    ASSERT_EQ(chown(QFile::encodeName(trash).constData(), 0, 0), 0);
}

TEST(TrayOwnedFilesTest, only_what_lies_inside_the_trays_folders_is_owned_and_removed) {
    platform::sim::SimDesktop desktop;
    const platform::FileLocations& locations = desktop.fileLocations();
    const QString drops = *trayDropsFolder(locations);
    const QString shelf = trayShelfFolder(locations);
    const QString outside = locations.homeDirectory() + QStringLiteral("/kept.txt");
    ASSERT_TRUE(makeFile(drops + QStringLiteral("/a.txt")));
    ASSERT_TRUE(makeFile(shelf + QStringLiteral("/copy/b.txt")));
    ASSERT_TRUE(makeFile(outside));
    ASSERT_EQ(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(drops + "/link").constData()), 0);

    EXPECT_TRUE(isTrayOwnedFile(locations, QUrl::fromLocalFile(drops + "/a.txt")));
    EXPECT_TRUE(isTrayOwnedFile(locations, QUrl::fromLocalFile(shelf + "/copy")));
    EXPECT_FALSE(isTrayOwnedFile(locations, QUrl::fromLocalFile(drops))) << "the folder itself";
    // As a string this path starts with the drop folder, but ".." leads out of it. The path has to
    // be normalised before it is compared.
    EXPECT_FALSE(isTrayOwnedFile(locations, QUrl::fromLocalFile(drops + "/../kept.txt")));
    EXPECT_FALSE(isTrayOwnedFile(locations, QUrl::fromLocalFile(outside)));
    EXPECT_FALSE(isTrayOwnedFile(locations, QUrl("https://example.org")));

    // The removal checks ownership itself, so a call with a foreign path does nothing.
    removeTrayOwnedFile(locations, QUrl::fromLocalFile(outside));
    EXPECT_TRUE(QFile::exists(outside));
    removeTrayOwnedFile(locations, QUrl::fromLocalFile(drops + "/link"));
    // Asks about the link itself. An existence check would follow it and report on the outside
    // file instead.
    EXPECT_FALSE(QFileInfo(drops + "/link").isSymLink());
    EXPECT_TRUE(QFile::exists(outside)) << "a link goes as a link";
    // The shelf entry is a folder with a file in it, so the removal has to be recursive.
    removeTrayOwnedFile(locations, QUrl::fromLocalFile(shelf + "/copy"));
    EXPECT_FALSE(QFile::exists(shelf + "/copy"));
}

} // namespace
} // namespace quayline
