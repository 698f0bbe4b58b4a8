#include "core/DirectoryMonitor.h"
#include "dock/cells/FolderScan.h"
#include "dock/cells/FolderScanQueue.h"
#include "dock/cells/FolderStatusBadge.h"
#include "dock/cells/PinnedFolderWatch.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/icon/UtilityDockIcon.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockSelectionState.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimInput.h"
#include "support/ScopedFilePermissionsObeyed.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <future>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

// Sets a pool's thread count for a test and gives the old one back however the test ends.
class ScopedPoolThreads {
public:
    ScopedPoolThreads(QThreadPool& pool, int threads)
        : m_pool(pool)
        , m_saved(pool.maxThreadCount()) {
        pool.setMaxThreadCount(threads);
    }
    ~ScopedPoolThreads() { m_pool.setMaxThreadCount(m_saved); }
    ScopedPoolThreads(const ScopedPoolThreads&) = delete;
    ScopedPoolThreads& operator=(const ScopedPoolThreads&) = delete;

private:
    QThreadPool& m_pool;
    int m_saved;
};

FolderScanResult scanObeyingPermissions(const QString& path) {
    test::ScopedFilePermissionsObeyed obeyed;
    const platform::DesktopEntries entries(QStringList{});
    return scanFolder(entries, path);
}

void touch(const QString& path, int hour) {
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const timespec stamp{1'700'000'000 + hour * 3600, 0};
    const timespec times[2] = {stamp, stamp};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QStringList names(const std::vector<DockItem>& items) {
    QStringList out;
    for (const DockItem& item : items)
        out << item.displayName();
    return out;
}

// --- one listing ---

TEST(FolderScanTest, lists_newest_first_without_dot_files_and_types_each_entry) {
    QTemporaryDir root;
    const QString dir = root.path();
    touch(dir + "/ten", 10);
    touch(dir + "/eleven", 11);
    touch(dir + "/nine", 9);
    touch(dir + "/.hidden", 12);
    ASSERT_TRUE(QDir(dir).mkdir("sub"));
    touch(dir + "/sub", 8);
    touch(dir + "/tool.desktop", 7);
    // A pipe is listed like any file: the scan never opens an entry it does not need to.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/pipe").constData(), 0600), 0);
    touch(dir + "/pipe", 6);

    const platform::DesktopEntries entries(QStringList{});
    const FolderScanResult result = scanFolder(entries, dir);
    ASSERT_EQ(result.state, FolderAccessState::accessible);
    EXPECT_EQ(names(result.items), (QStringList{"eleven", "ten", "nine", "sub", "tool", "pipe"}));
    EXPECT_EQ(result.items[3].kind, DockItem::Kind::folder);
    EXPECT_EQ(result.items[4].kind, DockItem::Kind::app);
    EXPECT_EQ(result.items[5].kind, DockItem::Kind::file);
    EXPECT_TRUE(result.node);
}

TEST(FolderScanTest, leaves_out_links_and_the_names_a_dot_hidden_file_lists) {
    QTemporaryDir root;
    const QString dir = root.path();
    touch(dir + "/shown", 10);
    touch(dir + "/listedHidden", 9);
    QFile hidden(dir + "/.hidden");
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write("listedHidden\n");
    hidden.close();
    ASSERT_TRUE(QDir(dir).mkdir("sub"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir + "/sub").constData(), QFile::encodeName(dir + "/linkToSub").constData()),
              0);
    ASSERT_EQ(::symlink("shown", QFile::encodeName(dir + "/linkToShown").constData()), 0);

    const platform::DesktopEntries entries(QStringList{});
    QStringList listed = names(scanFolder(entries, dir).items);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"shown", "sub"}));
}

TEST(FolderScanTest, tells_missing_and_refused_folders_apart_and_names_a_readable_folder_above) {
    QTemporaryDir root;
    const platform::DesktopEntries entries(QStringList{});
    const FolderScanResult gone = scanFolder(entries, root.path() + "/a/b");
    EXPECT_EQ(gone.state, FolderAccessState::missing);
    EXPECT_EQ(gone.watchAnchor, root.path());

    touch(root.path() + "/file", 1);
    EXPECT_EQ(scanFolder(entries, root.path() + "/file").state, FolderAccessState::missing);

    ASSERT_TRUE(QDir(root.path()).mkdir("locked"));
    touch(root.path() + "/locked/inside", 1);
    ::chmod(QFile::encodeName(root.path() + "/locked").constData(), 0);
    const FolderScanResult locked = scanObeyingPermissions(root.path() + "/locked");
    ::chmod(QFile::encodeName(root.path() + "/locked").constData(), 0755);
    EXPECT_EQ(locked.state, FolderAccessState::permissionDenied);
    EXPECT_TRUE(locked.items.empty());
    EXPECT_EQ(locked.watchAnchor, root.path());
}

// --- the listings' own pool ---

// Folders on a mount that stopped answering hold only their own listings: however many hang, another folder
// is listed at once, with nothing waiting for a slot or a timer, and a hung folder is listed once at a time.
TEST(FolderScanQueueTest, hung_folders_never_hold_up_the_listing_of_another) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::promise<void> otherListed;
    std::atomic<int> stuckCalls{0};
    const FolderScanQueue::Scanner scan = [released, &stuckCalls, &otherListed](const QString& path) {
        FolderScanResult result;
        result.state = FolderAccessState::accessible;
        if (path.startsWith("/stuck")) {
            ++stuckCalls;
            released.wait();
        } else {
            otherListed.set_value();
        }
        return result;
    };
    FolderScanQueue queue;
    constexpr int stuckFolders = 65; // more than any fixed number of threads would hold
    int stuckDone = 0;
    for (int folder = 0; folder < stuckFolders; ++folder)
        for (int cell = 0; cell < 2; ++cell)
            queue.request("/stuck-" + QString::number(folder), scan, [&](FolderScanResult) { ++stuckDone; });
    bool otherDone = false;
    queue.request("/other", scan,
                  [&](FolderScanResult result) { otherDone = result.state == FolderAccessState::accessible; });
    // The main loop does not run meanwhile: no timer of the main thread can be what lets it through.
    EXPECT_EQ(otherListed.get_future().wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(test::waitUntil([&] { return otherDone; }));
    EXPECT_TRUE(test::waitUntil([&] { return stuckCalls == stuckFolders; }));
    EXPECT_EQ(stuckDone, 0);

    // Each hung folder is listed once more, for the request that came while it hung.
    release.set_value();
    EXPECT_TRUE(test::waitUntil([&] { return stuckDone == 2 * stuckFolders; }));
    EXPECT_EQ(stuckCalls, 2 * stuckFolders);
}

