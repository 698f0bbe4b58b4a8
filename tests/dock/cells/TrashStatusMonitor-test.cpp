/*
 * Checks three layers: counting the entries of a trash folder, finding trash locations from a
 * mount table, and a monitor that joins both on a simulated desktop. Count rows build a folder
 * inside the test and hand back the path to count. Location tests write table lines for folders
 * under a temporary home and compare the resulting path pairs in order. Monitor tests change files
 * or the table first, then announce volume changes through the workspace, and let the desktop
 * settle or advance its clock before they read the monitor.
 */
#include "dock/cells/TrashStatusMonitor.h"

#include "dock/cells/TrashLocationProbes.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using TrashLocationProbes::TrashLocationPaths;

// Needs an existing parent folder, as opening a file creates none. The single byte makes sure that
// a write, not just an open, succeeded.
bool makeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Counts as an unprivileged user would: root reads every folder, so a child process gives up root first.
int countAsUser(const QString& path) {
    // An ordinary user is already bound by the folder's mode, so no child is needed.
    if (geteuid() != 0) return TrashLocationProbes::trashItemCount(path);
    const pid_t child = fork();
    if (child == 0) {
        // The group has to go first: once the user id is given up, the process may no longer
        // change its group. Status 200 marks a failed drop and lies above any count sent by the
        // next line.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(200);
        // An exit status keeps only eight bits, so the count is cut to 199: a result of 250 would
        // arrive as 199. Run as root, the rows that expect trashCountLimit therefore need a limit
        // of at most 199. _exit skips the exit handlers and buffers inherited from the parent.
        _exit(std::min(TrashLocationProbes::trashItemCount(path), 199));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which is no possible count, so a crash fails the row.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One row of the count suite. The folder is built by a function because the temporary root exists
// only once the test runs.
struct CountCase {
    const char* name;
    std::function<QString(const QString& root)> build; // gives the path to count
    int expected;
};

class TrashItemCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(TrashItemCountTest, counts_the_entries_of_a_trash_folder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // QTemporaryDir opens its folder to the owner alone; without this the child that gave up root
    // could not reach anything below it.
    chmod(QFile::encodeName(root.path()).constData(), 0755);
    const QString path = GetParam().build(root.path());
    EXPECT_EQ(countAsUser(path), GetParam().expected);
    // The Unreadable row leaves its folder at mode 0, which would keep an ordinary user's
    // QTemporaryDir from emptying it. For the Missing row the call just fails and its result is
    // ignored.
    chmod(QFile::encodeName(path).constData(), 0755);
}

QString folderWith(const QString& root, const QStringList& files, const QStringList& folders = {}) {
    const QString path = root + QStringLiteral("/files");
    QDir().mkpath(path);
    // mkpath leaves the mode to the umask; under 077 the unprivileged child could not list the
    // folder.
    chmod(QFile::encodeName(path).constData(), 0755);
    for (const QString& name : files)
        makeFile(path + QLatin1Char('/') + name);
    for (const QString& name : folders)
        QDir().mkpath(path + QLatin1Char('/') + name);
    return path;
}

// Distinct names, so that each makes a file of its own: 3 gives 0, 1 and 2.
QStringList numberedNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QString::number(i));
    return names;
}

