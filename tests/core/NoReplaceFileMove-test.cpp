/*
 * Checks that moving a file, link or folder keeps it whole and leaves whatever already has the
 * destination's name. NoReplaceFileMoveTest puts the same expectations to a move on one file
 * system, a forced copy there, and a move to another file system. NoReplaceCopyTest looks at the
 * copying way alone, making it fail at a chosen entry or making the source impossible to remove.
 * Its derived suite changes the source through a hook between copying and removal, and expects the
 * changed parts to stay. Both test hooks are cleared after each test that may set them.
 */
#include "core/NoReplaceFileMove.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quayline;

enum class Way { Rename, CopyOnOneFileSystem, AcrossFileSystems };

struct WayCase {
    const char* name;
    Way way;
};

// Truncates an existing file in place, so its inode stays the same, and returns false if fewer
// bytes were taken than given.
bool write(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat lstatOf(const QString& path) {
    // Zeroed first, so a path that is not there gives zero fields instead of leftovers from the
    // stack. The call looks at a link itself, not at its target.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

class NoReplaceFileMoveTest : public ::testing::TestWithParam<WayCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_source.isValid());
        if (GetParam().way == Way::AcrossFileSystems) {
            // Shared memory is normally a file system of its own, but the temporary folder may lie
            // on the same one. The device numbers tell, and the test is skipped when they match.
            m_other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quayline-move-XXXXXX"));
            if (!m_other->isValid() || lstatOf(m_other->path()).st_dev == lstatOf(m_source.path()).st_dev)
                GTEST_SKIP() << "no second file system to move across";
        }
    }
    void TearDown() override { failNoReplaceCopyAtEntryForTesting(0); }

    QString from(const char* name) const { return m_source.filePath(QLatin1String(name)); }
    QString to(const char* name) const {
        return (m_other ? m_other->filePath(QLatin1String(name))
                        : m_source.filePath(QLatin1String("target/") + QLatin1String(name)));
    }
    NoReplaceOutcome move(const QString& source, const QString& destination) {
        QDir().mkpath(QFileInfo(destination).absolutePath());
        // Rename and AcrossFileSystems make the same call; what separates them is where to() puts
        // the destination. Its parent folder is made first, so a missing parent cannot be the
        // cause of a failure.
        return GetParam().way == Way::CopyOnOneFileSystem ? moveByCopyingWithoutReplacing(source, destination)
                                                          : moveWithoutReplacing(source, destination);
    }
    // A tree with a nested file, a read-only file, a link out of the tree and a dangling link.
    void makeTree() {
        ASSERT_TRUE(QDir().mkpath(from("tree/inner/deeper")));
        ASSERT_TRUE(write(from("outside.txt"), "outside"));
        ASSERT_TRUE(write(from("tree/inner/deeper/note.txt"), QByteArray(300 * 1024, 'n')));
        ASSERT_TRUE(write(from("tree/readonly.txt"), "ro"));
        ASSERT_EQ(::chmod(QFile::encodeName(from("tree/readonly.txt")).constData(), 0444), 0);
        // Resolves from tree/inner: one step up is tree, two steps up is the source folder with
        // outside.txt.
        ASSERT_EQ(::symlink("../../outside.txt", QFile::encodeName(from("tree/inner/to-outside")).constData()), 0);
        ASSERT_EQ(::symlink("nowhere", QFile::encodeName(from("tree/dangling")).constData()), 0);
        // Set after the last write to the file, which would bring the time back to now. The first
        // pair is the access time, the second the modification time that the test checks.
        const struct timespec times[2] = {{1000000, 0}, {1234567, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from("tree/inner/deeper/note.txt")).constData(), times, 0),
                  0);
    }

    QTemporaryDir m_source;
    std::unique_ptr<QTemporaryDir> m_other;
};

