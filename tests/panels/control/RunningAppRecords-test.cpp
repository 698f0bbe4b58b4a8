// The running apps column's records built from a simulated desktop: where each window is, the desktops' numbers
// across displays, the window titles and the application entries.

#include "panels/control/RunningAppEntry.h"
#include "panels/control/RunningSpaceSnapshot.h"
#include "panels/control/RunningWindowEntry.h"

#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "paneforge/windowserver/ManagedDisplay.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSpaces.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Two displays, each with two desktops; the second has a full-screen space between its desktops.
void addTwoDisplaysOfDesktops(platform::sim::SimDesktop& desktop) {
    // Space ids start with their display's digit, so 21 to 23 belong to the second display. The
    // first space added to each display ends up as its current one: the tests below expect 11 and
    // 21. Adding a space in front of these would shift both the current spaces and the desktop
    // numbers.
    desktop.addSpace("1", {.id = 11, .type = 0}).addSpace("1", {.id = 12, .type = 0});
    desktop.addSpace("2", {.id = 21, .type = 0})
        .addSpace("2", {.id = 22, .type = 4})
        .addSpace("2", {.id = 23, .type = 0});
}

TEST(RunningSpaceSnapshot, numbers_desktops_across_displays_and_skips_full_screen_spaces) {
    platform::sim::SimDesktop desktop;
    addTwoDisplaysOfDesktops(desktop);
    const std::optional<RunningSpaceSnapshot> snapshot = RunningSpaceSnapshot::capture(desktop.platform());
    ASSERT_TRUE(snapshot);
    // The count runs on from one display to the next: 11 and 12 take 1 and 2, then 21 takes 3.
    // Space 22 has type 4, so it gets no entry and uses up no number, which makes 23 desktop 4 and
    // not 5.
    EXPECT_EQ(snapshot->desktopNumbers, (QHash<std::int64_t, int>{{11, 1}, {12, 2}, {21, 3}, {23, 4}}));
    // There is one current space per display, so two displays give two ids.
    EXPECT_EQ(snapshot->currentSpaceIDs, (QSet<std::int64_t>{11, 21}));
}

TEST(RunningSpaceSnapshot, is_none_when_the_desktop_reports_no_spaces) {
    platform::sim::SimDesktop desktop;
    // A desktop without spaces gives no snapshot at all, not an empty one, so callers have to
    // check before they dereference.
    EXPECT_FALSE(RunningSpaceSnapshot::capture(desktop.platform()));
}

TEST(RunningSpaceSnapshot, a_desktop_that_every_display_lists_keeps_its_first_number) {
    // EWMH desktops are shared by all screens: each display lists desktops 1 to 3.
    QList<paneforge::ManagedDisplay> displays;
    for (const char* identifier : {"1", "2"}) {
        // The second value is the display's current space, and the spaces start out empty for the
        // loop to fill. The displays are built by hand and go straight to fromDisplays, with no
        // simulated desktop involved.
        paneforge::ManagedDisplay display{identifier, 2, {}};
        for (std::uint64_t id : {1, 2, 3})
            display.spaces.append({.id = id, .displayIdentifier = identifier, .type = 0});
        displays.append(display);
    }
    const RunningSpaceSnapshot snapshot = RunningSpaceSnapshot::fromDisplays(displays);
    // The second display lists the same ids again. If they were counted once more they would end
    // as 4, 5 and 6; the first number given to an id has to stay.
    EXPECT_EQ(snapshot.desktopNumbers, (QHash<std::int64_t, int>{{1, 1}, {2, 2}, {3, 3}}));
    // Both displays are on desktop 2, and the set folds the two into one entry.
    EXPECT_EQ(snapshot.currentSpaceIDs, QSet<std::int64_t>{2});
}

// One window state and the kind it must give. An empty space means the window reports none, and an
// empty subtitle means the kind shows none. The label becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct KindCase {
    const char* label;
    bool minimized;
    bool fullscreen;
    std::optional<std::int64_t> space;
    RunningWindowKind kind;
    std::optional<QString> subtitle;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of KindCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.label;
}

class RunningWindowKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(RunningWindowKindTest, the_first_rule_that_matches_decides) {
    platform::sim::SimDesktop desktop;
    addTwoDisplaysOfDesktops(desktop);
    // Dereferenced unchecked, which holds only because the desktop was given spaces just before.
    const RunningSpaceSnapshot snapshot = *RunningSpaceSnapshot::capture(desktop.platform());
    paneforge::CapturedWindow window;
    window.isMinimized = GetParam().minimized;
    window.isFullscreen = GetParam().fullscreen;
    window.desktopSpace = GetParam().space;
    const RunningWindowKind kind = RunningWindowKind::forWindow(window, snapshot);
    EXPECT_EQ(kind, GetParam().kind);
    EXPECT_EQ(kind.subtitle(), GetParam().subtitle);
}

// The rules in order: minimized, full screen, no space known, current on some display, any other
// space. The first case sets both flags on space 12, which by its space alone would read "Desktop
// 2", yet minimized wins. Space 21 is normal though it is on the second display, since each
// display has its own current space. Space 23 has number 4. Space 22 without the full-screen flag
// and the unknown 99 have no number, so both fall back to "Other Desktop".
INSTANTIATE_TEST_SUITE_P(
    Rules, RunningWindowKindTest,
    testing::Values(
        KindCase{"MinimizedBeforeFullScreen", true, true, 12, RunningWindowKind::minimized(), "Minimized"},
        KindCase{"FullScreen", false, true, 22, RunningWindowKind::fullscreen(), "Full Screen"},
        KindCase{"NoSpaceInformation", false, false, std::nullopt, RunningWindowKind::normal(), std::nullopt},
        KindCase{"OnTheSecondDisplaysCurrentDesktop", false, false, 21, RunningWindowKind::normal(), std::nullopt},
        KindCase{"OnAnotherDesktop", false, false, 23, RunningWindowKind::otherDesktop(4), "Desktop 4"},
        KindCase{"OnASpaceWithoutANumber", false, false, 22, RunningWindowKind::otherDesktop(std::nullopt),
                 "Other Desktop"},
        KindCase{"OnAnUnknownSpace", false, false, 99, RunningWindowKind::otherDesktop(std::nullopt), "Other Desktop"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.label); });

