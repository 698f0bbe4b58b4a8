/*
 * Runs the code behind dropped and dragged files against real files in temporary folders and
 * against providers that answer from other threads. The first tests cover choosing a free name and
 * then moving an item under that name, with a hook that lets a test take the name between the two
 * steps. The later ones cover which tray entries a drag carries and how URLs are gathered from
 * several providers into one list. Answers from providers arrive asynchronously, so those tests
 * wait for the completion callback before they look at its list.
 */
#include "dock/cells/DroppedURLLoading.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/PinnedFolderMoves.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>
#include <utility>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// Creates missing parent folders too, so callers can name a nested path straight away. An existing
// file is truncated. The result is true only if every byte was accepted, which lets callers assert
// on it.
bool makeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that can't be opened reads as empty, the same as an empty file. The tests therefore
// compare with non-empty content such as "kept", which a vanished file can't match.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One row of the naming table: the files in `taken` exist before `name` is asked for. `label`
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct FreeNameCase {
    const char* label;
    const char* name;
    std::vector<const char*> taken;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Failure messages then show the label instead of the struct's raw bytes.
void PrintTo(const FreeNameCase& c, std::ostream* os) {
    *os << c.label;
}

class UniqueDestinationTest : public ::testing::TestWithParam<FreeNameCase> {};

TEST_P(UniqueDestinationTest, TakesTheFirstFreeNumberedName) {
    QTemporaryDir folder;
    for (const char* taken : GetParam().taken)
        ASSERT_TRUE(makeFile(folder.filePath(QLatin1String(taken))));
    const QUrl url = uniqueDestinationURL(QLatin1String(GetParam().name), QUrl::fromLocalFile(folder.path()));
    EXPECT_EQ(url.toLocalFile(), folder.filePath(QLatin1String(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, UniqueDestinationTest,
    ::testing::Values(FreeNameCase{"free", "report.pdf", {}, "report.pdf"},
                      FreeNameCase{"twoTaken", "report.pdf", {"report.pdf", "report 2.pdf"}, "report 3.pdf"},
                      FreeNameCase{"noExtension", "README", {"README"}, "README 2"},
                      FreeNameCase{"lastExtension", "archive.tar.gz", {"archive.tar.gz"}, "archive.tar 2.gz"},
                      FreeNameCase{"hiddenName", ".profile", {".profile"}, ".profile 2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(UniqueDestination, CountsADanglingLinkAsTaken) {
    QTemporaryDir folder;
    // The target "nowhere" is not created. QFile::exists follows links and would report a.txt as
    // absent, yet the directory entry is there and the name can't be used.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(QStringLiteral("a.txt"))));
    EXPECT_EQ(uniqueDestinationURL(QStringLiteral("a.txt"), QUrl::fromLocalFile(folder.path())).fileName(),
              QStringLiteral("a 2.txt"));
}

class MoveItemIntoFolderTest : public ::testing::Test {
protected:
    // The hook is set through a free function and outlives the test that set it. One test's hook
    // captures a local by reference, so it must be cleared before another move can call it.
    void TearDown() override { setBeforePinnedFolderMoveForTesting({}); }
    QUrl at(const QString& name) const { return QUrl::fromLocalFile(m_root.filePath(name)); }
    QUrl folder() const { return at(QStringLiteral("pinned")); }
    void SetUp() override { ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("pinned"))); }
    QTemporaryDir m_root;
};

TEST_F(MoveItemIntoFolderTest, RefusesWhatCannotOrNeedNotMove) {
    // Gone, already there, and a folder into its own subfolder.
    EXPECT_FALSE(moveItemIntoFolder(at(QStringLiteral("gone.txt")), folder()));
    ASSERT_TRUE(makeFile(m_root.filePath(QStringLiteral("pinned/here.txt"))));
    EXPECT_FALSE(moveItemIntoFolder(at(QStringLiteral("pinned/here.txt")), folder()));
    // The same file and folder spelled differently: a "." segment in one path and a trailing slash
    // on the other. A plain comparison of the strings would miss that the item is already there
    // and might rename it to "here 2.txt".
    EXPECT_FALSE(moveItemIntoFolder(at(QStringLiteral("pinned/./here.txt")), at(QStringLiteral("pinned/"))));
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("outer/inner")));
    EXPECT_FALSE(moveItemIntoFolder(at(QStringLiteral("outer")), at(QStringLiteral("outer/inner"))));
    EXPECT_FALSE(moveItemIntoFolder(at(QStringLiteral("outer")), at(QStringLiteral("outer"))));
    EXPECT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("outer/inner"))));
    // The refusals must leave no trace: a numbered copy or a half-moved folder would show up as a
    // second entry here.
    EXPECT_EQ(QDir(folder().toLocalFile()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("here.txt")});
}

