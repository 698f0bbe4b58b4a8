/*
 * Tests how a folder's contents become a sorted list, first with real files in a temporary folder,
 * then with entries and dock items built by hand. The fixture writes its files afresh for every
 * test, and listings, URLs and dock items are read from them through one file system object. A
 * parameterised table covers the pure sort, where descending stands for the usual forward order
 * and ascending for its exact reverse. The last two tests cover the sort a folder gets from its
 * settings and the task that runs a listing and hands its result to the main thread.
 */
#include "panels/folder/FolderListing.h"

#include "platform/DesktopEntries.h"
#include "platform/GioFileSystem.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace quayline {
namespace {

using Order = FolderSortOrder;
using Direction = FolderSortDirection;

// A folder of real files with set sizes and dates, beside hidden entries and links that a listing must skip.
class FolderFixture : public ::testing::Test {
protected:
    // Six entries are visible to a listing, dated 0, 50, 100, 200, 300 and 400 seconds past the
    // base, so a sort by date has no ties. Several tests expect exactly these six, so an entry
    // added here changes them too.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        write(QStringLiteral("apple.txt"), 30, 300);
        write(QStringLiteral("Banana.txt"), 10, 100);
        write(QStringLiteral("file2.png"), 10, 200);
        write(QStringLiteral("file10"), 0, 400);
        write(QStringLiteral(".dotted"), 5, 500);
        write(QStringLiteral("listedHidden.txt"), 5, 500);
        // GIO hides the names listed in a folder's .hidden file, one to a line, so
        // listedHidden.txt is skipped although its name has no leading dot. The size of 0 has no
        // effect because content is given.
        write(QStringLiteral(".hidden"), 0, 0, "listedHidden.txt\n");
        ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("Sub")));
        write(QStringLiteral("Sub/inner.txt"), 1, 100);
        // Set after inner.txt is written, because creating a file in Sub moves Sub's own modified
        // time to now. The first element is the access time and the second the modified time; at
        // the bare base, Sub is the oldest entry.
        const timespec subTime[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path() + QStringLiteral("/Sub")).constData(), subTime, 0), 0);
        write(QStringLiteral("viewer.desktop"), 0, 50, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true\n");
        ASSERT_EQ(::symlink(QFile::encodeName(path() + QStringLiteral("/Sub")).constData(),
                            QFile::encodeName(path() + QStringLiteral("/linkToSub")).constData()),
                  0);
        // The relative target is resolved from the link's own folder, so this link points to the
        // fixture's apple.txt.
        ASSERT_EQ(::symlink("apple.txt", QFile::encodeName(path() + QStringLiteral("/linkToApple")).constData()), 0);
    }

    QString path() const { return m_dir.path(); }
    QUrl url() const { return QUrl::fromLocalFile(path()); }

    // Writes the content if there is any, otherwise `size` bytes. The seconds count from the base
    // of 1'700'000'000, not from 1970: 300 gives 1'700'000'300. A file that exists is overwritten,
    // which the size test relies on to grow file2.png.
    void write(const QString& name, int size, qint64 secondsSinceEpoch, const QByteArray& content = {}) {
        QFile file(path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.isEmpty() ? QByteArray(size, 'x') : content);
        file.close();
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000 + secondsSinceEpoch);
        // Closing first flushes the data; a write after the date is set would move it again.
        // setFileTime needs an open file, and ReadWrite opens it without emptying it, as WriteOnly
        // would.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    static QStringList names(const std::vector<FolderContentEntry>& entries) {
        QStringList out;
        for (const auto& e : entries)
            out << e.name;
        return out;
    }

    platform::GioFileSystem m_fs;
    // Removed with its contents when the fixture is destroyed, so a test may change its files
    // without affecting the next one.
    QTemporaryDir m_dir;
};