TEST_P(NoReplaceFileMoveTest, moves_a_folder_whole_with_links_as_links_and_modes_and_times_kept) {
    makeTree();
    const QString destination = to("moved");
    const NoReplaceOutcome outcome = move(from("tree"), destination);
    ASSERT_EQ(outcome.status, NoReplaceStatus::Done) << outcome.error.toStdString();

    EXPECT_FALSE(QFileInfo::exists(from("tree")));
    EXPECT_EQ(read(destination + "/inner/deeper/note.txt"), QByteArray(300 * 1024, 'n'));
    EXPECT_EQ(lstatOf(destination + "/inner/deeper/note.txt").st_mtim.tv_sec, 1234567);
    EXPECT_EQ(lstatOf(destination + "/readonly.txt").st_mode & 0777, 0444u);
    // readlink() adds no terminating zero; the zeroed buffer and a length of one less than its
    // size supply it.
    char target[64] = {};
    ASSERT_GT(::readlink(QFile::encodeName(destination + "/inner/to-outside").constData(), target, sizeof target - 1),
              0);
    // The link's text is compared, since from its new place it no longer leads to outside.txt.
    EXPECT_STREQ(target, "../../outside.txt");
    char dangling[64] = {};
    ASSERT_GT(::readlink(QFile::encodeName(destination + "/dangling").constData(), dangling, sizeof dangling - 1), 0);
    EXPECT_STREQ(dangling, "nowhere");
    // The link's target was not moved or copied.
    EXPECT_EQ(read(from("outside.txt")), "outside");
}

TEST_P(NoReplaceFileMoveTest, never_replaces_a_file_a_folder_or_a_dangling_link_at_the_destination) {
    ASSERT_TRUE(write(from("report.pdf"), "new"));
    ASSERT_TRUE(QDir().mkpath(to("folder")));
    ASSERT_TRUE(write(to("taken.pdf"), "old"));
    // Leads nowhere, so a check that follows links would take this name for free.
    ASSERT_EQ(::symlink("gone", QFile::encodeName(to("link")).constData()), 0);

    for (const char* name : {"taken.pdf", "folder", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(move(from("report.pdf"), to(name)).status, NoReplaceStatus::DestinationExists);
        EXPECT_EQ(read(from("report.pdf")), "new");
    }
    EXPECT_EQ(read(to("taken.pdf")), "old");
    EXPECT_TRUE(QFileInfo(to("link")).isSymLink());
    // The file must not have landed inside the folder either, as it would with the mv command.
    EXPECT_TRUE(QDir(to("folder")).isEmpty());
}

TEST_P(NoReplaceFileMoveTest, a_single_file_and_a_single_link_move) {
    ASSERT_TRUE(write(from("a.txt"), "a"));
    ASSERT_EQ(::symlink("a.txt", QFile::encodeName(from("link")).constData()), 0);
    EXPECT_TRUE(move(from("a.txt"), to("b.txt")).ok());
    EXPECT_TRUE(move(from("link"), to("link")).ok());
    EXPECT_EQ(read(to("b.txt")), "a");
    EXPECT_EQ(QFileInfo(to("link")).isSymLink(), true);
    EXPECT_FALSE(QFileInfo::exists(from("a.txt")));
    // Asks about the link itself: exists() follows links, and with a.txt gone it would be false
    // even if the link had stayed.
    EXPECT_FALSE(QFileInfo(from("link")).isSymLink());
}

TEST_P(NoReplaceFileMoveTest, a_folder_never_goes_inside_itself) {
    ASSERT_TRUE(QDir().mkpath(from("tree/inner")));
    // The destination lies below the source in all three ways, so this stays on one file system
    // even for AcrossFileSystems. A copy that went ahead could walk into its own output.
    EXPECT_EQ(move(from("tree"), from("tree/inner/tree")).status, NoReplaceStatus::Failed);
    EXPECT_TRUE(QFileInfo(from("tree/inner")).isDir());
    EXPECT_FALSE(QFileInfo::exists(from("tree/inner/tree")));
}

INSTANTIATE_TEST_SUITE_P(Ways, NoReplaceFileMoveTest,
                         ::testing::Values(WayCase{"rename", Way::Rename},
                                           WayCase{"copy_on_one_file_system", Way::CopyOnOneFileSystem},
                                           WayCase{"across_file_systems", Way::AcrossFileSystems}),
                         [](const auto& info) { return std::string(info.param.name); });

class NoReplaceCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(path("tree/inner")));
        ASSERT_TRUE(write(path("tree/a.txt"), "a"));
        ASSERT_TRUE(write(path("tree/inner/b.txt"), "b"));
    }
    void TearDown() override {
        failNoReplaceCopyAtEntryForTesting(0);
        // The hook set in the parameterized test below captures local variables by reference, so
        // it must not stay set once that test has returned.
        setNoReplaceAfterCopyForTesting(nullptr);
    }
    QString path(const char* relative) const { return m_root.filePath(QLatin1String(relative)); }
    QTemporaryDir m_root;
};