TEST_F(MoveItemIntoFolderTest, MovesALinkAsALink) {
    ASSERT_TRUE(makeFile(m_root.filePath(QStringLiteral("target.txt")), "kept"));
    // The link holds an absolute target, so it still resolves after it has moved one folder down.
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("target.txt")), m_root.filePath(QStringLiteral("l.txt"))));
    const std::optional<QUrl> moved = moveItemIntoFolder(at(QStringLiteral("l.txt")), folder());
    ASSERT_TRUE(moved);
    EXPECT_EQ(QFileInfo(moved->toLocalFile()).symLinkTarget(), m_root.filePath(QStringLiteral("target.txt")));
    EXPECT_EQ(read(m_root.filePath(QStringLiteral("target.txt"))), "kept");
}

TEST_F(MoveItemIntoFolderTest, NeverOverwritesANameTakenDuringTheMove) {
    ASSERT_TRUE(makeFile(m_root.filePath(QStringLiteral("notes.txt")), "mine"));
    // The hook fills whatever destination it is given, so a retry under the next number finds its
    // name taken as well. The expected refusal therefore also shows that the retries come to an
    // end.
    setBeforePinnedFolderMoveForTesting([](const QString& destination) { makeFile(destination, "theirs"); });
    EXPECT_FALSE(moveItemIntoFolder(at(QStringLiteral("notes.txt")), folder()));
    EXPECT_EQ(read(m_root.filePath(QStringLiteral("pinned/notes.txt"))), "theirs");
    EXPECT_EQ(read(m_root.filePath(QStringLiteral("notes.txt"))), "mine");
}

TEST_F(MoveItemIntoFolderTest, ANameTakenDuringTheMoveGivesWayToTheNextFreeOne) {
    ASSERT_TRUE(makeFile(m_root.filePath(QStringLiteral("notes.txt")), "mine"));
    bool taken = false;
    setBeforePinnedFolderMoveForTesting([&](const QString& destination) {
        // std::exchange returns the old value: false on the first call, which creates the rival
        // file, and true afterwards. Only "notes.txt" is taken, so the second attempt can succeed
        // as "notes 2.txt".
        if (!std::exchange(taken, true)) makeFile(destination, "theirs");
    });
    const std::optional<QUrl> moved = moveItemIntoFolder(at(QStringLiteral("notes.txt")), folder());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->fileName(), QStringLiteral("notes 2.txt"));
    EXPECT_EQ(read(m_root.filePath(QStringLiteral("pinned/notes 2.txt"))), "mine");
    EXPECT_EQ(read(m_root.filePath(QStringLiteral("pinned/notes.txt"))), "theirs");
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("notes.txt"))));
}

