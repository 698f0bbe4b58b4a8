/*
 * Watches real temporary folders and counts the change elements their streams deliver. A node
 * watch follows one file or folder as it is now, a tree watch follows a path by name with all that
 * lies below it, and an entry watch waits for one name in a folder. Consumers of the same path,
 * kind and latency share one registration, which lasts until the last stream is destroyed.
 * Elements arrive through the Qt event loop, so a test makes its change first and then waits.
 */
#include "core/DirectoryMonitor.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using quayline::DirectoryChangeStream;
using quayline::DirectoryMonitor;
using quayline::test::waitUntil;

// Counts the elements of one stream.
struct Consumer {
    // The slots capture this, so a Consumer must stay where it was built; a test that ends one
    // early holds it by pointer or resets its stream.
    explicit Consumer(std::unique_ptr<DirectoryChangeStream> watched)
        : stream(std::move(watched)) {
        QObject::connect(stream.get(), &DirectoryChangeStream::changed, [this] { ++elements; });
        QObject::connect(stream.get(), &DirectoryChangeStream::finished, [this] { ++finishes; });
    }

    // Makes `change` and waits for the element it causes.
    bool sees(const std::function<void()>& change) {
        // Any element after this point counts, even one left from an earlier change. Tests that
        // need an exact cause wait for the earlier elements first. The result is false if none
        // comes in time.
        const int before = elements;
        change();
        return waitUntil([&] { return elements > before; });
    }

    std::unique_ptr<DirectoryChangeStream> stream;
    int elements = 0;
    int finishes = 0;
};

bool writeFile(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    // Append creates a missing file and leaves earlier content in place. A short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(content) == content.size();
}

class DirectoryMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // The registrations are shared by the whole process. The test's own streams are gone when this
    // runs, so a key still present is one that its stream did not release.
    void TearDown() override { EXPECT_TRUE(DirectoryMonitor::registrationKeys().isEmpty()); }

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};

enum class Kind { node, tree };

struct ChangeCase {
    const char* name;
    Kind kind;
    // Runs before the watch begins and may be empty; change runs after it.
    std::function<void(const QString& folder)> prepare;
    std::function<void(const QString& folder)> change;
};