// An app with windows tracked by the window package on a desktop of two spaces.
class RunningWindowEntryTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after the desktop whose platform it is built on, so it is destroyed before it.
    std::unique_ptr<paneforge::Paneforge> facade;
    static constexpr pid_t pid = 701;

    RunningWindowEntryTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        desktop.addSpace("1", {.id = 11, .type = 0}).addSpace("1", {.id = 12, .type = 0});
        platform::sim::SimProcessTable::Process process;
        process.pid = pid;
        desktop.processTable().addProcess(process);
        desktop.addApp({.pid = pid, .bundleIdentifier = "org.example.mail", .name = "Mail"});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        // The facade is shared before tracking starts, and the second of simulated time then lets
        // tracking find the app that entries() looks up.
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
    }
    ~RunningWindowEntryTest() override {
        facade->stopTracking();
        // The shared pointer does not own the facade, so it is cleared here, before the member is
        // destroyed after this body.
        paneforge::Paneforge::setShared(nullptr);
        desktop.settle();
    }
    platform::WindowId addWindow(std::optional<QString> title, std::optional<platform::SpaceId> space,
                                 bool minimized = false) {
        // A window is on screen only if it is on space 11, the current one, and not minimized. An
        // empty space compares unequal to 11, so such a window counts as off screen.
        return desktop.addWindow({.ownerPid = pid,
                                  .title = std::move(title),
                                  .frame = {80, 80, 600, 400},
                                  .isOnScreen = !minimized && space == 11,
                                  .isMinimized = minimized,
                                  .space = space});
    }
    // Builds the entries from what the facade tracks, not from what the test added, so the app
    // must already be tracked or the dereference fails.
    QList<RunningWindowEntry> entries(const std::optional<RunningSpaceSnapshot>& snapshot) {
        QList<RunningWindowEntry> made;
        for (const paneforge::CapturedWindow& window : facade->appState(pid)->windows())
            made.append(RunningWindowEntry::fromWindow(window, snapshot));
        // Sorting by window id makes the result independent of the tracked order. The expected
        // lists rely on ids that grow in the order the windows are added.
        std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return made;
    }
};

TEST_F(RunningWindowEntryTest, windows_read_their_trimmed_title_and_where_they_are) {
    const auto inbox = addWindow(" Inbox \n", 11);
    // A title of nothing but white space is empty once trimmed and gets the same placeholder as a
    // missing title.
    const auto untitled = addWindow(" \t\n", 11, true);
    const auto drafts = addWindow(std::nullopt, 12);
    // The windows were added after tracking began, so time must pass before the facade knows them.
    desktop.advance(2s);
    const auto snapshot = RunningSpaceSnapshot::capture(desktop.platform());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(entries(snapshot),
              (QList<RunningWindowEntry>{{inbox, "Inbox", RunningWindowKind::normal()},
                                         {untitled, "Untitled Window", RunningWindowKind::minimized()},
                                         {drafts, "Untitled Window", RunningWindowKind::otherDesktop(2)}}));
    // Without the desktops a window on another one reads normal; the flags still count.
    EXPECT_EQ(entries(std::nullopt),
              (QList<RunningWindowEntry>{{inbox, "Inbox", RunningWindowKind::normal()},
                                         {untitled, "Untitled Window", RunningWindowKind::minimized()},
                                         {drafts, "Untitled Window", RunningWindowKind::normal()}}));
}

TEST(RunningAppEntry, an_app_with_a_bundle_identifier_gets_its_pin_item_and_one_without_its_own_icon) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    desktop.addApp({.pid = 801, .bundleIdentifier = "org.example.notes", .name = " Notes "});
    desktop.addApp({.pid = 802, .name = "a.out"});
    const auto apps = desktop.platform().workspace().runningApplications();
    // Returns a copy of the app with this pid. The pid must be in the list, because the result of
    // the search is dereferenced without a check.
    const auto app = [&](pid_t pid) {
        return *std::find_if(apps.begin(), apps.end(), [&](auto& a) { return a.pid == pid; });
    };

    const RunningAppEntry notes = RunningAppEntry::fromRunningApp(desktop.platform(), app(801));
    EXPECT_EQ(notes.id, 801);
    EXPECT_EQ(notes.name, "Notes");
    // Asserted, not expected, because the next line dereferences the item.
    ASSERT_TRUE(notes.item);
    EXPECT_EQ(notes.item->appKey(), QString("org.example.notes"));
    EXPECT_TRUE(notes.fallbackIcon.isNull());

    const RunningAppEntry tool = RunningAppEntry::fromRunningApp(desktop.platform(), app(802));
    EXPECT_EQ(tool.name, "a.out");
    // Without a bundle identifier there is no key for a pin item, so the entry carries an icon of
    // its own. The two exclude each other: the app above has the item and a null icon.
    EXPECT_FALSE(tool.item);
    EXPECT_FALSE(tool.fallbackIcon.isNull());
}

} // namespace
} // namespace quayline