TEST_F(FolderFixture, lists_files_folders_and_apps_but_never_hidden_entries_or_links) {
    const auto entries = FolderListing::entries(m_fs, url());
    QStringList listed = names(entries);
    // Sorted here so that the check does not depend on the listing's order. This sort goes by
    // character code: capitals come first, and file10 precedes file2.png because '1' is below '2'.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Banana.txt", "Sub", "apple.txt", "file10", "file2.png", "viewer.desktop"}));
    const auto sub = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "Sub"; });
    ASSERT_NE(sub, entries.end());
    EXPECT_TRUE(sub->isDirectory);
    EXPECT_EQ(sub->url, QUrl::fromLocalFile(path() + QStringLiteral("/Sub")));
    const auto apple =
        std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "apple.txt"; });
    EXPECT_FALSE(apple->isDirectory);
    EXPECT_EQ(apple->size, 30);
    EXPECT_EQ(apple->modifiedDate, QDateTime::fromSecsSinceEpoch(1'700'000'300));
    EXPECT_FALSE(apple->kind.isEmpty()) << "the type is worded from the name";
}

TEST_F(FolderFixture, an_empty_folder_a_missing_path_and_a_plain_file_list_nothing) {
    ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("Empty")));
    // An empty folder, a missing path and a path that is no folder all give an empty result, so
    // the result alone does not tell a caller which it was.
    for (const QString& p : {path() + QStringLiteral("/Empty"), path() + QStringLiteral("/missing"),
                             path() + QStringLiteral("/apple.txt")}) {
        EXPECT_TRUE(FolderListing::entries(m_fs, QUrl::fromLocalFile(p)).empty()) << p.toStdString();
        EXPECT_TRUE(
            FolderListing::sortedURLs(m_fs, QUrl::fromLocalFile(p), Order::name, Direction::descending).empty());
    }
    // A URL that names no local file is also answered with an empty list.
    EXPECT_TRUE(FolderListing::entries(m_fs, QUrl(QStringLiteral("https://example.invalid/"))).empty());
}

TEST_F(FolderFixture, a_folders_dock_items_are_apps_folders_and_files_in_its_sort) {
    const platform::DesktopEntries desktopEntries(QStringList{});
    const auto items = FolderListing::dockItems(m_fs, desktopEntries, url(), Order::name, Direction::descending);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, DockItem::Kind::file); // apple.txt
    EXPECT_EQ(items[0].path, path() + QStringLiteral("/apple.txt"));
    const auto sub = std::find_if(items.begin(), items.end(), [](const DockItem& i) { return i.name == "Sub"; });
    ASSERT_NE(sub, items.end());
    EXPECT_EQ(sub->kind, DockItem::Kind::folder);
    // The one app is viewer.desktop: a desktop entry in the folder becomes an app item, not a file
    // item.
    EXPECT_EQ(
        std::count_if(items.begin(), items.end(), [](const DockItem& i) { return i.kind == DockItem::Kind::app; }), 1);
}

TEST_F(FolderFixture, urls_follow_the_folders_order_and_direction) {
    const auto newest = FolderListing::sortedURLs(m_fs, url(), Order::dateModified, Direction::descending);
    ASSERT_EQ(newest.size(), 6u);
    EXPECT_EQ(newest.front().fileName(), "file10");
    const auto oldest = FolderListing::sortedURLs(m_fs, url(), Order::dateModified, Direction::ascending);
    // Read backwards, one list is the other. Newest first it runs file10 (400), apple.txt (300),
    // file2.png (200), Banana.txt (100), viewer.desktop (50), Sub (0).
    EXPECT_TRUE(std::equal(newest.rbegin(), newest.rend(), oldest.begin()));
}

// Entries built by hand: a sort reads nothing of the file system.
FolderContentEntry entry(const QString& name, qint64 size = 0, std::optional<qint64> seconds = std::nullopt,
                         const QString& kind = {}) {
    FolderContentEntry e;
    e.url = QUrl::fromLocalFile(QStringLiteral("/f/") + name);
    e.name = name;
    e.size = size;
    // Without seconds the date stays unset, which differs from passing 0: that would be a real
    // date in 1970.
    if (seconds) e.modifiedDate = QDateTime::fromSecsSinceEpoch(*seconds);
    e.kind = kind;
    return e;
}

struct SortCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    Order order;
    Direction direction;
    std::vector<FolderContentEntry> input;
    QStringList expected;
};

class SortEntries : public ::testing::TestWithParam<SortCase> {};

// What descending means depends on the key: A to Z for name and kind, largest first for size,
// newest first for date. Ties keep the listing order there, and ascending turns the whole result
// round, ties included.
TEST_P(SortEntries, sorts_by_one_key_keeping_ties_in_listing_order) {
    const SortCase& c = GetParam();
    QStringList sorted;
    for (const auto& e : FolderListing::sortEntries(c.input, c.order, c.direction))
        sorted << e.name;
    EXPECT_EQ(sorted, c.expected);
}

// Tells natural order from order by character code, which would put Banana before apple and file10
// before file2.
const std::vector<FolderContentEntry> mixedNames{entry("file10"), entry("Banana"), entry("apple"), entry("file2")};
// tieA and tieB share size 10 with another entry between them: descending gives tieA, tieB and
// ascending tieB, tieA.
const std::vector<FolderContentEntry> sizes{entry("folder", 0), entry("small", 5), entry("tieA", 10), entry("big", 99),
                                            entry("tieB", 10)};
// An empty kind sorts before any text, so "none" leads when descending, whereas a size of 0 comes
// last in that direction.
const std::vector<FolderContentEntry> kinds{entry("t", 0, {}, "Text"), entry("none"), entry("i", 0, {}, "Image"),
                                            entry("t2", 0, {}, "text")};
