/*
 * Checks the rules for what may go to the trash, which URLs count as volumes, and how the end of a
 * move is reported. The fixture writes its own mount table into the simulated desktop, so volumes
 * are recognised from that text and no real device is needed. The reporting test calls from a
 * worker thread and then lets the main thread's events run, because reports are delivered there
 * later.
 */
#include "dock/cells/TrashHelpers.h"

#include "dock/cells/FileTrayOwnedFiles.h"
#include "platform/sim/SimDesktop.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quayline {
namespace {

using platform::sim::SimDesktop;

bool makeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

class TrashHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        home = desktop.fileLocations().homeDirectory();
        volume = home + QStringLiteral("/USB Stick");
        ASSERT_TRUE(QDir().mkpath(volume));
        // Mount points escape their blanks.
        ASSERT_TRUE(makeFile(desktop.fileLocations().mountTableFile()));
        // makeFile was only needed for the folders above the table. Opening with WriteOnly
        // truncates, so its "x" is gone and the table holds just the two lines below.
        QFile table(desktop.fileLocations().mountTableFile());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("25 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n");
        // The table writes a blank as a backslash and the octal code 040, which is 32. Only after
        // decoding does "USB\040Stick" equal `volume`; without it the stick would not be
        // recognised.
        table.write("36 25 8:17 / " + QFile::encodeName(home) + "/USB\\040Stick rw - vfat /dev/sdb1 rw\n");
    }

    SimDesktop desktop;
    QString home;
    QString volume;
};

TEST_F(TrashHelpersTest, only_existing_files_outside_the_drop_folder_may_go_to_the_trash) {
    const platform::FileLocations& locations = desktop.fileLocations();
    const QString kept = home + QStringLiteral("/notes.txt");
    ASSERT_TRUE(makeFile(kept));
    const std::optional<QString> drops = trayDropsFolder(locations);
    ASSERT_TRUE(drops);
    const QString dropped = *drops + QStringLiteral("/DroppedImage-1.png");
    ASSERT_TRUE(makeFile(dropped));
    const QString dangling = home + QStringLiteral("/dangling");
    ASSERT_EQ(symlink("/no/such/target", QFile::encodeName(dangling).constData()), 0);

    EXPECT_TRUE(TrashHelpers::isTrashableFileURL(locations, QUrl::fromLocalFile(kept)));
    // The target doesn't exist, so a check that follows links would call this file missing. The
    // link is an entry of its own and can be trashed.
    EXPECT_TRUE(TrashHelpers::isTrashableFileURL(locations, QUrl::fromLocalFile(dangling))) << "the link itself";
    EXPECT_FALSE(TrashHelpers::isTrashableFileURL(locations, QUrl::fromLocalFile(dropped)));
    EXPECT_FALSE(TrashHelpers::isTrashableFileURL(locations, QUrl::fromLocalFile(*drops)));
    EXPECT_FALSE(TrashHelpers::isTrashableFileURL(locations, QUrl::fromLocalFile(home + "/missing.txt")));
    EXPECT_FALSE(TrashHelpers::isTrashableFileURL(locations, QUrl(QStringLiteral("https://example.org/a"))));
    // A sibling whose name starts like the drop folder's is the user's.
    const QString sibling = *drops + QStringLiteral("Else/a.txt");
    ASSERT_TRUE(makeFile(sibling));
    EXPECT_TRUE(TrashHelpers::isTrashableFileURL(locations, QUrl::fromLocalFile(sibling)));
}

TEST_F(TrashHelpersTest, volumes_are_the_mount_points_themselves) {
    const platform::FileLocations& locations = desktop.fileLocations();
    const QString file = volume + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(makeFile(file));
    EXPECT_TRUE(TrashHelpers::isVolumeURL(locations, QUrl::fromLocalFile(volume)));
    EXPECT_TRUE(TrashHelpers::isVolumeURL(locations, QUrl::fromLocalFile(volume + "/")));
    EXPECT_TRUE(TrashHelpers::isVolumeURL(locations, QUrl::fromLocalFile(QStringLiteral("/"))));
    EXPECT_FALSE(TrashHelpers::isVolumeURL(locations, QUrl::fromLocalFile(file)));
    // Home lies on the root file system but is not itself a mount point, so being on a volume
    // isn't enough.
    EXPECT_FALSE(TrashHelpers::isVolumeURL(locations, QUrl::fromLocalFile(home)));
    EXPECT_FALSE(TrashHelpers::isVolumeURL(locations, QUrl(QStringLiteral("https://example.org/"))));

    QMimeData drag;
    // One volume among the three URLs is enough, and it is deliberately not the first, so the
    // whole list has to be looked at.
    drag.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(volume), QUrl::fromLocalFile(home)});
    EXPECT_TRUE(TrashHelpers::dragPasteboardHoldsVolume(locations, drag));
    drag.setUrls({QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/"))});
    EXPECT_FALSE(TrashHelpers::dragPasteboardHoldsVolume(locations, drag));

    QFile::remove(locations.mountTableFile()); // unreadable: no volume at all
    EXPECT_FALSE(TrashHelpers::isVolumeURL(locations, QUrl::fromLocalFile(volume)));
}

TEST_F(TrashHelpersTest, a_move_to_the_trash_reports_on_the_main_thread_success_only_for_moved_files_without_error) {
    QList<std::pair<bool, bool>> reports; // result, on the main thread
    const auto record = [&](bool moved) { reports.append({moved, QThread::currentThread() == qApp->thread()}); };
    const QList<QUrl> one{QUrl::fromLocalFile(home + "/a.txt")};
    // Four calls lead to three reports, because the last passes an empty callback that must be
    // skipped and not called. `reports` needs no lock as long as the callbacks run on the main
    // thread, which the second value of each pair verifies.
    std::thread worker([&] {
        TrashHelpers::recycleCompletionOnMain(one, false, record);
        TrashHelpers::recycleCompletionOnMain(one, true, record);
        TrashHelpers::recycleCompletionOnMain({}, false, record);
        TrashHelpers::recycleCompletionOnMain(one, false, {});
    });
    worker.join();
    // The worker has finished, but the main thread hasn't processed events yet, so a report here
    // would mean a direct call.
    EXPECT_TRUE(reports.isEmpty()) << "never at once";
    ASSERT_TRUE(test::waitUntil([&] { return reports.size() == 3; }));
    // In call order: a moved file without error gives true, the same file with an error gives
    // false, and an empty list gives false even without an error.
    EXPECT_EQ(reports, (QList<std::pair<bool, bool>>{{true, true}, {false, true}, {false, true}}));
}

} // namespace
} // namespace quayline
