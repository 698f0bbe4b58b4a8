/*
 * Runs pinned folder listings against real temporary directories while the debounce timer follows
 * the simulated desktop's virtual clock. The store creates scanners when folders are prewarmed and
 * finds them again by a key made of the folder, its sort settings and a file limit; each scanner
 * lists its folder, watches it and lists again after changes. Two kinds of waiting therefore meet:
 * file events and listings arrive in real time and are polled for, whereas a delayed rescan starts
 * when a test advances the clock. Sort settings have to be written before the key is made, or the
 * lookup asks for a different listing.
 */
#include "panels/shelf/FileTrayPinnedFolderContentStore.h"

#include "dock/cells/FileTrayState.h"
#include "model/ShelfKeys.h"
#include "panels/folder/FolderListing.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include "platform/GioFileSystem.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

// Creates the file if it is missing, rewrites it if contents are given, and otherwise changes just
// its time stamps, which is what lets it work on folders too. Hour 3 is 10,800 seconds after hour
// 0, so files stamped with different hours have a clear order by date. A failed assertion leaves
// this helper, not the calling test.
void touch(const QString& path, int hour, const QByteArray& contents = {}) {
    if (!QFileInfo::exists(path) || !contents.isEmpty()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    const timespec stamp{1'700'000'000 + hour * 3600, 0};
    const timespec times[2] = {stamp, stamp};
    // Without following links, the stamp lands on the link itself and leaves the date of its
    // target alone.
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QStringList names(const QList<FileItem>& files) {
    QStringList out;
    for (const FileItem& file : files)
        out << QFileInfo(file.originalURL.toLocalFile()).fileName();
    return out;
}

// Initialised by position: id, path, no bookmark data, the folder's own name as display name, and
// no slot limit.
FileTrayPinnedFolder pinned(const QString& id, const QString& path) {
    return {id, path, std::nullopt, QFileInfo(path).fileName(), std::nullopt};
}

class PinnedFolderContentTest : public ::testing::Test {
protected:
    // The hook is static and one test's hook captures this fixture. The destructor body runs
    // before the members are destroyed, so the hook is gone before the store it uses.
    ~PinnedFolderContentTest() override { FileTrayState::setCreationHook({}); }

    QString makeFolder(const QString& name) {
        const QString path = root.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Waits for the listing in flight, moving virtual time on to a rescan that waits.
    bool settled(const FileTrayFolderScanner& scanner) {
        // A scanner is at rest when no listing runs, none is waiting for its delay and none is
        // owed. Each poll checks all three, because finishing one listing can bring on the next.
        return test::waitUntil([&] {
            // Time moves on just while no listing runs; a delay that ended during one would be
            // turned into yet another listing.
            if (scanner.isRescanPending() && !scanner.isScanning()) desktop.advance(FileTrayFolderScanner::rescanDelay);
            return !scanner.isScanning() && !scanner.isRescanPending() && !scanner.needsRescan();
        });
    }

    // Makes a change to a watched folder and waits until the scanner has heard it.
    static bool heardChange(const FileTrayFolderScanner& scanner, const std::function<void()>& change) {
        // The count is taken before the change, so an event that comes in at once is not missed.
        // More than before is enough, as a single change may be reported several times.
        const int before = scanner.rescanRequestCount();
        change();
        return test::waitUntil([&] { return scanner.rescanRequestCount() > before; });
    }

    // One event on the folder's own node: an entry made.
    static void create(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The lookup returns null if prewarming made no scanner, so callers check the pointer first.
    // The limit of 12 is part of the key and has to match the one that prewarming uses.
    std::shared_ptr<FileTrayFolderScanner> prewarmed(const FileTrayPinnedFolder& folder) {
        store.prewarm({folder});
        return store.cachedScanner(FileTrayPinnedFolderContentKey::forFolder(folder, 12));
    }

    test::TemporarySettingsStore settings;
    SimDesktop desktop;
    QTemporaryDir root;
    // Declared last and so destroyed first, while the desktop whose platform it was given still
    // exists.
    FileTrayPinnedFolderContentStore store{desktop.platform()};
};

// --- the listing ---

struct ListingCase {
    const char* name;
    FolderSortOrder order;
    bool reversed;
    // Switches sorting off for the folder, whatever order and direction are set.
    bool disabled;
    QStringList first; // the first three listed
    QStringList last;  // the last one listed
};

// Found by GoogleTest through its name and signature, so a failing case is reported by name
// instead of as raw bytes.
void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.name;
}

class PinnedFolderListingTest : public PinnedFolderContentTest, public ::testing::WithParamInterface<ListingCase> {};

// Twenty files: "File 1" is the oldest and "File 20" the newest.
TEST_P(PinnedFolderListingTest, lists_twelve_files_by_the_folder_sort_settings) {
    const ListingCase& c = GetParam();
    const QString dir = makeFolder("Downloads");
    // File i is stamped i hours after the base, so sorting by date and by number give the same
    // sequence.
    for (int i = 1; i <= 20; ++i)
        touch(dir + QStringLiteral("/File %1").arg(i), i);
    SettingsStore::write(SettingsKeys::folderSortOrders(), {{dir, c.order}});
    if (c.reversed) SettingsStore::write(SettingsKeys::folderSortReversed(), {{dir, true}});
    if (c.disabled) SettingsStore::write(SettingsKeys::folderSortDisabled(), {{dir, true}});

    const auto scanner = prewarmed(pinned("d", dir));
    ASSERT_TRUE(scanner);
    ASSERT_TRUE(settled(*scanner));
    const QStringList listed = names(scanner->files());
    ASSERT_EQ(listed.size(), 12);
    if (c.disabled) {
        // The file system's own order.
        const platform::GioFileSystem fileSystem;
        QStringList expected;
        // The order in which a directory hands out its entries cannot be foreseen, so the expected
        // names are read from the same directory and cut to twelve.
        for (const FolderContentEntry& entry : FolderListing::entries(fileSystem, QUrl::fromLocalFile(dir)))
            expected << entry.name;
        EXPECT_EQ(listed, expected.mid(0, 12));
    } else {
        EXPECT_EQ(listed.mid(0, 3), c.first);
        // The unsorted case has an empty list here, and first() needs an element, so this check
        // stays in the sorted branch.
        EXPECT_EQ(listed.last(), c.last.first());
    }
}

// Twelve of twenty files are kept after sorting: newest first runs from 20 down to 9, oldest first
// from 1 up to 12. The name cases expect numbers to be compared by value, since plain character
// order would put File 10 straight after File 1.
INSTANTIATE_TEST_SUITE_P(
    Sorts, PinnedFolderListingTest,
    ::testing::Values(
        ListingCase{
            "newest", FolderSortOrder::dateModified, false, false, {"File 20", "File 19", "File 18"}, {"File 9"}},
        ListingCase{"oldest", FolderSortOrder::dateModified, true, false, {"File 1", "File 2", "File 3"}, {"File 12"}},
        ListingCase{"unsorted", FolderSortOrder::dateModified, true, true, {}, {}},
        ListingCase{"aToZ", FolderSortOrder::name, false, false, {"File 1", "File 2", "File 3"}, {"File 12"}},
        ListingCase{"zToA", FolderSortOrder::name, true, false, {"File 20", "File 19", "File 18"}, {"File 9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinnedFolderContentTest, lists_subfolders_but_not_links_or_hidden_files_and_nothing_of_an_empty_folder) {
    const QString dir = makeFolder("Mixed");
    touch(dir + "/report", 3);
    touch(dir + "/.secret", 4);
    ASSERT_TRUE(QDir(dir).mkdir("Sub"));
    // The stamp comes after the folder is made and makes it older than report, which fixes the
    // expected order, newest first.
    touch(dir + "/Sub", 2);
    ASSERT_EQ(::symlink("report", QFile::encodeName(dir + "/link").constData()), 0);
    // The link and the hidden file get the latest dates, so they would head the list if they were
    // not left out.
    touch(dir + "/link", 5);
    const QString empty = makeFolder("Empty");
    touch(empty + "/.only-hidden", 1);

    const auto mixed = prewarmed(pinned("m", dir));
    ASSERT_TRUE(mixed && settled(*mixed));
    EXPECT_EQ(names(mixed->files()), (QStringList{"report", "Sub"}));
    EXPECT_EQ(mixed->files().at(1).sizeInBytes, 0) << "a folder has no size of its own";

    const auto nothing = prewarmed(pinned("e", empty));
    ASSERT_TRUE(nothing && settled(*nothing));
    EXPECT_TRUE(nothing->files().isEmpty());
}

TEST_F(PinnedFolderContentTest, a_listed_file_keeps_its_record_and_an_unchanged_listing_sends_no_change) {
    const QString dir = makeFolder("Work");
    touch(dir + "/a", 1, "aa");
    touch(dir + "/b", 2, "bb");
    touch(dir + "/c", 3, "cc");
    const auto scanner = prewarmed(pinned("w", dir));
    ASSERT_TRUE(scanner && settled(*scanner));
    ASSERT_EQ(names(scanner->files()), (QStringList{"c", "b", "a"}));
    // A copy, because the scanner's list is replaced by the later listing.
    const FileItem oldA = scanner->files().at(2);
    // The spy is attached after the first listing has settled, so that listing's own signal is not
    // counted.
    QSignalSpy changes(scanner.get(), &FileTrayFolderScanner::filesChanged);

    // Rewritten in place but not moved: the same files in the same order change nothing, old size included.
    touch(dir + "/c", 3, "longer contents");
    scanner->scan();
    ASSERT_TRUE(settled(*scanner));
    EXPECT_EQ(changes.count(), 0);
    // Still the two bytes of "cc": the new listing matched the old one and the old records were
    // kept.
    EXPECT_EQ(scanner->files().at(0).sizeInBytes, 2);

    // An hour passes on the virtual clock so that a record made anew would differ from the old one
    // in its date added.
    desktop.advance(1h);
    // No contents are given, so just the date changes, and a moves from last place to first.
    touch(dir + "/a", 9);
    scanner->scan();
    ASSERT_TRUE(settled(*scanner));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(names(scanner->files()), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(scanner->files().at(0), oldA) << "same id, date added and size";
}

// --- the watch ---

TEST_F(PinnedFolderContentTest, ten_changes_within_a_tenth_of_a_second_give_one_listing_after_the_last) {
    const QString dir = makeFolder("Inbox");
    const auto scanner = prewarmed(pinned("i", dir));
    ASSERT_TRUE(scanner && settled(*scanner));
    ASSERT_TRUE(scanner->isMonitoring());
    ASSERT_EQ(scanner->scanCount(), 1);

    for (int i = 0; i < 10; ++i) {
        // Each change has to be heard before the clock moves, or several could merge and the delay
        // would not restart ten times.
        ASSERT_TRUE(heardChange(*scanner, [&] { create(dir + QStringLiteral("/new %1").arg(i)); }));
        ASSERT_TRUE(scanner->isRescanPending());
        // No time passes after the tenth change, so the full delay can be measured from it below:
        // nothing at one millisecond less, a listing at the exact delay.
        if (i < 9) desktop.advance(10ms);
    }
    desktop.advance(FileTrayFolderScanner::rescanDelay - 1ms);
    EXPECT_EQ(scanner->scanCount(), 1) << "the debounce restarts with every change";
    desktop.advance(1ms);
    EXPECT_EQ(scanner->scanCount(), 2);
    ASSERT_TRUE(settled(*scanner));
    EXPECT_EQ(scanner->scanCount(), 2);
    EXPECT_EQ(scanner->files().size(), 10);
}

TEST_F(PinnedFolderContentTest, a_change_while_a_listing_runs_gives_exactly_one_more_listing) {
    const QString dir = makeFolder("Busy");
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Both flags are shared with a listing that runs on another thread, so they are atomic, and
    // the lambda holds its own references to them.
    auto holdNext = std::make_shared<std::atomic<bool>>(false);
    auto held = std::make_shared<std::atomic<bool>>(false);
    FileTrayPinnedFolderContentStore holdingStore(desktop.platform(), [=](const QUrl& folder) {
        const platform::GioFileSystem fileSystem;
        // The entries are read before the hold. The held listing can therefore know "first" but
        // not "second", which has to come from the one after it.
        auto entries = FolderListing::entries(fileSystem, folder);
        // Reading and clearing the flag in one step means that exactly one listing is held and the
        // next one runs freely.
        if (holdNext->exchange(false)) {
            *held = true;
            released.wait();
        }
        return entries;
    });
    const FileTrayPinnedFolder folder = pinned("b", dir);
    holdingStore.prewarm({folder});
    const auto scanner = holdingStore.cachedScanner(FileTrayPinnedFolderContentKey::forFolder(folder, 12));
    ASSERT_TRUE(scanner && settled(*scanner));

    *holdNext = true;
    ASSERT_TRUE(heardChange(*scanner, [&] { create(dir + "/first"); }));
    desktop.advance(FileTrayFolderScanner::rescanDelay);
    // The listing is now known to be under way and blocked, so the second change is certain to
    // fall within it.
    ASSERT_TRUE(test::waitUntil([&] { return held->load(); }));
    const int listings = scanner->scanCount();
    ASSERT_TRUE(heardChange(*scanner, [&] { create(dir + "/second"); }));
    // The delay runs out while the listing is still held, so the scanner notes that another is
    // owed instead of starting it.
    desktop.advance(FileTrayFolderScanner::rescanDelay);
    EXPECT_TRUE(scanner->needsRescan());
    EXPECT_EQ(scanner->scanCount(), listings) << "never two listings at once";

    release.set_value();
    ASSERT_TRUE(settled(*scanner));
    EXPECT_EQ(scanner->scanCount(), listings + 1);
    QStringList listed = names(scanner->files());
    // Both files were made at nearly the same moment, so their order by date says nothing and is
    // taken out of the comparison.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"first", "second"}));
}

TEST_F(PinnedFolderContentTest, a_deleted_folder_lists_nothing_after_its_delete_event) {
    const QString dir = makeFolder("Doomed");
    touch(dir + "/one", 1);
    const auto scanner = prewarmed(pinned("x", dir));
    ASSERT_TRUE(scanner && settled(*scanner));
    ASSERT_EQ(scanner->files().size(), 1);

    ASSERT_TRUE(QDir(dir).removeRecursively());
    // The pending rescan cannot slip past this wait, because its delay stands still until
    // settled() advances the clock.
    ASSERT_TRUE(test::waitUntil([&] { return scanner->isRescanPending(); }));
    ASSERT_TRUE(settled(*scanner));
    EXPECT_TRUE(scanner->files().isEmpty());
}

// --- sharing between docks ---

TEST_F(PinnedFolderContentTest, every_new_tray_state_prewarms_the_first_three_folders_which_docks_share) {
    const QString a = makeFolder("A"), b = makeFolder("B"), d = makeFolder("D");
    touch(a + "/file", 1);
    // The three places are taken by a, missing and b. The missing folder uses up its place
    // although it gets no scanner, so d stays outside.
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(),
                         {pinned("a", a), pinned("missing", root.path() + "/Gone"), pinned("b", b), pinned("d", d)});
    FileTrayState::setCreationHook([this](FileTrayState&) { store.prewarmPinnedFolders(); });

    FileTrayState firstDock, secondDock;
    EXPECT_EQ(store.scannerCount(), 2u) << "the fourth folder is not shown, the missing one has no listing";
    // The key is made under the current sort setting and keeps it, so it still names the old
    // listing after the setting changes below.
    const auto keyA = FileTrayPinnedFolderContentKey::forFolder(pinned("a", a), 12);
    const auto shared = store.cachedScanner(keyA);
    ASSERT_TRUE(shared && settled(*shared));
    EXPECT_EQ(shared->scanCount(), 1) << "one listing for both docks";
    EXPECT_FALSE(store.cachedScanner(FileTrayPinnedFolderContentKey::forFolder(pinned("d", d), 12)));

    // Another sort is another listing; the old one is let go by the next tray state, but a view that holds it
    // still has its files.
    SettingsStore::write(SettingsKeys::folderSortOrders(), {{a, FolderSortOrder::name}});
    // Changing the setting alone drops nothing; creating this state runs the hook, which prewarms
    // again and replaces the scanner for a.
    FileTrayState thirdDock;
    EXPECT_FALSE(store.cachedScanner(keyA));
    // The test's own pointer keeps the dropped scanner alive: it has stopped watching the folder
    // but still holds the files it last listed.
    EXPECT_FALSE(shared->isMonitoring());
    EXPECT_EQ(names(shared->files()), QStringList{"file"});
    const auto byName = store.cachedScanner(FileTrayPinnedFolderContentKey::forFolder(pinned("a", a), 12));
    ASSERT_TRUE(byName);
    EXPECT_NE(byName, shared);
    EXPECT_EQ(byName->sortOrder(), FolderSortOrder::name);
    // Still two: the scanner for a sorted by name has taken the place of the old one, and b has
    // its own.
    EXPECT_EQ(store.scannerCount(), 2u);
}

} // namespace
} // namespace quayline