// A queue can go while a listing hangs: it does not wait for it, and the listing's late result reaches no one.
TEST(FolderScanQueueTest, goes_at_once_while_a_listing_hangs_and_drops_its_result) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto listed = std::make_shared<std::promise<void>>();
    // Held by the listing's thread until it has handed its result on.
    auto token = std::make_shared<int>();
    const std::weak_ptr<int> listingAlive = token;
    auto queue = std::make_unique<FolderScanQueue>();
    bool delivered = false;
    queue->request(
        "/stuck",
        [released, listed, token = std::move(token)](const QString&) {
            listed->set_value();
            released.wait();
            return FolderScanResult{};
        },
        [&](FolderScanResult) { delivered = true; });
    ASSERT_EQ(listed->get_future().wait_for(30s), std::future_status::ready);

    auto destroyed = std::async(std::launch::async, [&] { queue.reset(); });
    EXPECT_EQ(destroyed.wait_for(30s), std::future_status::ready);
    release.set_value();
    destroyed.wait();
    ASSERT_TRUE(test::waitUntil([&] { return listingAlive.expired(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

// --- the status badge ---

struct BadgeCase {
    double iconSize, textSize, diameter;
};

class FolderStatusBadgeTest : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(FolderStatusBadgeTest, sizes_its_circle_by_the_icon_and_the_text) {
    const FolderStatusBadge badge{FolderAccessState::missing, GetParam().iconSize, GetParam().textSize};
    EXPECT_NEAR(badge.diameter(), GetParam().diameter, 1e-9);
    EXPECT_NEAR(badge.glyphSide(), 0.55 * GetParam().diameter, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FolderStatusBadgeTest,
                         ::testing::Values(BadgeCase{48, 10, 16.8}, BadgeCase{30, 8, 14}, BadgeCase{30, 20, 23},
                                           BadgeCase{30, 12, 17}, BadgeCase{30, 9, 14}, BadgeCase{30, 18, 23},
                                           BadgeCase{100, 12, 35}));

TEST(FolderStatusBadgeTest, names_its_symbol_and_sits_in_the_bottom_trailing_corner) {
    EXPECT_EQ((FolderStatusBadge{FolderAccessState::permissionDenied, 48, 10}.symbolName()), "lock.fill");
    EXPECT_EQ((FolderStatusBadge{FolderAccessState::missing, 48, 10}.symbolName()), "questionmark");
    EXPECT_EQ((FolderStatusBadge{FolderAccessState::accessible, 48, 10}.symbolName()), "");
    EXPECT_EQ((FolderStatusBadge{FolderAccessState::missing, 48, 10}.frameIn({0, 0, 48, 48})),
              QRectF(48 - 16.8, 48 - 16.8, 16.8, 16.8));
}

// --- a pinned folder cell on a real folder, on virtual time ---

class PinnedFolderCellTest : public ::testing::Test {
protected:
    PinnedFolderCellTest() { desktop.addDisplay({.name = "main", .frame = {0, 0, 1440, 900}, .isMain = true}); }

    std::unique_ptr<PinnedItemIcon> makeCell(const QString& path, PinnedFolderWatch::Scanner scanner = {}) {
        PinnedItemIcon::Inputs in;
        in.item = DockItem::folder(path, QStringLiteral("Reports"));
        in.pinnedIndex = 3;
        in.showsItemCountBadge = true;
        in.scanFolder = scanner ? std::move(scanner) : scanObeyingPermissions;
        return std::make_unique<PinnedItemIcon>(desktop.platform(), std::move(in));
    }

    // Waits for the scan in flight and for a rescan that waits, moving virtual time on to it.
    bool settledScan(const PinnedFolderWatch& watch) {
        return test::waitUntil([&] {
            if (watch.isRescanPending() && !watch.isScanning()) desktop.advance(PinnedFolderWatch::rescanDelay);
            return !watch.isScanning() && !watch.isRescanPending();
        });
    }
    bool rescanAfterEvent(const PinnedFolderWatch& watch) {
        if (!test::waitUntil([&] { return watch.isRescanPending(); })) return false;
        desktop.advance(PinnedFolderWatch::rescanDelay);
        return settledScan(watch);
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    QTemporaryDir root;
};

TEST_F(PinnedFolderCellTest, counts_badges_and_recovers_when_the_folder_goes_comes_back_and_is_locked) {
    const QString dir = root.path() + "/Reports";
    ASSERT_TRUE(QDir(root.path()).mkdir("Reports"));
    for (const char* name : {"a", "b", "c"})
        touch(dir + "/" + name, 1);
    auto cell = makeCell(dir);
    const PinnedFolderWatch& watch = cell->folderWatch();
    ASSERT_TRUE(settledScan(watch));
    EXPECT_EQ(cell->itemCount(), 3);
    EXPECT_EQ(cell->icon()->inputs().notificationCount, 3);
    EXPECT_FALSE(cell->icon()->inputs().overlay);

    // A burst of ten files makes one rescan, a rescan delay after its first event.
    const int scansBefore = watch.scanCount();
    for (int i = 0; i < 10; ++i)
        touch(dir + "/new" + QString::number(i), 2);
    ASSERT_TRUE(rescanAfterEvent(watch));
    EXPECT_EQ(watch.scanCount(), scansBefore + 1);
    EXPECT_EQ(cell->itemCount(), 13);
    QStringList oldest = names(*cell->folderContents()).mid(10); // the new files are newer
    oldest.sort();
    EXPECT_EQ(oldest, (QStringList{"a", "b", "c"}));

    // Deleted: missing, the last entries and their count stay, the icon dims and takes the question mark.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    ASSERT_TRUE(rescanAfterEvent(watch));
    EXPECT_EQ(cell->folderAccessState(), FolderAccessState::missing);
    EXPECT_EQ(cell->itemCount(), 13);
    EXPECT_TRUE(cell->icon()->inputs().overlay);
    EXPECT_TRUE(cell->icon()->inputs().icon.paint); // drawn dimmed
    EXPECT_EQ(watch.watchAnchor(), root.path());

    // Made again: the folder above tells, the new folder is listed and watched in its turn.
    ASSERT_TRUE(QDir(root.path()).mkdir("Reports"));
    touch(dir + "/fresh", 3);
    ASSERT_TRUE(rescanAfterEvent(watch));
    EXPECT_EQ(cell->folderAccessState(), FolderAccessState::accessible);
    EXPECT_TRUE(watch.watchAnchor().isEmpty());
    EXPECT_TRUE(watch.watchesFolder());
    // A later change inside the new folder is heard (make sure it is the new node, not the parent, that tells).
    touch(dir + "/later", 4);
    ASSERT_TRUE(rescanAfterEvent(watch));
    EXPECT_EQ(names(*cell->folderContents()), (QStringList{"later", "fresh"}));
    EXPECT_EQ(cell->icon()->inputs().notificationCount, 2);
    desktop.advance(std::chrono::milliseconds(400)); // the badge's exit
    EXPECT_FALSE(cell->icon()->inputs().overlay);

    // Locked: the lock badge and no count; unlocked: counted again.
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0), 0);
    ASSERT_TRUE(rescanAfterEvent(watch));
    EXPECT_EQ(cell->folderAccessState(), FolderAccessState::permissionDenied);
    EXPECT_EQ(cell->itemCount(), std::nullopt);
    EXPECT_EQ(cell->icon()->inputs().notificationCount, std::nullopt);
    EXPECT_TRUE(cell->icon()->inputs().overlay);
    EXPECT_EQ(cell->folderContents()->size(), 2u); // still offered to the actions panel
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    ASSERT_TRUE(rescanAfterEvent(watch));
    EXPECT_EQ(cell->folderAccessState(), FolderAccessState::accessible);
    EXPECT_EQ(cell->itemCount(), 2);
}

// Painted offscreen: a white folder icon at full strength while listed; gone, it is dimmed to 0.65 and darkened,
// with the badge's dark circle in the bottom trailing corner.
TEST_F(PinnedFolderCellTest, a_missing_folder_paints_dimmed_with_its_badge_in_the_bottom_trailing_corner) {
    ASSERT_TRUE(QDir(root.path()).mkdir("Shown"));
    auto cell = makeCell(root.path() + "/Shown");
    PinnedItemIcon::Inputs in = cell->inputs();
    QImage white(96, 96, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    in.icon.content = DockItemIconPresentation::Content::image;
    in.icon.image = std::make_shared<const IconImage>(IconImage{white, QSizeF(48, 48)});
    in.adornmentTextSize = 10;
    cell->setInputs(in);
    ASSERT_TRUE(settledScan(cell->folderWatch()));
    const auto render = [&] {
        QImage image(cell->frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        cell->paintTree(painter);
        return image;
    };
    const DockIcon::Layout layout = cell->icon()->currentLayout();
    const QPoint middle = layout.image.center().toPoint();
    const QRectF badge = FolderStatusBadge{FolderAccessState::missing, 48, 10}.frameIn(layout.content);
    // Inside the badge's circle, off its glyph and over the picture, but outside the circle while it is half grown.
    const QPoint badgeEdge = (badge.center() + QPointF(-badge.width() * 0.27, badge.height() * 0.15)).toPoint();
    ASSERT_TRUE(layout.image.contains(badgeEdge));

    const QImage listed = render();
    EXPECT_GT(qGray(listed.pixel(middle)), 240);

    ASSERT_TRUE(QDir(root.path() + "/Shown").removeRecursively());
    ASSERT_TRUE(rescanAfterEvent(cell->folderWatch()));
    ASSERT_EQ(cell->folderAccessState(), FolderAccessState::missing);
    // The badge comes in from nothing at its centre: at first only the dimmed icon shows there.
    const QImage entering = render();
    EXPECT_EQ(cell->statusBadgePresence(), 0);
    EXPECT_EQ(entering.pixel(badgeEdge), entering.pixel(middle));
    desktop.advance(std::chrono::milliseconds(175));
    const double halfway = cell->statusBadgePresence();
    EXPECT_GT(halfway, 0.3);
    EXPECT_LT(halfway, 0.7);
    // Half grown, its circle has not yet reached the edge point (its soft shadow may), but its faded middle is
    // darker than the icon.
    const QImage growing = render();
    EXPECT_NEAR(qGray(growing.pixel(badgeEdge)), qGray(growing.pixel(middle)), 10);
    EXPECT_LT(qGray(growing.pixel(badge.center().toPoint() + QPoint(0, 1))), qGray(growing.pixel(middle)));
    desktop.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(cell->statusBadgePresence(), 1);
    const QImage gone = render();
    // White darkened by 0.15 and drawn at 0.65 over black: about 0.85 × 0.65 of full.
    EXPECT_NEAR(qGray(gone.pixel(middle)), int(255 * 0.85 * 0.65), 12);
    // Inside the badge's circle, below its glyph: black at 0.6 over the dimmed icon.
    EXPECT_LT(qGray(gone.pixel(badgeEdge)), qGray(gone.pixel(middle)) / 2);

    // Back: the icon is whole at once, the badge shrinks away from where it was and then leaves the icon.
    ASSERT_TRUE(QDir(root.path()).mkdir("Shown"));
    ASSERT_TRUE(rescanAfterEvent(cell->folderWatch()));
    ASSERT_EQ(cell->folderAccessState(), FolderAccessState::accessible);
    desktop.advance(std::chrono::milliseconds(100));
    EXPECT_GT(cell->statusBadgePresence(), 0.5);
    EXPECT_LT(qGray(render().pixel(badgeEdge)), 200);
    desktop.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(cell->statusBadgePresence(), 0);
    EXPECT_FALSE(cell->icon()->inputs().overlay);
    EXPECT_GT(qGray(render().pixel(badgeEdge)), 240);
}

TEST_F(PinnedFolderCellTest, a_folder_missing_or_locked_when_the_watch_starts_is_scanned_once_it_can_be_read) {
    const QString later = root.path() + "/Later";
    auto missingCell = makeCell(later);
    ASSERT_TRUE(settledScan(missingCell->folderWatch()));
    EXPECT_EQ(missingCell->folderAccessState(), FolderAccessState::missing);
    EXPECT_FALSE(missingCell->folderContents());
    EXPECT_EQ(missingCell->itemCount(), std::nullopt);
    ASSERT_TRUE(QDir(root.path()).mkdir("Later"));
    touch(later + "/one", 1);
    ASSERT_TRUE(rescanAfterEvent(missingCell->folderWatch()));
    EXPECT_EQ(missingCell->folderAccessState(), FolderAccessState::accessible);
    EXPECT_EQ(missingCell->itemCount(), 1);

    // Locked from the start, the folder cannot even be watched (as for any user): its parent tells.
    const QString locked = root.path() + "/Locked";
    ASSERT_TRUE(QDir(root.path()).mkdir("Locked"));
    touch(locked + "/one", 1);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    std::unique_ptr<PinnedItemIcon> lockedCell;
    {
        test::ScopedFilePermissionsObeyed obeyed; // the watch is set up on this thread
        lockedCell = makeCell(locked);
        ASSERT_TRUE(settledScan(lockedCell->folderWatch()));
    }
    EXPECT_EQ(lockedCell->folderAccessState(), FolderAccessState::permissionDenied);
    EXPECT_FALSE(lockedCell->folderWatch().watchesFolder());
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0755), 0);
    ASSERT_TRUE(rescanAfterEvent(lockedCell->folderWatch()));
    EXPECT_EQ(lockedCell->folderAccessState(), FolderAccessState::accessible);
    EXPECT_EQ(lockedCell->itemCount(), 1);
    EXPECT_TRUE(lockedCell->folderWatch().watchesFolder());
}

struct ChangeBeforeWatchCase {
    const char* name;
    bool folderExists; // when the first listing runs
    int count;         // entries once settled
};

class PinnedFolderChangeBeforeWatchTest : public PinnedFolderCellTest,
                                          public ::testing::WithParamInterface<ChangeBeforeWatchCase> {};

// The folder changes after the first listing and before its result is in, so before the watch that the listing
// leads to (of the folder, or of the folder above while it is missing) begins: the change still shows.
TEST_P(PinnedFolderChangeBeforeWatchTest, a_change_between_the_first_listing_and_the_watch_still_shows) {
    const QString dir = root.path() + "/Reports";
    if (GetParam().folderExists) {
        ASSERT_TRUE(QDir(root.path()).mkdir("Reports"));
        touch(dir + "/old", 1);
    }
    std::atomic<int> listings{0};
    auto cell = makeCell(dir, [&, dir](const QString& path) {
        const FolderScanResult result = scanObeyingPermissions(path);
        if (listings++ == 0) {
            QDir().mkpath(dir);
            touch(dir + "/new", 2);
        }
        return result;
    });
    ASSERT_TRUE(settledScan(cell->folderWatch()));
    EXPECT_EQ(cell->folderAccessState(), FolderAccessState::accessible);
    EXPECT_EQ(cell->itemCount(), GetParam().count);
    ASSERT_TRUE(cell->folderContents());
    EXPECT_EQ(names(*cell->folderContents()).value(0), "new");
    EXPECT_TRUE(cell->folderWatch().watchesFolder());
}

INSTANTIATE_TEST_SUITE_P(Folders, PinnedFolderChangeBeforeWatchTest,
                         ::testing::Values(ChangeBeforeWatchCase{"FileAdded", true, 2},
                                           ChangeBeforeWatchCase{"FolderMade", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file arrives after a rescan has listed the folder and before its result is in: one more rescan shows it.
TEST_F(PinnedFolderCellTest, a_change_while_a_rescan_runs_is_listed_by_one_more_rescan) {
    const QString dir = root.path() + "/Reports";
    ASSERT_TRUE(QDir(root.path()).mkdir("Reports"));
    touch(dir + "/old", 1);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> holdNext{false}, listed{false};
    auto cell = makeCell(dir, [&, released](const QString& path) {
        const FolderScanResult result = scanObeyingPermissions(path);
        if (holdNext.exchange(false)) {
            listed = true;
            released.wait();
        }
        return result;
    });
    const PinnedFolderWatch& watch = cell->folderWatch();
    ASSERT_TRUE(settledScan(watch));
    ASSERT_TRUE(watch.watchesFolder());

    holdNext = true;
    touch(dir + "/a", 2);
    ASSERT_TRUE(test::waitUntil([&] { return watch.isRescanPending(); }));
    desktop.advance(PinnedFolderWatch::rescanDelay);
    ASSERT_TRUE(test::waitUntil([&] { return listed.load(); }));
    // The cell's watch and this one share the kernel's: once this one has heard the change, so has the cell's.
    const std::unique_ptr<DirectoryChangeStream> heard = DirectoryMonitor::watch(dir);
    bool changed = false;
    QObject::connect(heard.get(), &DirectoryChangeStream::changed, [&] { changed = true; });
    touch(dir + "/b", 3);
    ASSERT_TRUE(test::waitUntil([&] { return changed; }));
    QCoreApplication::processEvents();
    const int scansBefore = watch.scanCount();
    release.set_value();
    ASSERT_TRUE(settledScan(watch));
    EXPECT_EQ(watch.scanCount(), scansBefore + 1) << "one more rescan, and no further";
    EXPECT_EQ(cell->itemCount(), 3);
    ASSERT_TRUE(cell->folderContents());
    EXPECT_EQ(names(*cell->folderContents()).value(0), "b");
}

TEST_F(PinnedFolderCellTest, a_scan_that_hangs_leaves_the_dock_answering_and_a_moved_on_cell_drops_its_result) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> stalled{0}, returned{0};
    // Paths under "stalled" behave like a mount that stopped answering; the rest are listed.
    const PinnedFolderWatch::Scanner scan = [released, &stalled, &returned](const QString& path) {
        if (!path.contains("stalled")) return scanObeyingPermissions(path);
        ++stalled;
        released.wait();
        FolderScanResult result;
        result.state = FolderAccessState::accessible;
        result.items = {DockItem::file(path + "/stale", QStringLiteral("stale"))};
        ++returned;
        return result;
    };
    touch(root.path() + "/x", 1);
    int opened = 0;
    auto cell = makeCell(root.path() + "/stalled", scan);
    PinnedItemIcon::Inputs in = cell->inputs();
    in.onTap = [&] { ++opened; };
    cell->setInputs(in);
    ASSERT_TRUE(test::waitUntil([&] { return stalled == 1; }));

    // The main thread goes on: a click opens the item, virtual time runs, another folder is scanned.
    cell->handleTap();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(desktop.advance(2s));
    auto other = makeCell(root.path());
    ASSERT_TRUE(settledScan(other->folderWatch()));
    EXPECT_EQ(other->itemCount(), 1);
    EXPECT_TRUE(cell->folderWatch().isScanning());
    EXPECT_FALSE(cell->folderContents());

    // The cell moves on to another folder before the stalled scan ends: its late result is dropped.
    in.item = DockItem::folder(root.path(), QStringLiteral("Root"));
    cell->setInputs(in);
    ASSERT_TRUE(settledScan(cell->folderWatch()));
    release.set_value();
    ASSERT_TRUE(test::waitUntil([&] { return returned == stalled; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(names(*cell->folderContents()), QStringList{"x"});
}

TEST_F(PinnedFolderCellTest, stalled_scans_hold_only_folder_scan_threads_and_a_stalled_path_is_listed_once_at_a_time) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> stalledCalls{0};
    const PinnedFolderWatch::Scanner scan = [released, &stalledCalls](const QString& path) {
        if (!path.contains("stalled")) return scanObeyingPermissions(path);
        ++stalledCalls;
        released.wait();
        return scanObeyingPermissions(QFileInfo(path).path());
    };
    touch(root.path() + "/x", 1);
    // A shared pool as small as the stalled paths: the scans must not take any of it.
    QThreadPool& sharedPool = *QThreadPool::globalInstance();
    const ScopedPoolThreads smallPool(sharedPool, 3);
    std::vector<std::unique_ptr<PinnedItemIcon>> cells;
    for (int i = 0; i < 3; ++i) // two docks show each stalled folder
        for (int dock = 0; dock < 2; ++dock)
            cells.push_back(makeCell(root.path() + "/stalled-" + QString::number(i), scan));
    ASSERT_TRUE(test::waitUntil([&] { return stalledCalls == 3; }));

    std::atomic<bool> sharedPoolRan{false};
    sharedPool.start([&] { sharedPoolRan = true; });
    EXPECT_TRUE(test::waitUntil([&] { return sharedPoolRan.load(); }));
    auto other = makeCell(root.path(), scan);
    ASSERT_TRUE(settledScan(other->folderWatch()));
    EXPECT_EQ(other->itemCount(), 1);

    // A cell that leaves a stalled folder and comes back waits for the listing in flight.
    PinnedItemIcon::Inputs in = cells[0]->inputs();
    const DockItem stalledItem = in.item;
    in.item = DockItem::folder(root.path(), QStringLiteral("Root"));
    cells[0]->setInputs(in);
    ASSERT_TRUE(settledScan(cells[0]->folderWatch()));
    in.item = stalledItem;
    cells[0]->setInputs(in);
    EXPECT_EQ(stalledCalls, 3);

    // Each stalled path is listed once more, for all the requests that came while it hung.
    release.set_value();
    for (const auto& cell : cells)
        ASSERT_TRUE(settledScan(cell->folderWatch()));
    EXPECT_EQ(stalledCalls, 6);
    EXPECT_EQ(cells[0]->itemCount(), 1);
}

// --- the cell's identity, look and click ---

TEST(PinnedItemIconTest, names_its_panels_and_frames_after_the_item_and_its_pinned_index) {
    const DockItem folder = DockItem::folder(QStringLiteral("/Projects/Reports"), QStringLiteral("Reports"));
    EXPECT_EQ(PinnedItemIcon::panelIdentity(folder, 3), "folder:/Projects/Reports-3");
    EXPECT_EQ(PinnedItemIcon::panelIdentity(folder, std::nullopt), "folder:/Projects/Reports-folder:/Projects/Reports");

    DockItemIconPresentation plain, custom;
    custom.customIconPath = QStringLiteral("/icons/x.png");
    const DockItem app = DockItem::file(QStringLiteral("/apps/Tool.desktop"), QStringLiteral("Tool"));
    const DockItem file = DockItem::file(QStringLiteral("/docs/a.txt"), QStringLiteral("a"));
    const DockItem link = DockItem::url(QStringLiteral("https://example.org"), QStringLiteral("Example"));
    EXPECT_FALSE(PinnedItemIcon::drawsInset(app, plain));
    EXPECT_TRUE(PinnedItemIcon::drawsInset(file, plain));
    EXPECT_TRUE(PinnedItemIcon::drawsInset(link, plain));
    EXPECT_TRUE(PinnedItemIcon::drawsInset(app, custom));
    EXPECT_FALSE(PinnedItemIcon::clipsIcon(plain));
    EXPECT_TRUE(PinnedItemIcon::clipsIcon(custom));
}

struct ClickCase {
    const char* name;
    bool command, clickShowsContents, fanOut, listed;
    bool opens, panelOpens;
};

// A cell placed in a window's frame registry with its own panel host.
class PlacedPinnedCellTest : public PinnedFolderCellTest {
protected:
    PlacedPinnedCellTest() {
        window.setGeometry(0, 0, 400, 100);
        registry.setWindow(&window);
        touch(root.path() + "/entry", 1);
    }
    std::unique_ptr<PinnedItemIcon> placedCell(bool listed, DockSettings settings) {
        PinnedItemIcon::Inputs in;
        in.item = DockItem::folder(listed ? root.path() : root.path() + "/absent", QStringLiteral("Docs"));
        in.onTap = [this] { ++opened; };
        in.dockSelectionState = &selection;
        return placed(std::move(in), std::move(settings));
    }
    // The cell of `in` at pinned index 3 in the window, with this panel host, after its first scan.
    std::unique_ptr<PinnedItemIcon> placed(PinnedItemIcon::Inputs in, DockSettings settings) {
        in.pinnedIndex = 3;
        in.expansionController = &expansion;
        in.panelScreen = desktop.platform().displays().mainDisplay();
        in.environment.frameRegistry = &registry;
        in.environment.panels = &panels;
        in.settings = std::make_shared<const DockSettings>(std::move(settings));
        in.scanFolder = scanObeyingPermissions;
        auto cell = std::make_unique<PinnedItemIcon>(desktop.platform(), std::move(in));
        cell->setFrame({10, 10, 48, 48});
        EXPECT_TRUE(settledScan(cell->folderWatch()));
        cell->captureFrame();
        return cell;
    }

    QWidget window;
    DockFrameRegistry registry{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    DockSelectionState selection;
    int opened = 0;
};

class PinnedItemClickTest : public PlacedPinnedCellTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PinnedItemClickTest, a_click_toggles_the_selection_opens_the_panel_or_opens_the_item) {
    const ClickCase& c = GetParam();
    DockSettings settings;
    settings.folderClickShowsContents = c.clickShowsContents;
    settings.enableFolderFanOut = c.fanOut;
    auto cell = placedCell(c.listed, settings);
    const DockItem other = DockItem::file(QStringLiteral("/docs/b.txt"), QStringLiteral("b"));
    selection.toggleItem(other.id(), other);

    cell->handleTap(c.command ? Qt::MetaModifier : Qt::NoModifier);
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(panels.currentlyDisplayedID() == cell->panelIdentity(), c.panelOpens);
    // Command only toggles the item in the selection; a plain click clears it first.
    EXPECT_EQ(selection.selectedIds().size(), c.command ? 2u : 0u);
    if (c.panelOpens) {
        cell->handleTap();
        EXPECT_FALSE(panels.currentlyDisplayedID()); // the second click closes it
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, PinnedItemClickTest,
    ::testing::Values(ClickCase{"command_selects_only", true, true, true, true, false, false},
                      ClickCase{"plain_opens", false, false, true, true, true, false},
                      ClickCase{"shows_contents", false, true, true, true, false, true},
                      ClickCase{"shows_contents_without_fan_out_opens", false, true, false, true, true, false},
                      ClickCase{"shows_contents_before_a_listing_opens", false, true, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The cell opens through the application's opener only: without one a click opens nothing itself.
TEST_F(PinnedFolderCellTest, a_click_hands_the_item_to_the_opener_and_without_one_opens_nothing) {
    PinnedItemIcon::Inputs in;
    in.item = DockItem::file("/docs/a.txt", "a");
    in.scanFolder = scanObeyingPermissions;
    PinnedItemIcon cell(desktop.platform(), in);
    auto& viewer = static_cast<platform::sim::SimFileViewer&>(desktop.platform().fileViewer());
    cell.handleTap();
    EXPECT_TRUE(viewer.calls().empty());

    std::vector<DockItem> opened;
    in.openItem = [&](const DockItem& item) { opened.push_back(item); };
    cell.setInputs(in);
    cell.handleTap();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id(), in.item.id());
}

TEST_F(PlacedPinnedCellTest, a_long_press_opens_the_panel_of_a_listed_folder_only_and_with_its_style) {
    DockSettings settings;
    settings.enableFolderFanOut = true;
    auto listed = placedCell(true, settings);
    ASSERT_TRUE(listed->icon()->inputs().onLongPress);
    SettingsStore::write(SettingsKeys::folderViewStyleOverrides(),
                         SettingsKeys::FolderViewStyles{{root.path(), FolderViewStyle::accordion}});
    const auto request = listed->folderPanelRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->style, FolderViewStyle::accordion);
    EXPECT_EQ(request->crossAxisClampInset, 180);
    EXPECT_FALSE(request->backingAttachment);
    EXPECT_EQ(names(request->entries), QStringList{"entry"});
    listed->icon()->inputs().onLongPress();
    EXPECT_EQ(panels.currentlyDisplayedID(), listed->panelIdentity());

    EXPECT_FALSE(placedCell(false, settings)->icon()->inputs().onLongPress); // nothing listed yet
    settings.enableFolderFanOut = false;
    EXPECT_FALSE(placedCell(true, settings)->icon()->inputs().onLongPress);
}

// --- an expanded folder's inline row ---

class PinnedFolderInlineRowTest : public PlacedPinnedCellTest {
protected:
    // A folder of `count` entries, "e0" the oldest, and its cell with expandFolderContents on.
    std::unique_ptr<PinnedItemIcon> expandedCell(int count, DockPosition position = DockPosition::bottom) {
        dir = root.path() + "/Expanded";
        EXPECT_TRUE(QDir(root.path()).mkpath("Expanded"));
        for (int i = 0; i < count; ++i)
            touch(dir + "/e" + QString::number(i), i);
        DockSettings settings;
        settings.expandFolderContents = true;
        settings.enableFolderFanOut = true;
        settings.cardBackgroundOpacity = 1;
        PinnedItemIcon::Inputs in;
        in.item = DockItem::folder(dir, QStringLiteral("Expanded"));
        in.dockPosition = position;
        in.openItem = [this](const DockItem& item) { openedNames.push_back(item.displayName()); };
        return placed(std::move(in), std::move(settings));
    }
    static QStringList entryNames(const PinnedItemIcon& cell) {
        QStringList out;
        for (const UtilityDockIcon* icon : cell.inlineRow()->entryIcons())
            out << icon->inputs().name;
        return out;
    }

    QString dir;
    QStringList openedNames;
};

struct InlineCountCase {
    const char* name;
    int entries;
    QStringList shown; // empty: the folder's own icon
};

class PinnedFolderInlineCountTest : public PinnedFolderInlineRowTest,
                                    public ::testing::WithParamInterface<InlineCountCase> {};

TEST_P(PinnedFolderInlineCountTest, shows_the_three_newest_entries_in_place_of_the_icon) {
    auto cell = expandedCell(GetParam().entries);
    if (GetParam().shown.isEmpty()) {
        EXPECT_FALSE(cell->inlineRow());
        EXPECT_FALSE(cell->icon()->isHidden());
        return;
    }
    ASSERT_TRUE(cell->inlineRow());
    EXPECT_TRUE(cell->icon()->isHidden());
    EXPECT_EQ(entryNames(*cell), GetParam().shown);
    const auto& icons = cell->inlineRow()->entryIcons();
    EXPECT_EQ(icons.front()->inputs().id, "folder:" + dir + "-3-exp-file:" + dir + "/" + GetParam().shown.front());
    EXPECT_EQ(cell->frame().size(), cell->inlineRow()->frame().size());
}

INSTANTIATE_TEST_SUITE_P(Counts, PinnedFolderInlineCountTest,
                         ::testing::Values(InlineCountCase{"five", 5, {"e4", "e3", "e2"}},
                                           InlineCountCase{"three", 3, {"e2", "e1", "e0"}},
                                           InlineCountCase{"one", 1, {"e0"}}, InlineCountCase{"empty", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinnedFolderInlineRowTest, lies_along_the_dock_two_points_apart_on_a_card_of_the_dock_radius) {
    auto bottom = expandedCell(3);
    const auto& along = bottom->inlineRow()->entryIcons();
    ASSERT_EQ(along.size(), 3u);
    EXPECT_DOUBLE_EQ(along[1]->frame().left() - along[0]->frame().right(), PinnedFolderInlineRow::spacing);
    EXPECT_DOUBLE_EQ(along[1]->frame().top(), along[0]->frame().top());
    EXPECT_GT(bottom->frame().width(), bottom->frame().height());

    auto left = expandedCell(3, DockPosition::left);
    const auto& down = left->inlineRow()->entryIcons();
    EXPECT_DOUBLE_EQ(down[1]->frame().top() - down[0]->frame().bottom(), PinnedFolderInlineRow::spacing);
    EXPECT_DOUBLE_EQ(down[1]->frame().left(), down[0]->frame().left());
    EXPECT_GT(left->frame().height(), left->frame().width());

    EXPECT_NEAR(PinnedFolderInlineRow::cardCornerRadius(48, 0), 8.64, 1e-9);
    EXPECT_NEAR(bottom->inlineRow()->card().inputs().cornerRadius, 8.64, 1e-9);
    EXPECT_EQ(bottom->inlineRow()->card().inputs().state, DockCardState::running);
}

// A click on an entry opens that entry; a long press on one toggles the folder's panel, and the card steps aside
// while the panel shows. Painted offscreen: the card fills the gap between two entries, then fades out.
TEST_F(PinnedFolderInlineRowTest, an_entry_opens_on_a_click_its_long_press_toggles_the_panel_and_the_card_steps_aside) {
    auto cell = expandedCell(3);
    const auto& icons = cell->inlineRow()->entryIcons();
    icons[1]->inputs().onTap();
    EXPECT_EQ(openedNames, QStringList{"e1"});

    const auto render = [&] {
        QImage image(cell->frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        cell->paintTree(painter);
        return image;
    };
    // Between the first two entries, half-way down: only the card is drawn there.
    const QPoint gap(int(icons[0]->frame().right() + 1), int(cell->frame().height() / 2));
    EXPECT_LT(qGray(render().pixel(gap)), 250);

    ASSERT_TRUE(icons[0]->inputs().onLongPress);
    icons[0]->inputs().onLongPress();
    EXPECT_EQ(panels.currentlyDisplayedID(), cell->panelIdentity());
    EXPECT_TRUE(cell->inlineRow()->card().isHiddenNow());
    desktop.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(cell->inlineRow()->card().opacity(), 0);
    EXPECT_EQ(qGray(render().pixel(gap)), 255);

    icons[2]->inputs().onLongPress();
    EXPECT_FALSE(panels.currentlyDisplayedID());
    desktop.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(cell->inlineRow()->card().opacity(), 1);
}

// The whole cell is hovered, the 2-point gaps between its entries too: crossing one keeps the folder's panel.
TEST_F(PinnedFolderInlineRowTest, the_gaps_between_entries_keep_the_cell_hovered_and_its_panel_open) {
    DockNode bar(QStringLiteral("bar"));
    PinnedItemIcon& cell = static_cast<PinnedItemIcon&>(bar.addChild(expandedCell(3)));
    DockNodePointerRouter router(bar);
    const auto& icons = cell.inlineRow()->entryIcons();
    const QPointF first = icons[0]->rootFrame().center();
    const QPointF gap(icons[0]->rootFrame().right() + PinnedFolderInlineRow::spacing / 2, first.y());
    desktop.input().setPointerPosition({3000, 3000}); // the panel polls a pointer away from it and the cell
    router.move(first);
    ASSERT_TRUE(cell.isHovered());
    cell.showFolderPanel();
    ASSERT_EQ(panels.currentlyDisplayedID(), cell.panelIdentity());

    router.move(gap);
    EXPECT_EQ(router.hoveredNode(), cell.inlineRow());
    EXPECT_TRUE(cell.isHovered());
    desktop.advance(std::chrono::seconds(1));
    EXPECT_EQ(panels.currentlyDisplayedID(), cell.panelIdentity());
    router.move(icons[1]->rootFrame().center());
    EXPECT_TRUE(cell.isHovered());

    router.move(QPointF(cell.rootFrame().right() + 20, first.y()));
    EXPECT_FALSE(cell.isHovered());
    desktop.advance(std::chrono::seconds(1));
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

// The card follows the host itself: another item's panel hides it, and the folder's own panel dismissed by its
// container (the pointer left) brings it back without any hover.
TEST_F(PinnedFolderInlineRowTest, the_card_follows_any_panel_the_host_shows_or_dismisses) {
    auto cell = expandedCell(3);
    const MagnificationAwareCardBackground& card = cell->inlineRow()->card();
    ASSERT_FALSE(card.isHiddenNow());
    PanelCoordinator::ShowRequest other;
    other.id = QStringLiteral("another-icon");
    panels.show(other);
    EXPECT_TRUE(card.isFading());
    desktop.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(card.opacity(), 0);

    cell->showFolderPanel(); // replaces the other panel after the morph: still hidden
    desktop.advance(std::chrono::milliseconds(81));
    ASSERT_EQ(panels.currentlyDisplayedID(), cell->panelIdentity());
    desktop.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(card.opacity(), 0);
    PanelCoordinator::dismissFromContainer (&panels)();
    EXPECT_FALSE(panels.currentlyDisplayedID());
    desktop.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(card.opacity(), 1);
}

// A row that first appears while a panel shows starts hidden instead of fading out from full.
TEST_F(PinnedFolderInlineRowTest, a_row_that_appears_under_a_shown_panel_starts_hidden) {
    PanelCoordinator::ShowRequest other;
    other.id = QStringLiteral("another-icon");
    panels.show(other);
    auto cell = expandedCell(2);
    ASSERT_TRUE(cell->inlineRow());
    EXPECT_FALSE(cell->inlineRow()->card().isFading());
    EXPECT_EQ(cell->inlineRow()->card().opacity(), 0);
}

TEST_F(PinnedFolderInlineRowTest, keeps_its_entries_when_the_folder_goes_and_gives_the_icon_back_when_it_empties) {
    auto cell = expandedCell(2);
    ASSERT_TRUE(cell->inlineRow());
    // The entries are the cell's for hover and right click: entering one hovers the whole cell and its card.
    UtilityDockIcon* first = cell->inlineRow()->entryIcons().front();
    first->pointerEvent({.kind = DockPointerEvent::Kind::enter});
    EXPECT_TRUE(cell->isHovered());
    EXPECT_TRUE(cell->inlineRow()->card().inputs().isHovered);

    for (const char* name : {"e0", "e1"})
        ASSERT_TRUE(QFile::remove(dir + "/" + name));
    ASSERT_TRUE(rescanAfterEvent(cell->folderWatch()));
    EXPECT_FALSE(cell->inlineRow());
    EXPECT_FALSE(cell->icon()->isHidden());

    touch(dir + "/back", 5);
    ASSERT_TRUE(rescanAfterEvent(cell->folderWatch()));
    ASSERT_TRUE(cell->inlineRow());
    ASSERT_TRUE(QDir(dir).removeRecursively());
    ASSERT_TRUE(rescanAfterEvent(cell->folderWatch()));
    EXPECT_EQ(cell->folderAccessState(), FolderAccessState::missing);
    ASSERT_TRUE(cell->inlineRow()); // the last listing stays
    EXPECT_EQ(entryNames(*cell), QStringList{"back"});
}

// An expanded folder is still picked up and dragged along the bar: by any of its entries.
TEST_F(PinnedFolderInlineRowTest, a_held_entry_drags_the_whole_folder) {
    auto cell = expandedCell(2);
    ASSERT_TRUE(cell->inlineRow());
    QStringList journal;
    DockKeyboardNavCoordinator coordinator;
    PinnedReorderDragModifier::Inputs drag;
    drag.id = cell->inputs().item.id();
    drag.coordinator = &coordinator;
    drag.iconSize = 48;
    drag.longPressDelay = 0.3;
    drag.onDragChanged = [&](QSizeF) { journal << QStringLiteral("changed"); };
    drag.onDragEnded = [&](QSizeF) { journal << QStringLiteral("ended"); };
    cell->attachReorderDrag(
        std::make_unique<PinnedReorderDragModifier>(desktop.platform().scheduler(), std::move(drag), *cell));

    UtilityDockIcon* entry = cell->inlineRow()->entryIcons().back();
    const QPointF at = entry->bounds().center();
    entry->pointerEvent(
        {.kind = DockPointerEvent::Kind::press, .position = at, .button = Qt::LeftButton, .buttons = Qt::LeftButton});
    desktop.advance(std::chrono::milliseconds(400));
    entry->pointerEvent(
        {.kind = DockPointerEvent::Kind::move, .position = at + QPointF(20, 0), .buttons = Qt::LeftButton});
    entry->pointerEvent(
        {.kind = DockPointerEvent::Kind::release, .position = at + QPointF(20, 0), .button = Qt::LeftButton});
    EXPECT_EQ(journal, (QStringList{"changed", "ended"}));
}

} // namespace
} // namespace quayline