// The undated entry is listed first, so its last place when descending comes from the sort and not
// from where it started.
const std::vector<FolderContentEntry> dates{entry("undated"), entry("old", 0, 100), entry("new", 0, 300),
                                            entry("mid", 0, 200)};

// The rows with Direction::none expect the input untouched whatever the key, so there the order
// has no effect.
INSTANTIATE_TEST_SUITE_P(
    FolderListing, SortEntries,
    ::testing::Values(
        SortCase{
            "NameNaturalOrder", Order::name, Direction::descending, mixedNames, {"apple", "Banana", "file2", "file10"}},
        SortCase{"NameReversed", Order::name, Direction::ascending, mixedNames, {"file10", "file2", "Banana", "apple"}},
        SortCase{"SizeLargestFirstZeroLast",
                 Order::size,
                 Direction::descending,
                 sizes,
                 {"big", "tieA", "tieB", "small", "folder"}},
        SortCase{"SizeReversedTiesReversed",
                 Order::size,
                 Direction::ascending,
                 sizes,
                 {"folder", "small", "tieB", "tieA", "big"}},
        SortCase{"KindEmptyFirstCaseBlind", Order::kind, Direction::descending, kinds, {"none", "i", "t", "t2"}},
        SortCase{
            "DateUndatedIsOldest", Order::dateModified, Direction::descending, dates, {"new", "mid", "old", "undated"}},
        SortCase{"DateReversed", Order::dateModified, Direction::ascending, dates, {"undated", "old", "mid", "new"}},
        SortCase{
            "NoneKeepsListingByName", Order::name, Direction::none, mixedNames, {"file10", "Banana", "apple", "file2"}},
        SortCase{
            "NoneKeepsListingBySize", Order::size, Direction::none, sizes, {"folder", "small", "tieA", "big", "tieB"}},
        SortCase{
            "NoneKeepsListingByDate", Order::dateModified, Direction::none, dates, {"undated", "old", "new", "mid"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unnamed items get a visible placeholder, so that an expected list shows where a separator ended
// up.
QStringList itemNames(const std::vector<DockItem>& items) {
    QStringList out;
    for (const auto& i : items)
        out << (i.displayName().isEmpty() ? QStringLiteral("<unnamed>") : i.displayName());
    return out;
}

TEST_F(FolderFixture, dock_items_by_date_keep_or_reverse_the_given_order) {
    const std::vector<DockItem> given{DockItem::file(QStringLiteral("/x/b"), QStringLiteral("b")),
                                      DockItem::app(QStringLiteral("a.b"), QStringLiteral("a")),
                                      DockItem::file(QStringLiteral("/x/c"), QStringLiteral("c"))};
    // Unlike sortedURLs, a date sort of dock items looks up no dates: the given order counts as
    // newest first. The names b, a, c are out of order on purpose, so a sort by name would show.
    EXPECT_EQ(itemNames(FolderListing::sortedDockItems(m_fs, given, Order::dateModified, Direction::descending)),
              QStringList({"b", "a", "c"}));
    EXPECT_EQ(itemNames(FolderListing::sortedDockItems(m_fs, given, Order::dateModified, Direction::ascending)),
              QStringList({"c", "a", "b"}));
    EXPECT_EQ(itemNames(FolderListing::sortedDockItems(m_fs, given, Order::size, Direction::none)),
              QStringList({"b", "a", "c"}));
}

TEST_F(FolderFixture, dock_items_by_name_put_unnamed_items_first) {
    const std::vector<DockItem> given{DockItem::file(QStringLiteral("/x/file10"), QStringLiteral("file10")),
                                      DockItem::separator(QStringLiteral("s")),
                                      DockItem::folder(QStringLiteral("/x/Apple"), QStringLiteral("Apple")),
                                      DockItem::file(QStringLiteral("/x/file2"), QStringLiteral("file2"))};
    // The separator's "s" is not its display name. That name is empty and compares lowest, so the
    // separator moves from second place to first.
    EXPECT_EQ(itemNames(FolderListing::sortedDockItems(m_fs, given, Order::name, Direction::descending)),
              QStringList({"<unnamed>", "Apple", "file2", "file10"}));
}

TEST_F(FolderFixture, dock_items_by_size_and_kind_read_each_file_afresh) {
    const auto at = [this](const char* name) { return path() + QLatin1Char('/') + QLatin1String(name); };
    const std::vector<DockItem> given{
        DockItem::file(at("Banana.txt"), QStringLiteral("Banana.txt")),
        DockItem::app(QStringLiteral("x.y"), QStringLiteral("app")),
        DockItem::file(at("apple.txt"), QStringLiteral("apple.txt")),
        DockItem::file(at("gone"), QStringLiteral("gone")),
        DockItem::file(at("file2.png"), QStringLiteral("file2.png")),
    };
    // apple.txt has 30 bytes, while Banana.txt and file2.png tie at 10 and keep their given order.
    // The app and the missing file have no size to read and rank last, also in their given order.
    EXPECT_EQ(itemNames(FolderListing::sortedDockItems(m_fs, given, Order::size, Direction::descending)),
              QStringList({"apple.txt", "Banana.txt", "file2.png", "app", "gone"}));
    // Sizes change on disk: the next sort sees them.
    write(QStringLiteral("file2.png"), 50, 0);
    // At 50 bytes file2.png now passes apple.txt's 30, so a size kept from the first sort would
    // fail here.
    EXPECT_EQ(itemNames(FolderListing::sortedDockItems(m_fs, given, Order::size, Direction::descending)).front(),
              "file2.png");
    // Just the first two places are checked, since the order of the others depends on how their
    // kinds are worded.
    const auto byKind = itemNames(FolderListing::sortedDockItems(m_fs, given, Order::kind, Direction::descending));
    // The app and the missing file have no kind: first, in their given order.
    EXPECT_EQ(byKind.mid(0, 2), QStringList({"app", "gone"}));
    EXPECT_TRUE(FolderListing::sortReadsFileSystem(Order::kind, Direction::descending));
    // With no direction nothing is compared, so even a sort by kind has no need of the files. A
    // sort by name uses what the items already hold.
    EXPECT_FALSE(FolderListing::sortReadsFileSystem(Order::kind, Direction::none));
    EXPECT_FALSE(FolderListing::sortReadsFileSystem(Order::name, Direction::ascending));
}

TEST(FolderSort, a_folder_sort_follows_its_own_settings) {
    // Must come before the settings are read or written, and the writes below build on one another
    // within it.
    test::TemporarySettingsStore store;
    const QString music = QStringLiteral("/home/me/Music");
    EXPECT_EQ(FolderSort::forFolder(music), (FolderSort{Order::dateModified, Direction::descending}));
    SettingsStore::write(SettingsKeys::folderSortOrders(), {{music, Order::size}});
    SettingsStore::write(SettingsKeys::folderSortReversed(), {{music, true}});
    EXPECT_EQ(FolderSort::forFolder(music), (FolderSort{Order::size, Direction::ascending}));
    SettingsStore::write(SettingsKeys::folderSortDisabled(), {{music, true}});
    // Disabled wins over reversed, which is still true here, but the chosen order of size is kept.
    EXPECT_EQ(FolderSort::forFolder(music), (FolderSort{Order::size, Direction::none}));
    // No folder at all and a folder without settings of its own both get the default, untouched by
    // what was stored for the music folder.
    EXPECT_EQ(FolderSort::forFolder(std::nullopt), (FolderSort{Order::dateModified, Direction::descending}));
    EXPECT_EQ(FolderSort::forFolder(QStringLiteral("/other")),
              (FolderSort{Order::dateModified, Direction::descending}));
    EXPECT_EQ(folderSortDirectionTooltip(Direction::none), "No sorting");
}

TEST_F(FolderFixture, a_listing_task_applies_its_result_on_the_main_thread_unless_cancelled) {
    QObject receiver;
    std::optional<std::size_t> applied;
    // The work borrows the file system by pointer and copies the URL, so m_fs must outlive the
    // work. Waiting for the result below ensures that.
    auto task = FolderListingTask<std::vector<DockItem>>::start(
        &receiver,
        [fs = &m_fs, u = url()] {
            return FolderListing::dockItems(*fs, platform::DesktopEntries(QStringList{}), u, Order::name,
                                            Direction::descending);
        },
        [&](std::vector<DockItem> items) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            applied = items.size();
        });
    ASSERT_TRUE(test::waitUntil([&] { return applied.has_value(); }));
    EXPECT_EQ(*applied, 6u);

    // Atomic because the work sets it off the main thread while this thread polls it. The flag
    // below is set by the apply step, which belongs to the main thread, so a plain bool will do.
    std::atomic<bool> finished = false;
    bool cancelledApplied = false;
    auto cancelled = FolderListingTask<int>::start(
        &receiver,
        [&] {
            finished = true;
            return 1;
        },
        [&](int) { cancelledApplied = true; });
    // No events are handled between start and cancel, so the result cannot have been applied
    // before this call.
    cancelled.cancel();
    // Cancelling holds back the result, not the work, which is still expected to run. The wait
    // also keeps `finished` alive until the work has written to it.
    ASSERT_TRUE(test::waitUntil([&] { return finished.load(); }));
    // Runs what is already queued for this thread, so that a result posted by then would show in
    // the flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelledApplied);
}

} // namespace
} // namespace quayline
