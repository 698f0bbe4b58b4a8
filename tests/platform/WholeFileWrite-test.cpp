/*
 * Checks that platform::writeFileWhole either replaces a file completely or leaves the old one as
 * it was and returns a reason. The fixture puts a file with known contents in place first, so a
 * failed write can be told by those contents still being there.
 */
#include "platform/WholeFileWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // The marker keeps a file that can't be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class WholeFileWriteTest : public ::testing::Test {
protected:
    // The file is closed at the end of the constructor, so its bytes are on disk before a test
    // starts.
    WholeFileWriteTest() {
        path = folder.filePath(QStringLiteral("state.json"));
        QFile old(path);
        old.open(QIODevice::WriteOnly);
        old.write("the old contents");
    }
    QTemporaryDir folder;
    QString path;
};

TEST_F(WholeFileWriteTest, replaces_the_file_with_its_mode_set_before_the_bytes) {
    EXPECT_EQ(platform::writeFileWhole(path, "new", QFileDevice::ReadOwner | QFileDevice::WriteOwner), std::nullopt);
    EXPECT_EQ(contentsOf(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask strips the file type bits; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A file system that stops the write part-way (here the file size limit, with its signal ignored as a shell's
// `prlimit` leaves it) must not leave a truncated file in place of the old one.
TEST_F(WholeFileWriteTest, a_write_stopped_part_way_keeps_the_old_file_and_says_why) {
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ would end the process. With it ignored, the write past the limit fails
    // with an error that can be returned.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = before;
    // Only the soft limit is lowered, as raising a hard limit again needs privilege. The 65536
    // bytes below then stop at 4096.
    lowered.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const std::optional<QString> failed = platform::writeFileWhole(path, QByteArray(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->isEmpty());
    EXPECT_EQ(contentsOf(path), "the old contents");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("state.json")})
        << "no temporary file is left beside it";
}

TEST_F(WholeFileWriteTest, a_folder_that_is_a_regular_file_fails_with_a_reason) {
    // Uses state.json itself as the parent folder, so nothing can be created under it.
    const std::optional<QString> failed = platform::writeFileWhole(path + QStringLiteral("/inside.json"), "new");
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->isEmpty());
    EXPECT_EQ(contentsOf(path), "the old contents");
}

} // namespace
