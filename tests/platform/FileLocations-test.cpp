/*
 * Checks which folders FileLocations answers with for given roots. The parameterized test puts
 * something at the path of the fallback temporary folder, then expects either a private folder
 * there or no folder at all. The plain tests cover the runtime folder, the caches and the kernel
 * trees, whose roots can be replaced through the environment.
 */
#include "platform/FileLocations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using platform::FileLocations;

namespace {

struct FallbackCase {
    const char* name;
    // Prepares what is at the fallback folder's path before it is asked for; false to skip the case.
    std::function<bool(const QByteArray& path, const QByteArray& elsewhere)> prepare;
    // Whether a folder is expected; otherwise the answer must be nullopt, not some other path.
    bool usable;
};

void PrintTo(const FallbackCase& row, std::ostream* out) {
    *out << row.name;
}

class TemporaryDirectoryFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(TemporaryDirectoryFallback, is_the_users_own_private_folder_or_nothing) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The fallback's name carries the user id, so users sharing one temporary folder get different
    // paths.
    const QString path = root.filePath(QStringLiteral("quayline-%1").arg(getuid()));
    const QByteArray native = QFile::encodeName(path);
    const QByteArray elsewhere = QFile::encodeName(root.filePath(QStringLiteral("elsewhere")));
    // Owned by the user and private, so in the link case the target gives no ground for refusal:
    // the link itself does.
    ASSERT_EQ(mkdir(elsewhere.constData(), 0700), 0);
    if (!GetParam().prepare(native, elsewhere)) GTEST_SKIP() << "needs to run as root";

    // The empty third root means no runtime folder, which makes the fallback under the fourth root
    // come into play.
    const FileLocations locations({root.filePath("config"), root.filePath("data"), QString(), root.path()});
    const auto folder = locations.temporaryDirectory();
    if (!GetParam().usable) {
        EXPECT_EQ(folder, std::nullopt);
        return;
    }
    EXPECT_EQ(folder, path);
    struct stat info {};
    // lstat does not follow links, so a link to a folder would fail the check below.
    ASSERT_EQ(lstat(native.constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // For OpenToOthers this means that the existing folder's mode was tightened from 0777.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryDirectoryFallback,
    ::testing::Values(FallbackCase{"Missing", [](const QByteArray&, const QByteArray&) { return true; }, true},
                      FallbackCase{"OpenToOthers",
                                   [](const QByteArray& path, const QByteArray&) {
                                       // The umask cuts the mode given to mkdir, for example 0777
                                       // to 0755 under 022, so chmod sets it in full.
                                       return mkdir(path.constData(), 0777) == 0 && chmod(path.constData(), 0777) == 0;
                                   },
                                   true},
                      FallbackCase{"LinkToOwnFolder",
                                   [](const QByteArray& path, const QByteArray& elsewhere) {
                                       return symlink(elsewhere.constData(), path.constData()) == 0;
                                   },
                                   false},
                      FallbackCase{"RegularFile",
                                   [](const QByteArray& path, const QByteArray&) {
                                       QFile file(QFile::decodeName(path));
                                       return file.open(QIODevice::WriteOnly);
                                   },
                                   false},
                      FallbackCase{"AnotherUsersFolder",
                                   [](const QByteArray& path, const QByteArray&) {
                                       // Giving a folder to another user takes root, so for others
                                       // the case is skipped.
                                       if (getuid() != 0) return false;
                                       return mkdir(path.constData(), 0700) == 0 &&
                                              chown(path.constData(), 65534, 65534) == 0;
                                   },
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileLocations, temporary_directory_is_the_runtime_folder_when_there_is_one) {
    const FileLocations locations({"/c", "/d", "/run/user/1000", "/tmp"});
    EXPECT_EQ(locations.temporaryDirectory(), QStringLiteral("/run/user/1000"));
}

TEST(FileLocations, caches_go_under_the_cache_home_else_the_temporary_folder) {
    FileLocations::Roots roots{"/c", "/d", "/run/user/1000", "/tmp"};
    roots.cacheHome = QStringLiteral("/home/u/.cache");
    EXPECT_EQ(FileLocations(roots).cachesDirectory(), QStringLiteral("/home/u/.cache/com.vovudidazov.quayline"));
    // Without a cache home the caches move to what temporaryDirectory returns, here the runtime
    // folder.
    roots.cacheHome.clear();
    EXPECT_EQ(FileLocations(roots).cachesDirectory(), QStringLiteral("/run/user/1000/com.vovudidazov.quayline"));
}

TEST(FileLocations, kernel_trees_are_the_real_ones_unless_the_environment_names_absolute_stand_ins) {
    // Roots passed in directly name no kernel trees, so the real ones are expected.
    const FileLocations plain({"/c", "/d", "", "/tmp"});
    EXPECT_EQ(plain.procDirectory(), QStringLiteral("/proc"));
    EXPECT_EQ(plain.sysDirectory(), QStringLiteral("/sys"));
    EXPECT_EQ(plain.diskLabelsDirectory(), QStringLiteral("/dev/disk/by-label"));

    qputenv("QUAYLINE_PROC_ROOT", "/fixture/proc");
    qputenv("QUAYLINE_SYS_ROOT", "/fixture/sys");
    qputenv("QUAYLINE_DISK_LABELS_ROOT", "relative/labels");
    const FileLocations fixture = FileLocations::fromEnvironment();
    // The environment belongs to the whole process, so the variables are removed before later
    // tests run. The expectations below therefore also need the values to have been taken when
    // fromEnvironment ran.
    qunsetenv("QUAYLINE_PROC_ROOT");
    qunsetenv("QUAYLINE_SYS_ROOT");
    qunsetenv("QUAYLINE_DISK_LABELS_ROOT");
    EXPECT_EQ(fixture.procDirectory(), QStringLiteral("/fixture/proc"));
    EXPECT_EQ(fixture.sysDirectory(), QStringLiteral("/fixture/sys"));
    EXPECT_EQ(fixture.diskLabelsDirectory(), QStringLiteral("/dev/disk/by-label")) << "a relative path is ignored";
}

} // namespace