class EveryKindOfChange : public DirectoryMonitorTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryKindOfChange, gives_an_element) {
    const QString folder = path(QStringLiteral("watched"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Done ahead of the watch, so that the files it makes cannot pass for the change under test.
    if (GetParam().prepare) GetParam().prepare(folder);
    Consumer consumer(GetParam().kind == Kind::node ? DirectoryMonitor::watch(folder)
                                                    : DirectoryMonitor::watchFileSystemEvents(folder, 0.05));
    ASSERT_FALSE(consumer.stream->isFinished());
    EXPECT_TRUE(consumer.sees([&] { GetParam().change(folder); }));
}

const auto withFile = [](const QString& folder) { ASSERT_TRUE(writeFile(folder + QStringLiteral("/a.txt"))); };
// ASSERT returns from the function it stands in, which works here because the lambda returns void.
const auto withNestedFolder = [](const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub/deeper")));
};

// The node cases change the folder's own entries. The write two levels down is a tree case, as a
// node watch does not look into subfolders.
const std::vector<ChangeCase> changeCases = {
    {"NodeCreateFile", Kind::node, {}, [](const QString& f) { EXPECT_TRUE(writeFile(f + QStringLiteral("/n.txt"))); }},
    {"NodeDeleteFile", Kind::node, withFile,
     [](const QString& f) { EXPECT_TRUE(QFile::remove(f + QStringLiteral("/a.txt"))); }},
    {"NodeRenameFile", Kind::node, withFile,
     [](const QString& f) { EXPECT_TRUE(QFile::rename(f + QStringLiteral("/a.txt"), f + QStringLiteral("/b.txt"))); }},
    {"NodeCreateFolder", Kind::node, {}, [](const QString& f) { EXPECT_TRUE(QDir(f).mkdir(QStringLiteral("n"))); }},
    {"TreeCreateFile", Kind::tree, {}, [](const QString& f) { EXPECT_TRUE(writeFile(f + QStringLiteral("/n.txt"))); }},
    {"TreeDeleteFile", Kind::tree, withFile,
     [](const QString& f) { EXPECT_TRUE(QFile::remove(f + QStringLiteral("/a.txt"))); }},
    {"TreeRenameFile", Kind::tree, withFile,
     [](const QString& f) { EXPECT_TRUE(QFile::rename(f + QStringLiteral("/a.txt"), f + QStringLiteral("/b.txt"))); }},
    {"TreeWriteInNestedFolder", Kind::tree, withNestedFolder,
     [](const QString& f) { EXPECT_TRUE(writeFile(f + QStringLiteral("/sub/deeper/n.txt"))); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, EveryKindOfChange, ::testing::ValuesIn(changeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectoryMonitorTest, a_folder_node_does_not_hear_writes_to_its_entries_that_a_file_node_and_a_tree_hear) {
    const QString folder = path(QStringLiteral("listing"));
    const QString entry = folder + QStringLiteral("/a.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(entry));
    Consumer node(DirectoryMonitor::watch(folder));
    Consumer file(DirectoryMonitor::watch(entry));
    Consumer tree(DirectoryMonitor::watchFileSystemEvents(folder, 0));

    // The file is already there, so this changes its content but not the folder's list of entries.
    ASSERT_TRUE(writeFile(entry, "more"));
    ASSERT_TRUE(waitUntil([&] { return file.elements >= 1 && tree.elements >= 1; }));
    // Gives an element that was wrongly queued for the folder the chance to arrive before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(node.elements, 0);
    // Events come in order: once the new entry is heard, anything the write gave the folder has come too.
    ASSERT_TRUE(node.sees([&] { writeFile(folder + QStringLiteral("/b.txt")); }));
    // The one element belongs to b.txt; the write to a.txt added none.
    EXPECT_EQ(node.elements, 1);
}

TEST_F(DirectoryMonitorTest, consumers_of_one_path_share_one_kernel_watch_until_the_last_one_leaves) {
    const QString folder = path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Counted against a starting value, so the test does not depend on watches held elsewhere in
    // the process.
    const int watchesBefore = DirectoryMonitor::kernelWatchCount();
    auto first = std::make_unique<Consumer>(DirectoryMonitor::watch(folder));
    Consumer second(DirectoryMonitor::watch(folder));
    // The key is the kind and the path, so the second consumer adds no key and no kernel watch.
    EXPECT_EQ(DirectoryMonitor::registrationKeys(), QStringList{QStringLiteral("kq:") + folder});
    EXPECT_EQ(DirectoryMonitor::kernelWatchCount(), watchesBefore + 1);

    ASSERT_TRUE(writeFile(folder + QStringLiteral("/one.txt")));
    EXPECT_TRUE(waitUntil([&] { return first->elements == 1 && second.elements == 1; }));

    first.reset();
    // The first consumer leaving must not end the watch the second still uses.
    EXPECT_EQ(DirectoryMonitor::registrationKeys().size(), 1);
    EXPECT_TRUE(second.sees([&] { writeFile(folder + QStringLiteral("/two.txt")); }));

    second.stream.reset();
    EXPECT_TRUE(DirectoryMonitor::registrationKeys().isEmpty());
    EXPECT_EQ(DirectoryMonitor::kernelWatchCount(), watchesBefore);
}

// A consumer lists a folder and then watches it: a change made before its watch began, even one the kernel still
// holds unread for a watch of the same folder that was already there, is not told to it again.
class WatchBegunLate : public DirectoryMonitorTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(WatchBegunLate, hears_only_changes_made_after_it_began) {
    const QString folder = path(QStringLiteral("late"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Consumer early(DirectoryMonitor::watch(folder));
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/before"))); // unread: the event loop has not run since
    Consumer late(GetParam() == Kind::node ? DirectoryMonitor::watch(folder)
                                           : DirectoryMonitor::watchFileSystemEvents(folder, 0.05));
    // Once the early consumer has its element, the unread change has been handed out, and the late
    // one has had its chance to hear it wrongly.
    ASSERT_TRUE(waitUntil([&] { return early.elements == 1; }));
    EXPECT_TRUE(late.sees([&] { QDir().mkdir(folder + QStringLiteral("/after")); }));
    // One element, for "after". Had "before" been told to it as well, this would be 2.
    EXPECT_EQ(late.elements, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WatchBegunLate, ::testing::Values(Kind::node, Kind::tree),
                         [](const auto& info) { return info.param == Kind::node ? "node" : "tree"; });

TEST_F(DirectoryMonitorTest, kinds_and_latencies_of_one_path_are_independent_watches) {
    const QString folder = path(QStringLiteral("f"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Consumer node(DirectoryMonitor::watch(folder));
    Consumer fast(DirectoryMonitor::watchFileSystemEvents(folder, 0.2));
    Consumer slow(DirectoryMonitor::watchFileSystemEvents(folder, 0.5));
    Consumer whole(DirectoryMonitor::watchFileSystemEvents(folder, 1));
    // The latency is part of the key and keeps a decimal, so 1 becomes "1.0". The keys come
    // sorted, not in the order the watches began.
    EXPECT_EQ(DirectoryMonitor::registrationKeys(),
              (QStringList{QStringLiteral("fse:0.2:") + folder, QStringLiteral("fse:0.5:") + folder,
                           QStringLiteral("fse:1.0:") + folder, QStringLiteral("kq:") + folder}));

    ASSERT_TRUE(writeFile(folder + QStringLiteral("/x")));
    // One write reaches all four: creating x changes the folder's entries for the node watch and
    // the content for the three tree watches.
    EXPECT_TRUE(waitUntil([&] { return node.elements && fast.elements && slow.elements && whole.elements; }));
    // Ending the node watch leaves the tree watches of the same folder reporting.
    node.stream.reset();
    EXPECT_TRUE(fast.sees([&] { writeFile(folder + QStringLiteral("/y")); }));
}

TEST_F(DirectoryMonitorTest, a_path_that_cannot_be_watched_ends_the_stream_at_once_without_an_element) {
    Consumer consumer(DirectoryMonitor::watch(path(QStringLiteral("missing"))));
    // The stream is not null but already finished when it is returned. Its signal comes later
    // through the event loop, so a consumer that connects afterwards still hears it.
    EXPECT_TRUE(consumer.stream->isFinished());
    EXPECT_TRUE(waitUntil([&] { return consumer.finishes == 1; }));
    EXPECT_EQ(consumer.elements, 0);
    EXPECT_TRUE(DirectoryMonitor::registrationKeys().isEmpty());
}

TEST_F(DirectoryMonitorTest, changes_made_while_the_consumer_is_busy_are_folded_into_one_pending_element) {
    const QString folder = path(QStringLiteral("busy"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Consumer consumer(DirectoryMonitor::watch(folder));
    // Nothing runs the event loop meanwhile: the consumer is busy.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/f%1").arg(i)));
    ASSERT_TRUE(waitUntil([&] { return consumer.elements >= 1; }));
    // Events are delivered in order, so once a later change has arrived every earlier one has too.
    ASSERT_TRUE(consumer.sees([&] { writeFile(folder + QStringLiteral("/last")); }));
    // Ten files make one element and the last file a second; without folding there could be
    // eleven.
    EXPECT_EQ(consumer.elements, 2);
}

TEST_F(DirectoryMonitorTest, a_tree_watch_follows_its_path_through_deletion_and_recreation) {
    const QString folder = path(QStringLiteral("comes/and/goes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Consumer tree(DirectoryMonitor::watchFileSystemEvents(folder, 0));

    // This removes the two parent folders along with the watched one, so the watch must notice the
    // path coming back from its topmost part.
    EXPECT_TRUE(tree.sees([&] { ASSERT_TRUE(QDir(path(QStringLiteral("comes"))).removeRecursively()); }));
    // Recreated, parents included, the path is watched again.
    EXPECT_TRUE(tree.sees([&] { ASSERT_TRUE(QDir().mkpath(folder)); }));
    // Hearing the folder return is not enough: its content has to be watched again as well.
    EXPECT_TRUE(tree.sees([&] { ASSERT_TRUE(writeFile(folder + QStringLiteral("/back.txt"))); }));
    // A folder made inside after the watch began is watched too.
    ASSERT_TRUE(tree.sees([&] { ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("new"))); }));
    EXPECT_TRUE(tree.sees([&] { ASSERT_TRUE(writeFile(folder + QStringLiteral("/new/inner.txt"))); }));
}

TEST_F(DirectoryMonitorTest, a_tree_watch_of_a_path_that_does_not_exist_yet_reports_when_it_appears) {
    const QString folder = path(QStringLiteral("later"));
    Consumer tree(DirectoryMonitor::watchFileSystemEvents(folder, 0));
    // Unlike a node watch, a tree watch accepts a missing path and stays open until something
    // appears there.
    EXPECT_FALSE(tree.stream->isFinished());
    EXPECT_TRUE(tree.sees([&] { ASSERT_TRUE(QDir().mkpath(folder)); }));
    EXPECT_TRUE(tree.sees([&] { ASSERT_TRUE(writeFile(folder + QStringLiteral("/a"))); }));
}

TEST_F(DirectoryMonitorTest, a_node_watch_reports_its_folder_deleted_once_and_then_keeps_the_old_node) {
    const QString folder = path(QStringLiteral("node"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Consumer node(DirectoryMonitor::watch(folder));
    Consumer tree(DirectoryMonitor::watchFileSystemEvents(folder, 0));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Waiting for both elements keeps the deletion apart from the new folder made next.
    ASSERT_TRUE(waitUntil([&] { return node.elements == 1 && tree.elements == 1; }));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The tree watch, by name, sees the new folder's content; the node watch saw its node go.
    ASSERT_TRUE(tree.sees([&] { writeFile(folder + QStringLiteral("/new")); }));
    // The new folder has the same name but is another node, so this watch hears nothing of it.
    EXPECT_EQ(node.elements, 1);
    // The stream stays open although its node is gone, so isFinished does not tell a consumer that
    // it has to watch the path anew.
    EXPECT_FALSE(node.stream->isFinished());
}

// A wait for a missing path below a busy folder: of the folder's entries only the awaited one is heard, and the
// folder's own deletion.
TEST_F(DirectoryMonitorTest, an_entry_watch_hears_its_own_entry_and_the_folder_but_no_other_entry) {
    const QString folder = path(QStringLiteral("busy"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The entry does not have to exist yet; the watch needs the folder.
    Consumer awaited(DirectoryMonitor::watchEntry(folder, QStringLiteral("awaited")));
    Consumer all(DirectoryMonitor::watch(folder));
    ASSERT_FALSE(awaited.stream->isFinished());

    // Events come in order: once the whole folder's watch has heard the last of them, the entry's would have too.
    ASSERT_TRUE(all.sees([&] {
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/other")));
        // "awaited.new" and "awaitedd" merely begin with the awaited name, so the match has to be
        // on the whole name.
        ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/other"), folder + QStringLiteral("/awaited.new")));
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("awaitedd")));
        ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("/awaited.new"), QFileDevice::ReadOwner));
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(awaited.elements, 0);

    // The entry's creation, its renaming to another name and the deletion of the folder are each
    // heard. By the last step the entry is already gone under its old name, so that element comes
    // from the folder itself.
    EXPECT_TRUE(awaited.sees([&] { ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("awaited"))); }));
    EXPECT_TRUE(awaited.sees(
        [&] { ASSERT_TRUE(QDir(folder).rename(QStringLiteral("awaited"), QStringLiteral("elsewhere"))); }));
    EXPECT_TRUE(awaited.sees([&] { ASSERT_TRUE(QDir(folder).removeRecursively()); }));
}

} // namespace