TEST_F(NoReplaceCopyTest, a_failure_part_way_leaves_the_source_whole_and_no_partial_copy) {
    // The tree has four entries, tree, a.txt, inner and b.txt, so the failure comes once at each.
    // A copy left over from one round would make the next report an existing destination instead.
    for (int entry : {1, 2, 3, 4}) {
        SCOPED_TRACE(entry);
        failNoReplaceCopyAtEntryForTesting(entry);
        const NoReplaceOutcome outcome = moveByCopyingWithoutReplacing(path("tree"), path("copy"));
        EXPECT_EQ(outcome.status, NoReplaceStatus::Failed);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path("copy")));
        EXPECT_EQ(read(path("tree/a.txt")), "a");
        EXPECT_EQ(read(path("tree/inner/b.txt")), "b");
    }
}

TEST_F(NoReplaceCopyTest, copying_keeps_the_source_and_a_source_that_cannot_go_keeps_the_copy) {
    EXPECT_TRUE(copyWithoutReplacing(path("tree"), path("copy")).ok());
    EXPECT_EQ(read(path("copy/inner/b.txt")), "b");
    EXPECT_EQ(read(path("tree/inner/b.txt")), "b");

    // A folder inside that belongs to someone else is not removed, so neither is the source.
    if (::getuid() == 0) {
        // Root is not held back by mode bits, so here the obstacle is another owner.
        ASSERT_EQ(::chown(QFile::encodeName(path("tree/inner")).constData(), 65534, 65534), 0);
    } else {
        // Without write permission on inner, b.txt can be read and copied but not deleted.
        ASSERT_EQ(::chmod(QFile::encodeName(path("tree/inner")).constData(), 0500), 0);
    }
    const NoReplaceOutcome outcome = moveByCopyingWithoutReplacing(path("tree"), path("moved"));
    EXPECT_EQ(outcome.status, NoReplaceStatus::SourceKept);
    EXPECT_TRUE(outcome.arrived());
    EXPECT_EQ(read(path("moved/a.txt")), "a");
    EXPECT_EQ(read(path("moved/inner/b.txt")), "b");
    EXPECT_TRUE(QFileInfo::exists(path("tree/inner/b.txt")));
    ::chmod(QFile::encodeName(path("tree/inner")).constData(), 0700);
}

// What happens to the source between the copy and its removal, and what must be left of it then.
struct WrittenMeanwhile {
    const char* name;
    const char* source; // "tree" or the single file "tree/a.txt"
    // Takes the folder as an argument because the cases are built when the tests are registered,
    // before a temporary folder exists.
    std::function<void(const QString& root)> change;
    QStringList keptInSource; // relative to the temporary folder
    QStringList goneFromSource;
};

// NoReplaceCopyTest already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NoReplaceWrittenMeanwhileTest : public NoReplaceCopyTest,
                                      public ::testing::WithParamInterface<WrittenMeanwhile> {};

QString under(const QString& root, const char* relative) {
    return root + QLatin1Char('/') + QLatin1String(relative);
}

