// The user's folders from user-dirs.dirs: $HOME put in, escapes undone, names that are not absolute ignored, the
// home folder's Pictures and Desktop without a list.

#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace platform {
namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    // All roots lie in the temporary folder, so the real home and configuration of whoever runs
    // the tests play no part.
    FileLocations locations() const {
        FileLocations::Roots roots;
        roots.configHome = folder.path() + "/config";
        roots.dataHome = folder.path() + "/data";
        roots.tmpRoot = folder.path();
        roots.home = folder.path() + "/home";
        return FileLocations(roots);
    }
    // The file is flushed and closed when it goes out of scope, so the list is complete before
    // UserFolders::of reads it. An ASSERT in here leaves only this helper, not the test that
    // called it.
    void writeList(const QByteArray& text) {
        QDir().mkpath(folder.path() + "/config");
        QFile file(folder.path() + "/config/user-dirs.dirs");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir folder;
};

TEST_F(UserFoldersTest, without_a_list_the_home_folders_own) {
    // Not even the config folder exists here, as writeList was not called.
    const UserFolders folders = UserFolders::of(locations());
    EXPECT_EQ(folders.pictures, folder.path() + "/home/Pictures");
    EXPECT_EQ(folders.desktop, folder.path() + "/home/Desktop");
    EXPECT_EQ(folders.screenshots(), folder.path() + "/home/Pictures/Screenshots");
}

TEST_F(UserFoldersTest, the_list_names_them_with_home_put_in_and_escapes_undone) {
    writeList("# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
              "XDG_PICTURES_DIR=\"/srv/pics/my \\\"best\\\" \\\\ shots\"\n"
              "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    const UserFolders folders = UserFolders::of(locations());
    EXPECT_EQ(folders.desktop, folder.path() + "/home/Schreibtisch");
    EXPECT_EQ(folders.pictures, "/srv/pics/my \"best\" \\ shots");
}

TEST_F(UserFoldersTest, a_name_that_is_not_absolute_or_not_quoted_counts_as_none) {
    writeList("XDG_PICTURES_DIR=\"relative/Pictures\"\nXDG_DESKTOP_DIR=$HOME/Unquoted\n");
    const UserFolders folders = UserFolders::of(locations());
    // The bad entry falls back to the default and is not joined to the home folder as
    // home/relative/Pictures.
    EXPECT_EQ(folders.pictures, folder.path() + "/home/Pictures");
    EXPECT_EQ(folders.desktop, folder.path() + "/home/Desktop");
}

TEST_F(UserFoldersTest, a_fifo_in_place_of_the_list_is_never_waited_on) {
    // The FIFO's parent folder must exist before mkfifo.
    QDir().mkpath(folder.path() + "/config");
    // No writer ever opens it: reading it as a file would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path() + "/config/user-dirs.dirs").constData(), 0600), 0);
    const UserFolders folders = UserFolders::of(locations());
    EXPECT_EQ(folders.pictures, folder.path() + "/home/Pictures");
    EXPECT_EQ(folders.desktop, folder.path() + "/home/Desktop");
}

} // namespace
} // namespace platform
