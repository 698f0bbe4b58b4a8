// The recent files as the desktop's recently-used.xbel lists them: the seven-day window, the filters, the order and
// the limit, and a model that reads on the pool, keeps its list across a restart and follows the file.

#include "widgets/files/RecentFilesModel.h"

#include "RecentBookmarksFixture.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Tests fill `bookmarks`, call writeList(), then either parse and filter directly through read()
// or run a whole model on the simulated desktop. The files that entries point to live in `files`,
// apart from the list itself.
class RecentFilesModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any model is started, because the tests drive the model's work themselves
        // with settle() and advance().
        desktop.scheduler().takeControl();
        // Taken once, so that entry dates and the filter in read() share one reference to the
        // second. Asking the clock again in read() could push an entry exactly on the cut-off out
        // of the window.
        now = desktop.platform().clock().wallNow();
    }
    // The relative path may name folders, which are created first. The file stays empty, as only
    // its existence, kind and path matter here, and it closes when the method returns.
    QString makeFile(const QString& relative) {
        const QString path = files.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList names(const std::vector<RecentFileItem>& items) const {
        QStringList out;
        for (const RecentFileItem& item : items)
            out << item.name;
        return out;
    }
    // Goes round the model: parses the list, then applies the window, filters, order and limit
    // with the fixed `now`. A list that fails to parse fails the expectation but yields no items,
    // so the optional is not dereferenced while empty.
    std::vector<RecentFileItem> read(int limit = 20) const {
        const std::optional<std::vector<platform::RecentlyUsedBookmark>> bookmarks =
            platform::readRecentlyUsedBookmarks(xbel());
        EXPECT_TRUE(bookmarks.has_value());
        return bookmarks ? RecentFilesModel::recentItems(*bookmarks, now, limit, desktop.platform().fileSystem())
                         : std::vector<RecentFileItem>{};
    }
    QString xbel() const { return desktop.fileLocations().recentlyUsedBookmarksFile(); }
    bool writeList() {
        // The fixture's write() creates no folders, so the list's own folder has to exist first.
        QDir().mkpath(QFileInfo(xbel()).absolutePath());
        return bookmarks.write(xbel());
    }

    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    QDateTime now;
    test::RecentBookmarksFixture bookmarks;
};

TEST_F(RecentFilesModelTest, lists_the_last_seven_days_newest_first_and_the_cut_off_itself) {
    // One second past the window is dropped while the next entry, exactly on it, is kept: the
    // boundary is inclusive. The entries are not added in the expected order, so the result also
    // depends on the sorting.
    bookmarks.addFile(makeFile("older.txt"), now.addSecs(-RecentFilesModel::windowSeconds - 1));
    bookmarks.addFile(makeFile("edge.txt"), now.addSecs(-RecentFilesModel::windowSeconds));
    bookmarks.addFile(makeFile("new.txt"), now.addSecs(-60));
    bookmarks.addFile(makeFile("middle.txt"), now.addSecs(-86400));
    // Changed long ago but opened just now: the later of the two counts.
    bookmarks.add({QString::fromUtf8(QUrl::fromLocalFile(makeFile("visited.txt")).toEncoded()),
                   QStringLiteral("text/plain"), now.addDays(-30), now.addSecs(-30)});
    ASSERT_TRUE(writeList());
    EXPECT_EQ(names(read()), (QStringList{"visited.txt", "new.txt", "middle.txt", "edge.txt"}));
}

TEST_F(RecentFilesModelTest, leaves_out_folders_entries_hidden_missing_and_distant_files) {
    // All entries share this date, so the two that survive tie. They are expected in the order of
    // the list, where sorting by name would put "also kept.txt" first.
    const QDateTime used = now.addSecs(-120);
    bookmarks.addFile(makeFile("kept.txt"), used);
    bookmarks.addFile(makeFile("Library/also kept.txt"), used); // no Library rule here
    bookmarks.addFile(files.path(), used, QStringLiteral("inode/directory"));
    bookmarks.addFile(makeFile("app.desktop"), used, QStringLiteral("application/x-desktop"));
    bookmarks.addFile(makeFile(".hidden.txt"), used);
    // The file's own name has no leading dot; a hidden folder above it is enough to leave it out.
    bookmarks.addFile(makeFile(".config/inside.txt"), used);
    bookmarks.addFile(files.path() + QStringLiteral("/gone.txt"), used);
    bookmarks.add({QStringLiteral("https://example.org/page.html"), QStringLiteral("text/html"), used, used});
    // The scheme is file, but the host is another machine. The path must not be looked up locally,
    // where such a file may well exist.
    bookmarks.add({QStringLiteral("file://otherhost/etc/passwd"), QStringLiteral("text/plain"), used, used});
    // A folder filed under a file's type is still no regular file.
    QDir().mkpath(files.path() + QStringLiteral("/folder.txt"));
    bookmarks.addFile(files.path() + QStringLiteral("/folder.txt"), used);
    ASSERT_TRUE(writeList());
    EXPECT_EQ(names(read()), (QStringList{"kept.txt", "also kept.txt"}));
}