void setModified(const QString& path, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

TEST_P(NoReplaceWrittenMeanwhileTest, only_what_was_copied_leaves_the_source) {
    const WrittenMeanwhile& meanwhile = GetParam();
    const QString root = m_root.path();
    setNoReplaceAfterCopyForTesting([&] { meanwhile.change(root); });
    const NoReplaceOutcome outcome = moveByCopyingWithoutReplacing(path(meanwhile.source), path("moved"));
    EXPECT_EQ(outcome.status, NoReplaceStatus::PartlyMoved) << outcome.error.toStdString();
    // The copy is in place, so arrived() holds, but the source is not fully gone, so ok() does
    // not.
    EXPECT_TRUE(outcome.arrived());
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.error.isEmpty());
    for (const QString& kept : meanwhile.keptInSource)
        EXPECT_TRUE(QFileInfo(m_root.filePath(kept)).exists()) << kept.toStdString();
    for (const QString& gone : meanwhile.goneFromSource)
        EXPECT_FALSE(QFileInfo(m_root.filePath(gone)).exists()) << gone.toStdString();
    // The copy is whole as it was taken.
    if (QFileInfo(path("moved")).isDir()) {
        EXPECT_EQ(read(path("moved/a.txt")), "a");
        EXPECT_EQ(read(path("moved/inner/b.txt")), "b");
        EXPECT_FALSE(QFileInfo::exists(path("moved/new.txt")));
    } else {
        // For the grown file this tells the two apart: the source now reads "amore", the copy
        // still "a".
        EXPECT_EQ(read(path("moved")), "a");
    }
}

// In the first case a.txt and inner go, being as they were copied, while new.txt stays and keeps
// tree with it. In the second, new.txt keeps inner too, but b.txt beside it goes. In the third,
// b.txt grows from 1 byte to 13 and stays.
INSTANTIATE_TEST_SUITE_P(
    Changes, NoReplaceWrittenMeanwhileTest,
    ::testing::Values(WrittenMeanwhile{"a_new_file_in_the_folder",
                                       "tree",
                                       [](const QString& root) { write(under(root, "tree/new.txt"), "new"); },
                                       {QStringLiteral("tree/new.txt")},
                                       {QStringLiteral("tree/a.txt"), QStringLiteral("tree/inner")}},
                      WrittenMeanwhile{"a_new_file_deep_inside",
                                       "tree",
                                       [](const QString& root) { write(under(root, "tree/inner/new.txt"), "new"); },
                                       {QStringLiteral("tree/inner/new.txt")},
                                       {QStringLiteral("tree/a.txt"), QStringLiteral("tree/inner/b.txt")}},
                      WrittenMeanwhile{
                          "a_copied_file_written_again",
                          "tree",
                          [](const QString& root) { write(under(root, "tree/inner/b.txt"), "b, longer now"); },
                          {QStringLiteral("tree/inner/b.txt")},
                          {QStringLiteral("tree/a.txt")}},
                      WrittenMeanwhile{"a_copied_file_replaced_under_its_name",
                                       "tree",
                                       [](const QString& root) {
                                           QFile::remove(under(root, "tree/a.txt"));
                                           // Again one byte under the same name, so neither name
                                           // nor size shows that this is another file with other
                                           // content.
                                           write(under(root, "tree/a.txt"), "A");
                                       },
                                       {QStringLiteral("tree/a.txt")},
                                       {QStringLiteral("tree/inner")}},
                      // Same size, same inode: only the modification time tells.
                      WrittenMeanwhile{"a_single_file_touched",
                                       "tree/a.txt",
                                       [](const QString& root) { setModified(under(root, "tree/a.txt"), 1000000000); },
                                       {QStringLiteral("tree/a.txt")},
                                       {}},
                      WrittenMeanwhile{"a_single_file_grown",
                                       "tree/a.txt",
                                       [](const QString& root) {
                                           QFile file(under(root, "tree/a.txt"));
                                           if (file.open(QIODevice::Append)) file.write("more");
                                       },
                                       {QStringLiteral("tree/a.txt")},
                                       {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