TEST(DraggedTrayItems, TakesTheSelectionOnlyWhenTheDraggedEntryIsInIt) {
    FileTrayState state;
    QList<FileItem> items;
    for (int i = 0; i < 4; ++i)
        items.append(FileItem{QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/f%1").arg(i))});
    state.storage().setStoredFiles(items);
    EXPECT_TRUE(draggedTrayItems(state).isEmpty());

    // The selection is written as 3, 0, 1, but the result is expected as 0, 1, 3: the stored order
    // decides, not the order of selecting.
    state.setSelectedFileIds({items[3].id, items[0].id, items[1].id});
    state.setDraggingFromTrayId(items[1].id);
    EXPECT_EQ(draggedTrayItems(state), (QList<FileItem>{items[0], items[1], items[3]}));
    // Entry 2 is outside the selection of 0, 1 and 3, so it is dragged alone and the selection is
    // ignored.
    state.setDraggingFromTrayId(items[2].id);
    EXPECT_EQ(draggedTrayItems(state), QList<FileItem>{items[2]});
    // A selection of one is no group.
    state.setSelectedFileIds({items[1].id});
    state.setDraggingFromTrayId(items[1].id);
    EXPECT_EQ(draggedTrayItems(state), QList<FileItem>{items[1]});
    // An id that matches no stored entry gives an empty list, even though a selection is still
    // set.
    state.setDraggingFromTrayId(QUuid::createUuid());
    EXPECT_TRUE(draggedTrayItems(state).isEmpty());
}

// A provider that answers from a thread of its own, or never.
DroppedItemProvider threadedProvider(QVariant item, std::chrono::milliseconds delay, bool answers = true) {
    DroppedItemProvider provider;
    provider.hasFileURL = true;
    // The item, delay and callback are captured by value because the detached thread may still be
    // running when this call, and even the provider, is gone.
    provider.load = [item, delay, answers](DroppedItemProvider::Type, std::function<void(QVariant)> answer) {
        if (!answers) return;
        std::thread([item, delay, answer] {
            std::this_thread::sleep_for(delay);
            answer(item);
        }).detach();
    };
    return provider;
}

// Records what a load reports. The callback holds a pointer to this object, so the object must
// stay in place until the load has completed. `onMainThread` stays false once a single call came
// from another thread.
struct Completions {
    int count = 0;
    QList<QUrl> urls;
    bool onMainThread = true;
    std::function<void(QList<QUrl>)> callback() {
        return [this](QList<QUrl> loaded) {
            ++count;
            urls = std::move(loaded);
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        };
    }
};

TEST(LoadDroppedURLs, CompletesOnceOnTheMainThreadWithEveryAnswer) {
    Completions done;
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/tmp/a")), b = QUrl::fromLocalFile(QStringLiteral("/tmp/b"));
    // Three kinds of answer: a QUrl, a URL as UTF-8 bytes, and a number, which yields no URL but
    // still counts as an answer. The first is delayed longest, so arrival order may differ from
    // provider order, and the result is compared as a set.
    loadDroppedURLs({threadedProvider(QVariant::fromValue(a), 5ms), threadedProvider(b.toString().toUtf8(), 1ms),
                     threadedProvider(QVariant(42), 1ms)},
                    false, done.callback());
    EXPECT_EQ(done.count, 0) << "never before the caller returns";
    ASSERT_TRUE(test::waitUntil([&] { return done.count > 0; }));
    EXPECT_TRUE(done.onMainThread);
    EXPECT_EQ(QSet<QUrl>(done.urls.begin(), done.urls.end()), (QSet<QUrl>{a, b}));
}

TEST(LoadDroppedURLs, GoesOnAfterTheLimitWithWhatArrivedAndDropsLaterAnswers) {
    Completions done;
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/tmp/a")), late = QUrl::fromLocalFile(QStringLiteral("/tmp/l"));
    std::function<void(QVariant)> lateAnswer;
    DroppedItemProvider held;
    held.hasFileURL = true;
    // Keeps the answer function instead of calling it, so that the test itself can answer once the
    // limit has passed.
    held.load = [&](DroppedItemProvider::Type, std::function<void(QVariant)> answer) { lateAnswer = answer; };
    loadDroppedURLs({threadedProvider(QVariant::fromValue(a), 0ms), held}, false, done.callback(), 50ms);
    ASSERT_TRUE(test::waitUntil([&] { return done.count > 0; }));
    EXPECT_EQ(done.urls, QList<QUrl>{a});
    // The last answer empties the group after the limit: nothing more is called.
    std::atomic<bool> answered = false;
    // Joining at once makes sure the late answer has been given before the events below are
    // processed. Two rounds also catch a queued call that posts another one.
    std::thread([&] {
        lateAnswer(QVariant::fromValue(late));
        answered = true;
    }).join();
    ASSERT_TRUE(answered);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(done.urls, QList<QUrl>{a});
}

TEST(LoadDroppedURLs, TakesWebAddressesOnlyWhenAsked) {
    QMimeData data;
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a")), web(QStringLiteral("https://example.org/x"));
    // A file of another machine is neither a file here nor a web address.
    data.setUrls({web, QUrl(QStringLiteral("file://elsewhere.example/tmp/b")), file});
    // Without web addresses only the local file remains. With them the result is web, then file,
    // in the order of the drag, and the URL naming another host is left out both times.
    for (const bool web_ : {false, true}) {
        Completions done;
        loadDroppedURLs(droppedItemProviders(data), web_, done.callback());
        ASSERT_TRUE(test::waitUntil([&] { return done.count > 0; }));
        EXPECT_EQ(done.urls, web_ ? (QList<QUrl>{web, file}) : QList<QUrl>{file});
    }
    Completions none;
    // With no provider there is no answer to wait for, yet the completion must still come, with an
    // empty list.
    loadDroppedURLs({}, true, none.callback());
    ASSERT_TRUE(test::waitUntil([&] { return none.count > 0; }));
    EXPECT_TRUE(none.urls.isEmpty());
}

TEST(DroppedURLsOrFallback, FallsBackOnlyWhenNothingLoadedAndKeepsSchemedURLs) {
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a")), bare(QStringLiteral("no-scheme"));
    QList<QUrl> got;
    droppedURLsOrFallback({file}, {QUrl(QStringLiteral("https://example.org"))}, [&](QList<QUrl> u) { got = u; });
    EXPECT_EQ(got, QList<QUrl>{file});
    // The fallback is used because nothing loaded, and it is filtered: "no-scheme" goes and the
    // file URL stays. `got` is read right after the call, so the callback has to run before the
    // function returns.
    droppedURLsOrFallback({}, {bare, file}, [&](QList<QUrl> u) { got = u; });
    EXPECT_EQ(got, QList<QUrl>{file});
}

} // namespace