// The last argument names each test after its row, so row names must be unique and free of spaces
// and dashes.
INSTANTIATE_TEST_SUITE_P(
    Rows, TrashItemCountTest,
    ::testing::Values(CountCase{"Empty", [](const QString& r) { return folderWith(r, {}); }, 0},
                      CountCase{"TwoFiles",
                                [](const QString& r) {
                                    return folderWith(r, {"a.txt", "b.txt"});
                                },
                                2},
                      CountCase{"OnlyDsStore", [](const QString& r) { return folderWith(r, {".DS_Store"}); }, 0},
                      CountCase{"FileAndDsStore",
                                [](const QString& r) {
                                    return folderWith(r, {"a.txt", ".DS_Store"});
                                },
                                1},
                      // Links count subfolders only: two files and a folder give a link count of 3.
                      CountCase{"FilesBesideAFolder",
                                [](const QString& r) {
                                    return folderWith(r, {"a", "b"}, {"c"});
                                },
                                3},
                      CountCase{"HiddenFiles", [](const QString& r) { return folderWith(r, {".hidden"}, {".dir"}); },
                                2},
                      // Counting stops at the limit: a full Trash shows the same at any size. Ten times the
                      // limit shows it; tens of thousands of files cost minutes on a busy disk.
                      CountCase{"ManyEntries",
                                [](const QString& r) {
                                    return folderWith(r, numberedNames(10 * TrashLocationProbes::trashCountLimit));
                                },
                                TrashLocationProbes::trashCountLimit},
                      CountCase{"LimitAndDsStore",
                                [](const QString& r) {
                                    // One entry more than the limit. A count that read only that
                                    // many raw entries and then dropped .DS_Store could end one
                                    // short.
                                    return folderWith(r, numberedNames(TrashLocationProbes::trashCountLimit)
                                                             << QStringLiteral(".DS_Store"));
                                },
                                TrashLocationProbes::trashCountLimit},
                      CountCase{"BelowLimitAndDsStore",
                                [](const QString& r) {
                                    // As many raw entries as the limit, but one is .DS_Store:
                                    // letting it take a place would give one too many.
                                    return folderWith(r, numberedNames(TrashLocationProbes::trashCountLimit - 1)
                                                             << QStringLiteral(".DS_Store"));
                                },
                                TrashLocationProbes::trashCountLimit - 1},
                      CountCase{"RegularFile",
                                [](const QString& r) {
                                    // A path that exists but is no folder counts as 0, just like a
                                    // missing one.
                                    makeFile(r + QStringLiteral("/plain"));
                                    return r + QStringLiteral("/plain");
                                },
                                0},
                      CountCase{"Missing", [](const QString& r) { return r + QStringLiteral("/none/files"); }, 0},
                      CountCase{"Unreadable",
                                [](const QString& r) {
                                    const QString path = folderWith(r, {"a.txt"});
                                    chmod(QFile::encodeName(path).constData(), 0);
                                    return path;
                                },
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

// A home folder and a mount table under a temporary folder; volumes are folders inside it.
class TrashLocationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_home = m_root.filePath(QStringLiteral("home"));
        QDir().mkpath(m_home);
        // These roots point below the temporary folder, so the tests read their own mount table
        // and not the system's.
        platform::FileLocations::Roots roots;
        roots.configHome = m_root.filePath(QStringLiteral("config"));
        roots.dataHome = m_home + QStringLiteral("/.local/share");
        roots.home = m_home;
        // Only named here: the file does not exist until writeTable runs, which the test without a
        // mount table relies on.
        roots.mountTable = m_root.filePath(QStringLiteral("mountinfo"));
        m_locations.emplace(roots);
    }
    // Returns the plain path; spaces are escaped only when line() puts it into the table.
    QString volume(const QString& name) {
        const QString path = m_home + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    void writeTable(const QStringList& lines) {
        QFile table(m_locations->mountTableFile());
        // A fatal assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    // One line in the layout of /proc/self/mountinfo, with the mount's own options before the dash
    // and the superblock's at the end. line(8, "/x", "vfat") gives "8 1 8:8 / /x rw,relatime
    // shared:8 - vfat /dev/sd8 rw".
    static QString line(int id, const QString& mountPoint, const QString& type, const QString& options = "rw,relatime",
                        const QString& superOptions = "rw") {
        // Spaces separate the fields, so one inside a path is written as \040. The four strings go
        // in with a single call, so a percent sign in a path is not taken for a placeholder.
        return QStringLiteral("%1 1 8:%1 / %2 %3 shared:%1 - %4 /dev/sd%1 %5")
            .arg(id)
            .arg(QString(mountPoint).replace(QLatin1Char(' '), QStringLiteral("\\040")), options, type, superOptions);
    }

    QTemporaryDir m_root;
    QString m_home;
    // Empty until SetUp has built the roots from the temporary path.
    std::optional<platform::FileLocations> m_locations;
    const QString m_uid = QString::number(getuid());
};

TEST_F(TrashLocationsTest, only_shown_local_writable_volumes_other_than_the_root_give_locations) {
    // The space checks that \040 in the table is turned back into a plain path.
    const QString disk = volume(QStringLiteral("Backup Disk"));
    const QString stick = volume(QStringLiteral("stick"));
    // Six of the eight must drop out. The sealed volume is mounted rw, yet its superblock says ro,
    // so both option fields matter. The type vfat alone excludes nothing: /boot/efi goes, the
    // stick stays.
    writeTable({line(1, "/", "ext4"), line(2, "/boot/efi", "vfat"), line(3, volume("image"), "ext4", "ro,relatime"),
                line(4, volume("share"), "nfs4"), line(5, volume("tmp"), "tmpfs"), line(6, disk, "ext4"),
                line(7, volume("sealed"), "ext4", "rw", "ro"), line(8, stick, "vfat")});
    // Table order is kept, and the locations are listed although neither trash folder has been
    // created.
    EXPECT_EQ(TrashLocationProbes::mountedVolumeTrashLocations(*m_locations),
              (QList<TrashLocationPaths>{
                  {disk + "/.Trash-" + m_uid + "/files", disk + "/.Trash-" + m_uid},
                  {stick + "/.Trash-" + m_uid + "/files", stick + "/.Trash-" + m_uid},
              }));
}

TEST_F(TrashLocationsTest, a_shared_trash_folder_counts_only_with_its_sticky_bit) {
    const QString disk = volume(QStringLiteral("disk"));
    QDir().mkpath(disk + "/.Trash");
    writeTable({line(1, disk, "ext4")});
    // .Trash exists but lacks the sticky bit, so it adds no location.
    ASSERT_EQ(TrashLocationProbes::mountedVolumeTrashLocations(*m_locations).size(), 1);
    chmod(QFile::encodeName(disk + "/.Trash").constData(), 01777);
    // The shared folder comes first, and its second path is .Trash itself rather than the user's
    // folder inside it, which does not exist yet.
    EXPECT_EQ(TrashLocationProbes::mountedVolumeTrashLocations(*m_locations),
              (QList<TrashLocationPaths>{
                  {disk + "/.Trash/" + m_uid + "/files", disk + "/.Trash"},
                  {disk + "/.Trash-" + m_uid + "/files", disk + "/.Trash-" + m_uid},
              }));
}

TEST_F(TrashLocationsTest, without_a_mount_table_or_a_mobile_documents_folder_there_is_nothing_more) {
    EXPECT_TRUE(TrashLocationProbes::mountedVolumeTrashLocations(*m_locations).isEmpty());
    EXPECT_FALSE(TrashLocationProbes::iCloudTrashFolderExists(*m_locations));
    QDir().mkpath(m_home + "/Library/Mobile Documents");
    EXPECT_TRUE(TrashLocationProbes::iCloudTrashFolderExists(*m_locations));
    // Only Mobile Documents was made, so the trash path counts as 0 like any missing folder.
    EXPECT_EQ(TrashLocationProbes::trashItemCount(TrashLocationProbes::iCloudTrashPath(*m_locations)), 0);
}

// The monitor on a sim desktop, whose files live under a temporary folder.
class TrashStatusMonitorTest : public ::testing::Test {
protected:
    QString userTrash() const { return m_desktop.fileLocations().trashDirectory(); }
    void writeTable(const QStringList& lines) {
        QFile table(m_desktop.fileLocations().mountTableFile());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
    }

    // Declared before the desktop, so it is set up first and torn down last.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    const QString m_uid = QString::number(getuid());
};

TEST_F(TrashStatusMonitorTest, follows_the_user_trash_and_mounted_volumes) {
    TrashStatusMonitor monitor(m_desktop.platform());
    QSignalSpy hasItems(&monitor, &TrashStatusMonitor::hasItemsChanged);
    monitor.start();
    // Starting twice must not double the location or the watch checked below.
    monitor.start();
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_FALSE(monitor.hasItems());
    ASSERT_EQ(monitor.locations().size(), 1);
    EXPECT_EQ(monitor.locations().first().path, userTrash());
    EXPECT_EQ(monitor.watchedPaths(), QList<QString>{userTrash()});

    // A volume is mounted that holds one trashed file of ours.
    const QString disk = m_desktop.fileLocations().homeDirectory() + QStringLiteral("/disk");
    const QString volumeTrash = disk + "/.Trash-" + m_uid;
    QDir().mkpath(volumeTrash + "/files");
    ASSERT_TRUE(makeFile(volumeTrash + "/files/report.pdf"));
    // The trashed file and the table are both in place before the workspace reports the change, so
    // the monitor finds them on that pass.
    writeTable({QStringLiteral("30 1 8:17 / %1 rw,nosuid shared:9 - ext4 /dev/sdb1 rw").arg(disk)});
    m_desktop.workspace().changeVolumes();
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_EQ(monitor.locations().size(), 2);
    // The user's Trash stays first. The second path is the one watched, a level above the counted
    // files folder.
    EXPECT_EQ(monitor.locations()[1], (TrashStatusMonitor::Location{volumeTrash + "/files", volumeTrash, 1}));
    EXPECT_TRUE(monitor.watchedPaths().contains(volumeTrash));
    EXPECT_TRUE(monitor.hasItems());
    // The spy was attached before the start, so a signal from the first, empty pass would be
    // counted too.
    EXPECT_EQ(hasItems.count(), 1);

    // Unmounted: the location and its watch go, and the Trash is empty again.
    writeTable({});
    // The trashed file still lies on disk; only its table line is gone, so the table decides what
    // is counted.
    m_desktop.workspace().changeVolumes();
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(monitor.locations().size(), 1);
    EXPECT_EQ(monitor.watchedPaths(), QList<QString>{userTrash()});
    EXPECT_FALSE(monitor.hasItems());
}

TEST_F(TrashStatusMonitorTest, a_file_trashed_while_watching_is_counted_after_the_debounce) {
    QDir().mkpath(userTrash());
    TrashStatusMonitor monitor(m_desktop.platform());
    monitor.start();
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_FALSE(monitor.hasItems());
    ASSERT_TRUE(makeFile(userTrash() + "/notes.txt"));
    // Settling first lets the folder's change reach the monitor; only then can advancing the clock
    // run out the debounce.
    ASSERT_TRUE(m_desktop.settle());
    m_desktop.advance(300ms);
    EXPECT_TRUE(monitor.hasItems());
    EXPECT_EQ(monitor.locations().first().itemCount, 1);

    // An explicit refresh request after the Trash was emptied elsewhere.
    monitor.scheduleRefresh(1s);
    QFile::remove(userTrash() + "/notes.txt");
    // Both requests fall at the same virtual time, so 1100 ms outlasts the one-second delay of
    // either.
    monitor.scheduleRefresh(1s);
    m_desktop.advance(1100ms);
    EXPECT_FALSE(monitor.hasItems());
}

} // namespace
} // namespace quayline
