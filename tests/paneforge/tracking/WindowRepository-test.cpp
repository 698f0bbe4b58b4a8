/*
 * Checks how WindowRepository keeps window records per pid under a simulated clock that the tests
 * move forward themselves. Discovered windows go in through store, which merges them with the
 * stored records and answers with a ChangeReport; suppressions, state serials and excluded pids
 * decide what a store may bring in. Previews live on the records and leave by age or by a byte
 * budget. The last tests cover purify, which drops windows that a caller's test finds gone.
 */
#include "paneforge/tracking/WindowRepository.h"

#include "TrackingWorld.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::ChangeReport;
using paneforge::WindowRepository;
using paneforge::WindowSet;
using paneforge::test::LogCapture;
using paneforge::test::makeWindow;
using paneforge::test::solidImage;

namespace {

class WindowRepositoryTest : public ::testing::Test {
protected:
    // Reads the simulated clock, the one the tests advance, so times on records and ages seen by
    // the repository come from the same source.
    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    // Two calls with the same id and pid describe the same window with the same element; a
    // different element has to be asked for through makeWindow.
    CapturedWindow window(std::uint32_t id, std::int32_t pid = 100) const { return makeWindow(id, pid, now()); }

    // Must come before repository, which is built from its platform and has to be destroyed first.
    platform::sim::SimDesktop desktop;
    WindowRepository repository{desktop.platform()};
    LogCapture log;
};

TEST_F(WindowRepositoryTest, a_first_store_creates_the_entry_and_reports_every_window_added) {
    const ChangeReport report = repository.store(100, {window(1), window(2)});
    EXPECT_EQ(report.added.size(), 2);
    EXPECT_TRUE(report.removed.isEmpty());
    EXPECT_TRUE(report.modified.isEmpty());
    EXPECT_EQ(repository.windows(100).size(), 2);
    EXPECT_TRUE(log.has("Repository updated", "pid=100, added=2, removed=0, modified=0"));
}

// Store merges and does not replace: an id absent from the discovery stays stored. Leaving out
// window 1, or passing an empty list, therefore reports no removal.
TEST_F(WindowRepositoryTest, a_store_never_removes_a_window_that_discovery_no_longer_returns) {
    repository.store(100, {window(1), window(2)});
    const ChangeReport report = repository.store(100, {window(2)});
    EXPECT_FALSE(report.hasChanges());
    EXPECT_EQ(repository.windows(100).size(), 2);

    const ChangeReport nothing = repository.store(100, {});
    EXPECT_FALSE(nothing.hasChanges());
    // The empty discovery still runs through the merge: two old records and none discovered give
    // two merged.
    EXPECT_TRUE(log.has("Store merge result", "pid=100, old=2, discovered=0, merged=2"));
}

TEST_F(WindowRepositoryTest, a_newer_stored_interaction_keeps_its_time_and_preview_and_drops_the_discovered_one) {
    CapturedWindow stored = window(1);
    // Puts the stored interaction 60 s ahead of the one discovered below. Both previews carry the
    // same time, so it is the interaction time that decides which picture stays.
    stored.lastInteractionTime = now().addSecs(60);
    stored.cachedPreview = solidImage(Qt::red);
    stored.previewTimestamp = now();
    repository.store(100, {stored});

    CapturedWindow found = window(1);
    found.cachedPreview = solidImage(Qt::blue);
    found.previewTimestamp = now();
    repository.store(100, {found});

    // value(0) gives a default record if the list is empty, so a lost window shows up as a failed
    // expectation and not as an out-of-range access.
    const CapturedWindow merged = repository.windows(100).value(0);
    EXPECT_EQ(merged.lastInteractionTime, stored.lastInteractionTime);
    ASSERT_TRUE(merged.cachedPreview);
    EXPECT_EQ(merged.cachedPreview->pixelColor(0, 0), QColor(Qt::red));

    // An older stored record gives way to a discovered preview, and lends its own when none came.
    CapturedWindow later = window(1);
    // At 120 s this beats the stored 60 s, but the record has no picture of its own, so the stored
    // red one is carried over.
    later.lastInteractionTime = now().addSecs(120);
    repository.store(100, {later});
    ASSERT_TRUE(repository.windows(100).value(0).cachedPreview);
    EXPECT_EQ(repository.windows(100).value(0).cachedPreview->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(WindowRepositoryTest, a_reading_that_began_before_a_flag_change_keeps_the_stored_flags) {
    repository.store(100, {window(1), window(2)});
    // A discovery begins reading; meanwhile an own minimize and hide are marked on window 1.
    const quint64 readSince = repository.stateSerial();
    repository.update(100, [](WindowSet& set) {
        for (CapturedWindow& w : set)
            if (w.id == 1) w.isMinimized = w.isOwnerHidden = true;
    });
    // A new record whose flags still say neither minimized nor hidden, as a reading begun before
    // the change would have them.
    CapturedWindow stale = window(1);
    stale.title = QStringLiteral("Renamed");
    CapturedWindow other = window(2);
    other.isMinimized = true;
    // One store with both outcomes: the flags of window 1 changed after readSince and stay as
    // stored, while window 2 had no change and takes the flag from the reading.
    repository.store(100, {stale, other}, readSince);
    const CapturedWindow kept = *repository.window(100, 1);
    EXPECT_TRUE(kept.isMinimized);
    EXPECT_TRUE(kept.isOwnerHidden);
    EXPECT_EQ(kept.title, QStringLiteral("Renamed"));    // the rest of the reading is taken
    EXPECT_TRUE(repository.window(100, 2)->isMinimized); // unchanged meanwhile: the reading's flag

    // A reading that began after the change is taken whole.
    repository.store(100, {window(1)}, repository.stateSerial());
    // The same kind of record as before now clears the flags, since the serial passed with it is
    // up to date.
    EXPECT_FALSE(repository.window(100, 1)->isMinimized);
    EXPECT_FALSE(repository.window(100, 1)->isOwnerHidden);
}

TEST_F(WindowRepositoryTest, a_reading_that_began_before_the_entry_was_removed_stores_nothing) {
    repository.store(100, {window(1)});
    repository.store(200, {window(5)});
    // Discoveries begin; meanwhile pid 100 ends, and then every entry goes.
    const quint64 readSince = repository.stateSerial();
    repository.removeEntries(100);
    // Without this rule a discovery that finishes late would bring back the windows of an app that
    // has ended. The rejection covers window 2 as well, which had not been stored before.
    EXPECT_FALSE(repository.store(100, {window(1), window(2)}, readSince).hasChanges());
    EXPECT_TRUE(repository.windows(100).isEmpty());
    // The refused store does not leave an empty entry behind either.
    EXPECT_FALSE(repository.hasEntry(100));
    // Another pid's reading of the same time is taken; a reading begun after the removal too.
    EXPECT_TRUE(repository.store(200, {window(6)}, readSince).hasChanges());
    // The removal blocks older readings, not the pid itself: with a current serial the same pid is
    // taken again.
    EXPECT_TRUE(repository.store(100, {window(3)}, repository.stateSerial()).hasChanges());

    // Read again, because removeAll is to be tested with a serial that later removals alone make
    // old.
    const quint64 beforeAll = repository.stateSerial();
    repository.removeAll();
    EXPECT_FALSE(repository.store(200, {window(7)}, beforeAll).hasChanges());
    EXPECT_TRUE(repository.allWindows().isEmpty());
}

// A record's identity has two parts here: the id decides which record is replaced, and the element
// decides whether its creation time carries over.
TEST_F(WindowRepositoryTest, creation_time_survives_only_while_the_element_stays_the_same) {
    CapturedWindow stored = window(1);
    stored.creationTime = now().addSecs(-500);
    repository.store(100, {stored});

    CapturedWindow sameElement = window(1);
    repository.store(100, {sameElement});
    EXPECT_EQ(repository.windows(100).value(0).creationTime, stored.creationTime);

    // Same id with element 77, created now and not 500 s ago, so the two creation times can be
    // told apart.
    CapturedWindow otherElement = makeWindow(1, 100, now(), 77);
    repository.store(100, {otherElement});
    const QList<CapturedWindow> windows = repository.windows(100);
    ASSERT_EQ(windows.size(), 1); // one record per id, whatever its element
    EXPECT_EQ(windows[0].creationTime, otherElement.creationTime);
    EXPECT_EQ(windows[0].axElement.id, 77u);
}

TEST_F(WindowRepositoryTest, excluded_and_ignored_pids_get_the_empty_report_and_keep_their_suppressions) {
    repository.store(100, {window(1)});
    repository.suppressWindow(1, 100);
    // Two seconds are enough for a suppressed window to come back on a normal store, as the next
    // test shows after one. What keeps it away below is the exclusion, not the wait.
    desktop.advance(2s);
    repository.excludePID(100);
    EXPECT_FALSE(repository.store(100, {window(1)}).hasChanges());
    EXPECT_TRUE(repository.isSuppressed(1, 100));
    // Lifted before the ignored set is filled, so that the second refusal comes from that set
    // alone.
    repository.includePID(100);
    repository.setIgnoredPIDs({100});
    EXPECT_FALSE(repository.store(100, {window(1)}).hasChanges());
    EXPECT_TRUE(repository.isSuppressed(1, 100));
    EXPECT_TRUE(repository.isIgnoredOrExcluded(100));
    // The window is still suppressed, so nothing has come back through the two refused stores.
    EXPECT_TRUE(repository.windows(100).isEmpty());
}

TEST_F(WindowRepositoryTest, a_suppressed_window_comes_back_only_after_the_recovery_interval) {
    repository.store(100, {window(1)});
    repository.suppressWindow(1, 100);
    // Suppressing takes the stored record out at once, not at the next store.
    EXPECT_TRUE(repository.windows(100).isEmpty());
    EXPECT_TRUE(log.has("Suppressed window", "pid=100, windowID=1"));

    desktop.advance(400ms);
    EXPECT_FALSE(repository.store(100, {window(1)}).hasChanges());
    EXPECT_TRUE(repository.windows(100).isEmpty());

    // Makes 400 + 600 = 1000 ms since the suppression. The store tried in between was refused and
    // did not prevent the recovery.
    desktop.advance(600ms);
    const ChangeReport report = repository.store(100, {window(1)});
    // The record had left the store, so its return counts as an added window and not as a modified
    // one.
    EXPECT_EQ(report.added.size(), 1);
    EXPECT_FALSE(repository.isSuppressed(1, 100));
    EXPECT_TRUE(log.has("Recovered suppressed window", "pid=100, windowID=1"));
}

TEST_F(WindowRepositoryTest, suppressing_a_window_that_is_not_stored_still_records_it) {
    repository.suppressWindow(9, 100);
    EXPECT_TRUE(repository.isSuppressed(9, 100));
    repository.clearSuppressions(100);
    EXPECT_FALSE(repository.isSuppressed(9, 100));
    EXPECT_EQ(log.count("Cleared suppressions"), 1);
    repository.clearSuppressions(100);
    // The second call had nothing to clear and logs nothing, so the count stays at one.
    EXPECT_EQ(log.count("Cleared suppressions"), 1);
}

TEST_F(WindowRepositoryTest, queries_across_pids) {
    CapturedWindow older = window(1, 100);
    CapturedWindow newer = window(2, 200);
    // Five seconds newer than the others, which should put window 2 first in allWindows although
    // it was stored after window 1.
    newer.lastInteractionTime = now().addSecs(5);
    CapturedWindow anonymous = window(3, 200);
    anonymous.ownerBundleID.reset();
    repository.store(100, {older});
    repository.store(200, {newer, anonymous});
    // Gives pid 300 an entry without windows, which separates the tracked pids from the windowed
    // ones below.
    repository.ensureEntry(300);

    const QList<CapturedWindow> all = repository.allWindows();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].id, 2u);
    EXPECT_EQ(repository.trackedPIDs(), (QList<std::int32_t>{100, 200, 300}));
    EXPECT_EQ(repository.windowedPIDs(), (QSet<std::int32_t>{100, 200}));
    // Pid 200 has two windows, but the one without a bundle identifier cannot match.
    EXPECT_EQ(repository.windowsForBundleIdentifier(QStringLiteral("app.200")).size(), 1);
    EXPECT_EQ(repository.window(3)->ownerPID, 200);
    EXPECT_FALSE(repository.window(42));

    const QDateTime before = repository.window(1)->lastInteractionTime;
    // The simulated clock has to move first, or the touch would write the same time again and the
    // comparison below would fail.
    desktop.advance(3s);
    ASSERT_TRUE(repository.touchWindow(100, 1));
    EXPECT_GT(repository.window(1)->lastInteractionTime, before);
    // Window 1 exists, but under pid 100. The pid and the id must both match for a touch to
    // succeed.
    EXPECT_FALSE(repository.touchWindow(200, 1));

    repository.removeAll();
    // The empty entry of pid 300 is gone as well, not just the ones that held windows.
    EXPECT_TRUE(repository.trackedPIDs().isEmpty());
}

TEST_F(WindowRepositoryTest, running_applications_keeps_regular_apps_in_pid_order) {
    // Apps and entries are both added out of pid order. Of the four entries, 200 is dropped as an
    // accessory app and 400 because no such app runs, which leaves 100 and 300, that is "a" and
    // "c".
    desktop.addApp({.pid = 300, .bundleIdentifier = "c"})
        .addApp({.pid = 100, .bundleIdentifier = "a"})
        .addApp({.pid = 200, .bundleIdentifier = "b", .activationPolicy = platform::ActivationPolicy::accessory});
    for (std::int32_t pid : {300, 100, 200, 400})
        repository.ensureEntry(pid);
    QStringList ids;
    for (const auto& app : repository.runningApplications())
        ids.append(app.bundleIdentifier);
    EXPECT_EQ(ids, (QStringList{"a", "c"}));
}

// One field change applied to a copy of a window, with whether the report should list that window
// as modified.
struct ChangeCase {
    const char* name;
    std::function<void(CapturedWindow&)> change;
    bool modified;
};

// Needs no desktop or repository, because ChangeReport::between compares two plain window lists.
class ChangeReportCases : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeReportCases, only_what_a_user_sees_makes_a_window_modified) {
    const CapturedWindow before = makeWindow(1, 100, QDateTime::fromSecsSinceEpoch(1000));
    // Starting from a copy means the changed field is the one difference the report can react to.
    CapturedWindow after = before;
    GetParam().change(after);
    const ChangeReport report = ChangeReport::between({before}, {after});
    EXPECT_EQ(report.modified.size(), GetParam().modified ? 1 : 0);
    EXPECT_TRUE(report.added.isEmpty());
    EXPECT_TRUE(report.removed.isEmpty());
}