TEST_F(RecentFilesModelTest, the_limit_counts_only_files_that_are_listed) {
    // More missing files than the reading first makes room for.
    for (int i = 0; i < 100; ++i)
        bookmarks.addFile(files.path() + QStringLiteral("/missing%1.txt").arg(i), now.addSecs(-10 - i));
    // The missing files are 10 to 109 seconds old and these are 100 to 104, so ninety missing
    // entries are newer than f0. Cutting the list to the limit before checking existence would
    // return nothing for 3 and nothing for 20.
    for (int i = 0; i < 5; ++i)
        bookmarks.addFile(makeFile(QStringLiteral("f%1.txt").arg(i)), now.addSecs(-100 - i));
    ASSERT_TRUE(writeList());
    EXPECT_EQ(names(read(3)), (QStringList{"f0.txt", "f1.txt", "f2.txt"}));
    EXPECT_EQ(read(20).size(), 5u);
}

TEST_F(RecentFilesModelTest, a_list_that_is_no_regular_file_or_no_list_reads_as_nothing) {
    QDir().mkpath(QFileInfo(xbel()).absolutePath());
    // An ordinary blocking open of a FIFO waits for a writer, and none comes here, so a reader
    // that opened it that way would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(xbel()).constData(), 0600), 0);
    EXPECT_FALSE(platform::readRecentlyUsedBookmarks(xbel()).has_value()) << "a FIFO is never opened for reading";
    // The FIFO has to go before the damaged list is written, or the open below would reach the
    // FIFO instead of creating a regular file.
    QFile::remove(xbel());
    QFile damaged(xbel());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<xbel><bookmark href=");
    damaged.close();
    EXPECT_FALSE(platform::readRecentlyUsedBookmarks(xbel()).has_value());

    // The same damaged list through the model: a reading that fails still ends the loading state
    // and leaves an empty list.
    RecentFilesModel model(&desktop.platform());
    model.start();
    desktop.settle();
    EXPECT_EQ(model.status(), RecentFilesModel::Status::ready);
    EXPECT_TRUE(model.items().empty());
}

TEST_F(RecentFilesModelTest, reads_off_the_main_thread_keeps_its_list_when_restarted_and_notifies_only_changes) {
    bookmarks.addFile(makeFile("a.txt"), now.addSecs(-100));
    bookmarks.addFile(makeFile("b.txt"), now.addSecs(-200));
    ASSERT_TRUE(writeList());
    RecentFilesModel model(&desktop.platform());
    // Connected before start(), so the first reading's signal is counted as well.
    QSignalSpy itemsChanged(&model, &RecentFilesModel::itemsChanged);
    model.setLimit(3);
    model.start();
    EXPECT_EQ(model.status(), RecentFilesModel::Status::loading) << "the reading is on the pool";
    desktop.settle();
    EXPECT_EQ(model.status(), RecentFilesModel::Status::ready);
    EXPECT_EQ(names(model.items()), (QStringList{"a.txt", "b.txt"}));
    EXPECT_FALSE(model.items().front().icon.isNull());
    EXPECT_EQ(itemsChanged.count(), 1);

    // No settle() between this restart and the next check, so the names seen there can only come
    // from the list kept through stop().
    model.stop();
    model.start();
    EXPECT_EQ(names(model.items()), (QStringList{"a.txt", "b.txt"})) << "the last list shows until the new reading";
    desktop.settle();
    EXPECT_EQ(itemsChanged.count(), 1) << "the same files with the same dates change nothing";
}

TEST_F(RecentFilesModelTest, follows_a_list_renamed_into_place_one_second_later) {
    bookmarks.addFile(makeFile("a.txt"), now.addSecs(-100));
    ASSERT_TRUE(writeList());
    RecentFilesModel model(&desktop.platform());
    model.start();
    desktop.settle();
    // The first reading is finished and checked before the list changes, so the signal awaited
    // below belongs to the second one.
    ASSERT_EQ(names(model.items()), QStringList{"a.txt"});

    bookmarks.addFile(makeFile("b.txt"), now.addSecs(-10));
    ASSERT_TRUE(writeList());
    // The kernel's event reaches the main thread in real time; the re-reading waits a virtual second.
    QSignalSpy itemsChanged(&model, &RecentFilesModel::itemsChanged);
    // Two clocks are involved, so it polls: each try moves virtual time by 100 ms, while the
    // repeated tries give the kernel's event real time to arrive. A single advance of one second
    // could run out before the event had started the delay.
    EXPECT_TRUE(test::waitUntil([&] {
        desktop.advance(100ms);
        return itemsChanged.count() > 0;
    }));
    EXPECT_EQ(names(model.items()), (QStringList{"b.txt", "a.txt"}));

    model.stop();
    bookmarks.addFile(makeFile("c.txt"), now.addSecs(-5));
    ASSERT_TRUE(writeList());
    // Twice the one-second delay, so a re-reading still pending after stop() would have had time
    // to run.
    desktop.advance(2s);
    EXPECT_EQ(names(model.items()), (QStringList{"b.txt", "a.txt"})) << "a stopped model reads nothing";
}

TEST(RecentFilesModelWithoutPlatform, is_ready_and_empty) {
    // With no platform there is nothing to read from, so start() reaches ready at once, without a
    // loading phase or a scheduler to settle.
    RecentFilesModel model(nullptr);
    model.start();
    EXPECT_EQ(model.status(), RecentFilesModel::Status::ready);
    EXPECT_TRUE(model.items().empty());
}

} // namespace
} // namespace quayline
