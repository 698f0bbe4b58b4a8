/*
 * Runs removeOwnedTree against real files, folders and symbolic links in a temporary directory
 * that the fixture builds anew for each test. The checks look at what is left on disk as well as
 * at the returned flag, since a call can fail and still have removed part of the tree.
 */
#include "core/OwnedFileRemoval.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using quayline::removeOwnedTree;

bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

class OwnedFileRemovalTest : public ::testing::Test {
protected:
    // The folder "outside" is the witness: links in the tests lead to it, and keep.txt goes
    // missing if a removal follows one of them.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(path("outside")));
        ASSERT_TRUE(touch(path("outside/keep.txt")));
    }
    QString path(const char* relative) const { return m_root.filePath(QLatin1String(relative)); }

    QTemporaryDir m_root;
};

TEST_F(OwnedFileRemovalTest, removes_a_folder_tree_but_never_what_its_links_point_to) {
    ASSERT_TRUE(QDir().mkpath(path("drops/a/b/c")));
    ASSERT_TRUE(touch(path("drops/a/b/c/file")));
    ASSERT_TRUE(touch(path("drops/.hidden")));
    ASSERT_TRUE(QFile::link(path("outside"), path("drops/a/to-folder")));
    ASSERT_TRUE(QFile::link(path("outside/keep.txt"), path("drops/a/b/to-file")));

    QString error;
    EXPECT_TRUE(removeOwnedTree(path("drops"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("drops")));
    EXPECT_TRUE(QFile::exists(path("outside/keep.txt")));
}

TEST_F(OwnedFileRemovalTest, refuses_a_path_that_is_a_link) {
    ASSERT_TRUE(QFile::link(path("outside"), path("drops")));
    QString error;
    EXPECT_FALSE(removeOwnedTree(path("drops"), &error));
    EXPECT_FALSE(error.isEmpty());
    // isSymLink looks at the link itself, so this shows that the refused link is still in place.
    EXPECT_TRUE(QFileInfo(path("drops")).isSymLink());
    EXPECT_TRUE(QFile::exists(path("outside/keep.txt")));
}

TEST_F(OwnedFileRemovalTest, a_missing_path_is_reported_and_a_single_file_is_removed) {
    EXPECT_FALSE(removeOwnedTree(path("missing")));
    ASSERT_TRUE(touch(path("single")));
    EXPECT_TRUE(removeOwnedTree(path("single")));
    EXPECT_FALSE(QFile::exists(path("single")));
}

TEST_F(OwnedFileRemovalTest, leaves_folders_of_another_user_with_everything_in_them) {
    // Only the superuser can give a folder away; others cannot make this case.
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to make a folder of another user";
    ASSERT_TRUE(QDir().mkpath(path("drops/theirs")));
    ASSERT_TRUE(touch(path("drops/theirs/their.txt")));
    ASSERT_TRUE(touch(path("drops/mine.txt")));
    ASSERT_EQ(::chown(QFile::encodeName(path("drops/theirs")).constData(), 65534, 65534), 0);

    // False here means an incomplete removal: mine.txt is gone, while "theirs" and its file stay
    // and keep "drops" from being emptied.
    EXPECT_FALSE(removeOwnedTree(path("drops")));
    EXPECT_FALSE(QFile::exists(path("drops/mine.txt")));
    EXPECT_TRUE(QFile::exists(path("drops/theirs/their.txt")));

    // Now the starting folder itself changes owner, so the check has to cover the path passed in
    // and not just the folders found below it.
    ASSERT_EQ(::chown(QFile::encodeName(path("drops")).constData(), 65534, 65534), 0);
    EXPECT_FALSE(removeOwnedTree(path("drops")));
    EXPECT_TRUE(QFile::exists(path("drops/theirs/their.txt")));
}

} // namespace