// The cases marked false differ in space, display, interaction time or subrole. A caller that
// relies on the report alone does not hear of such changes.
INSTANTIATE_TEST_SUITE_P(
    Fields, ChangeReportCases,
    ::testing::Values(
        ChangeCase{"TitleAppears", [](CapturedWindow& w) { w.title.reset(); }, true},
        ChangeCase{"EmptyTitle", [](CapturedWindow& w) { w.title = QString(); }, true},
        ChangeCase{"Minimized", [](CapturedWindow& w) { w.isMinimized = true; }, true},
        ChangeCase{"Fullscreen", [](CapturedWindow& w) { w.isFullscreen = true; }, true},
        ChangeCase{"OwnerHidden", [](CapturedWindow& w) { w.isOwnerHidden = true; }, true},
        ChangeCase{"Visible", [](CapturedWindow& w) { w.isVisible = false; }, true},
        ChangeCase{"TinyMove", [](CapturedWindow& w) { w.bounds.moveLeft(10.000001); }, true},
        ChangeCase{"Space", [](CapturedWindow& w) { w.desktopSpace = 4; }, false},
        ChangeCase{"Display", [](CapturedWindow& w) { w.owningDisplayID = 2; }, false},
        ChangeCase{"Times", [](CapturedWindow& w) { w.lastInteractionTime = w.lastInteractionTime.addSecs(9); }, false},
        ChangeCase{"Subrole", [](CapturedWindow& w) { w.subrole = QStringLiteral("AXDialog"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeReportTest, ids_that_come_and_go_are_added_and_removed) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1000);
    const ChangeReport report = ChangeReport::between({makeWindow(1, 100, t), makeWindow(2, 100, t)},
                                                      {makeWindow(2, 100, t), makeWindow(3, 100, t)});
    // Going from {1, 2} to {2, 3} adds 3 and removes 1; 2 is the same on both sides and appears
    // nowhere. Added windows come as records, removed ones as bare ids.
    EXPECT_EQ(paneforge::windowset::ids(report.added), (QSet<std::uint32_t>{3}));
    EXPECT_EQ(report.removed, (QSet<std::uint32_t>{1}));
    EXPECT_TRUE(report.modified.isEmpty());
    EXPECT_FALSE(ChangeReport::empty().hasChanges());
}

// Previews

TEST_F(WindowRepositoryTest, a_preview_is_fresh_up_to_the_cache_duration_and_purged_after_it) {
    repository.store(100, {window(1)});
    repository.setPreview(solidImage(Qt::green), 1);
    // Exactly the default cache duration, and the limit is inclusive: at 30 s the preview is still
    // fresh and survives a purge, at 30.001 s it is neither.
    desktop.advance(30s);
    EXPECT_TRUE(repository.freshPreview(1));
    EXPECT_EQ(repository.freshPreviewWindowIDs(100), (QSet<std::uint32_t>{1}));
    repository.purgeExpiredPreviews();
    EXPECT_TRUE(repository.storedPreview(1));

    desktop.advance(1ms);
    // Freshness is worked out when asked, so the preview stops being fresh before a purge has
    // removed it.
    EXPECT_FALSE(repository.freshPreview(1));
    EXPECT_TRUE(repository.freshPreviewWindowIDs().isEmpty());
    repository.purgeExpiredPreviews();
    EXPECT_FALSE(repository.storedPreview(1));
    // The purge clears the time stamp along with the picture; the window's record itself stays.
    EXPECT_FALSE(repository.windows(100).value(0).previewTimestamp);
}

TEST_F(WindowRepositoryTest, store_purges_previews_at_most_once_a_second_and_always_the_first_time) {
    // Shorter than the one-second gap between purges, so a preview can be expired while a purge is
    // not yet due.
    repository.setPreviewCacheDuration(0.25);
    CapturedWindow stale = window(1);
    stale.cachedPreview = solidImage(Qt::red);
    stale.previewTimestamp = now().addSecs(-10);
    repository.store(100, {stale}); // the first store purges, but after merging: the report was computed first
    EXPECT_FALSE(repository.storedPreview(1));

    repository.setPreview(solidImage(Qt::red), 1);
    // At 0.5 s the preview is past its 0.25 s, so the missing purge is the reason it is still
    // there.
    desktop.advance(500ms);
    repository.store(100, {});
    EXPECT_TRUE(repository.storedPreview(1)); // 0.5 s since the last purge: not due
    // Brings the time since the last purge to 1.1 s. An empty discovery is enough to set off the
    // purge.
    desktop.advance(600ms);
    repository.store(100, {});
    EXPECT_FALSE(repository.storedPreview(1));
}

TEST_F(WindowRepositoryTest, previews_without_time_stamps_or_windows_are_never_fresh) {
    CapturedWindow undated = window(1);
    undated.cachedPreview = solidImage(Qt::red);
    repository.setPreviewCacheDuration(1000);
    repository.store(100, {undated});
    // The first store purges, and the undated picture has come through it.
    EXPECT_TRUE(repository.storedPreview(1));
    EXPECT_FALSE(repository.freshPreview(1));
    // Five times the cache duration, so a dated preview would be gone after this purge.
    desktop.advance(5000s);
    repository.purgeExpiredPreviews();
    EXPECT_TRUE(repository.storedPreview(1)); // never expires either

    // A preview lives on a stored record, so one for an unknown id is dropped and creates no
    // window.
    repository.setPreview(solidImage(Qt::red), 42);
    EXPECT_FALSE(repository.storedPreview(42));
}

// The pictures held stay within their budget whatever the cache duration: the oldest go first, the newest stays.
TEST_F(WindowRepositoryTest, previews_past_the_byte_budget_drop_the_oldest_first) {
    // An hour, far beyond the few seconds that pass here, so a preview that disappears was dropped
    // for the budget and not for its age.
    repository.setPreviewCacheDuration(3600);
    const QImage picture = solidImage(Qt::blue);
    // Room for exactly three pictures of this size: three fit, and the fourth goes over.
    repository.setPreviewBytesLimit(3 * picture.sizeInBytes());
    repository.store(100, {window(1), window(2)});
    repository.store(200, {window(3), window(4)});
    // Neither id nor pid order, and a second apart, so that the oldest can be told from the lowest
    // id or the first pid.
    for (const std::uint32_t id : {3u, 1u, 4u}) {
        repository.setPreview(picture, id);
        desktop.advance(1s);
    }
    EXPECT_TRUE(repository.storedPreview(3) && repository.storedPreview(1) && repository.storedPreview(4));
    // Window 2 belongs to pid 100 and the picture that has to go belongs to pid 200: the budget is
    // shared across pids.
    repository.setPreview(picture, 2);
    EXPECT_FALSE(repository.storedPreview(3)) << "the oldest";
    EXPECT_FALSE(repository.windows(200).value(0).previewTimestamp);
    EXPECT_TRUE(repository.freshPreview(1) && repository.freshPreview(4) && repository.freshPreview(2));
    // One picture larger than the whole budget is still kept, alone.
    QImage large(picture.width() * 2, picture.height() * 2, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::red);
    // If both images use four bytes a pixel, this one takes four times the space of a small one,
    // against a budget of three. The others all go, and dropping stops at the newest.
    repository.setPreview(large, 3);
    EXPECT_TRUE(repository.storedPreview(3));
    EXPECT_FALSE(repository.storedPreview(1) || repository.storedPreview(2) || repository.storedPreview(4));
}

// Purge of vanished windows

TEST_F(WindowRepositoryTest, purify_removes_only_unconfirmed_windows_that_the_test_finds_gone) {
    // A pid without stored windows returns early: nothing is tested and nothing is logged.
    EXPECT_TRUE(repository.purify(100, {}, [](const CapturedWindow&) { return false; }).isEmpty());
    EXPECT_EQ(log.count("Purify checking"), 0);

    repository.store(100, {window(1), window(2), window(3)});
    // Window 2 is listed as confirmed and stays although the test would return false for it. Of
    // the other two, 3 passes the test and 1 is purged.
    const WindowSet left = repository.purify(100, {2}, [](const CapturedWindow& w) { return w.id == 3; });
    EXPECT_EQ(paneforge::windowset::ids(left), (QSet<std::uint32_t>{2, 3}));
    EXPECT_TRUE(log.has("Purify checking", "pid=100, cached=3"));
    EXPECT_TRUE(log.has("Purging invalid windows", "pid=100, count=1, ids=[1]"));
}

// The test passed to purify may take time, during which a discovery can store the same id again.
// Purify must compare the element before it removes a record, or it would throw away the new
// window on the strength of the old answer.
TEST_F(WindowRepositoryTest, purify_keeps_a_window_rediscovered_with_another_element_during_the_test) {
    repository.store(100, {window(1), window(2)});
    const WindowSet left = repository.purify(100, {}, [this](const CapturedWindow& w) {
        // Calls back into the repository from within the test, so purify must not hold a lock that
        // store needs while the test runs.
        if (w.id == 1) repository.store(100, {makeWindow(1, 100, now(), 55)});
        return false;
    });
    // The test returned false for both windows, yet window 1 stays because its element changed
    // from the one that was tested.
    EXPECT_EQ(paneforge::windowset::ids(left), (QSet<std::uint32_t>{1}));
    EXPECT_TRUE(log.has("Purging invalid windows", "pid=100, count=1, ids=[2]"));
}

} // namespace
