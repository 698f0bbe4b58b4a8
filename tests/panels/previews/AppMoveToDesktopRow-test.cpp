// The desktops an app's windows can move to, on simulated displays: how they are numbered and named, what the row
// and its child panel offer, and which windows a click moves.

#include "panels/previews/AppMoveToDesktopRow.h"

#include "dock/cells/ChildPanelRow.h"
#include "kit/DrawerActionRow.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/action/AppActionsPanel.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::SpaceId;
using platform::WindowId;

// These keys name a display when spaces are added or switched, and match the displayID values 1
// and 2 given to the displays below.
const QString left = QStringLiteral("1");
const QString right = QStringLiteral("2");

class DesktopWorld : public ::testing::Test {
public:
    // Public, not protected, because the setUp functions of the load cases work on the fixture
    // from outside the class.
    DesktopWorld() {
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    }
    ~DesktopWorld() override {
        // Set only by tests that called track(). Tracking stops first, pending work then runs
        // while the facade is alive, and the shared pointer is cleared before the member is
        // destroyed, so nothing can reach a dead facade through it.
        if (facade) {
            facade->stopTracking();
            desktop.settle();
            paneforge::Paneforge::setShared(nullptr);
        }
    }
    void addRightDisplay() {
        // Sits directly to the right of the 1440-wide first display and is taller, 1080 against
        // 900, with both bottoms at y 0.
        desktop.addDisplay({.name = QStringLiteral("Studio"), .frame = {1440, 0, 1920, 1080}, .displayID = 2});
    }
    // Tests add their apps and windows, with their minimized or full-screen state, before calling
    // this; the simulated second gives the facade time to pick them up.
    void track() {
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
    }
    // (number, current, screen name) of each listed desktop.
    using Entry = std::tuple<int, bool, std::optional<QString>>;
    // Flattens the loaded desktops into tuples, so that one comparison covers order, numbering,
    // current mark and screen name.
    QList<Entry> entries() const {
        QList<Entry> list;
        for (const DesktopSpace& d : DesktopSpace::loadAll(desktop.platform()))
            list.append({d.number, d.isCurrent, d.screenName});
        return list;
    }
    AppMoveToDesktopRow::Inputs inputs(std::optional<platform::RunningApp> app, bool canMove = true) {
        // The desktops are loaded when this is called, so spaces have to be added or removed
        // beforehand; inputs built earlier keep the older list.
        return {.runningApp = std::move(app),
                .canMoveWindows = canMove,
                .childPanelDepth = 1,
                .onDismiss = [this] { ++dismissals; },
                .desktops = DesktopSpace::loadAll(desktop.platform())};
    }
    // The desktop rows of the row's child panel: (title, subtitle) in order.
    static QList<DrawerActionRow*> desktopRows(QWidget* child) {
        QList<DrawerActionRow*> rows;
        // The title prefix separates desktop rows from other action rows in the same panel, so a
        // panel that holds only the native section gives an empty list.
        for (DrawerActionRow* row : child->findChildren<DrawerActionRow*>())
            if (row->title().startsWith(QStringLiteral("Desktop "))) rows.append(row);
        return rows;
    }
    static QStringList subtitles(QWidget* child) {
        QStringList texts;
        for (DrawerActionRow* row : desktopRows(child)) {
            QStringList labels;
            // The title is itself a label in the row, so it is skipped here; what remains is the
            // subtitle, giving for example "Desktop 2 | Built-in".
            for (QLabel* label : row->findChildren<QLabel*>())
                if (label->text() != row->title()) labels.append(label->text());
            texts.append(row->title() + QStringLiteral(" | ") + labels.join(u','));
        }
        return texts;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after the desktop whose platform it uses, so it is destroyed first.
    std::unique_ptr<paneforge::Paneforge> facade;
    int dismissals = 0;
};

// ---- the list ----

struct LoadCase {
    const char* name;
    std::function<void(DesktopWorld&)> setUp;
    QList<DesktopWorld::Entry> expected;
};

class DesktopListTest : public DesktopWorld, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DesktopListTest, desktops_are_numbered_from_one_across_displays_and_other_spaces_take_no_number) {
    // The case adds its displays and spaces to this test's own world, on top of the built-in
    // display from the constructor.
    GetParam().setUp(*this);
    EXPECT_EQ(entries(), GetParam().expected);
}

// Stands for a desktop listed without a screen name, as with a single display or with desktops
// shared between displays.
const std::optional<QString> none;
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopListTest,
    ::testing::Values(
        LoadCase{
            "a_full_screen_space_between_two_desktops",
            [](DesktopWorld& w) {
                // Space 12 sits between the two desktops and is left out without leaving a gap: 10
                // becomes number 1 and 11 becomes number 2. Space 10, the first added, is current
                // although no test code selects it.
                w.desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 12, .type = 4}).addSpace(left, {.id = 11});
            },
            {{1, true, none}, {2, false, none}}},
        LoadCase{"two_displays_continue_the_count_and_name_their_screens",
                 [](DesktopWorld& w) {
                     w.addRightDisplay();
                     w.desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 11}).addSpace(left, {.id = 12});
                     w.desktop.addSpace(right, {.id = 20}).addSpace(right, {.id = 21});
                     // Moves the current mark on the right display from its first space to 21. The
                     // left display's three desktops take 1 to 3, so 20 becomes 4 and 21 becomes
                     // 5, and two entries are current, one for each display.
                     w.desktop.spaces().setCurrentSpace(right, 21);
                 },
                 {{1, true, QStringLiteral("Built-in")},
                  {2, false, QStringLiteral("Built-in")},
                  {3, false, QStringLiteral("Built-in")},
                  {4, false, QStringLiteral("Studio")},
                  {5, true, QStringLiteral("Studio")}}},
        LoadCase{
            "desktops_shared_by_every_display_are_listed_once_without_a_screen",
            [](DesktopWorld& w) {
                w.addRightDisplay();
                // Both displays get the same ids, so six additions give three entries. No single
                // screen fits them, which is why the name stays empty even with two displays.
                for (const QString& display : {left, right})
                    w.desktop.addSpace(display, {.id = 1}).addSpace(display, {.id = 2}).addSpace(display, {.id = 3});
            },
            {{1, true, none}, {2, false, none}, {3, false, none}}},
        LoadCase{"no_managed_spaces", [](DesktopWorld&) {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the row and its child panel ----

TEST_F(DesktopWorld, the_child_panel_marks_each_displays_current_desktop_and_names_the_screen_of_the_others) {
    addRightDisplay();
    desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 11});
    // The only space on the right display is its current one, so desktop 3 shows "Current Desktop"
    // where desktop 2 shows its screen's name.
    desktop.addSpace(right, {.id = 20});
    desktop.addApp({.pid = 100, .bundleIdentifier = QStringLiteral("org.example.mail")});
    AppMoveToDesktopRow row(desktop.platform(), inputs(*desktop.workspace().runningApplication(100)));
    ASSERT_NE(row.childPanelRow(), nullptr);
    EXPECT_EQ(row.rowTitle(), "Move Windows to Desktop");
    // The child panel's content is built on request and has no other owner here, so the test holds
    // it.
    std::unique_ptr<QWidget> child(row.childPanelRow()->buildContent());
    EXPECT_EQ(subtitles(child.get()),
              (QStringList{"Desktop 1 | Current Desktop", "Desktop 2 | Built-in", "Desktop 3 | Current Desktop"}));
}

TEST_F(DesktopWorld, without_desktops_to_offer_the_row_shows_the_native_assignment_section_or_nothing) {
    desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 11});
    desktop.addApp({.pid = 100, .bundleIdentifier = QStringLiteral("org.example.mail")});
    const auto app = desktop.workspace().runningApplication(100);

    // Moving is switched off although two desktops exist, so the row has to fall back to the
    // native section.
    AppMoveToDesktopRow::Inputs assigning = inputs(app, false);
    // The section has a title and no items; the title alone is enough for the row to appear and
    // take it as its own.
    assigning.assignTo = NativeDockMenuLayout::Section{QStringLiteral("Assign To"), {}};
    AppMoveToDesktopRow withSection(desktop.platform(), assigning);
    ASSERT_NE(withSection.childPanelRow(), nullptr);
    EXPECT_EQ(withSection.rowTitle(), "Assign To");
    std::unique_ptr<QWidget> child(withSection.childPanelRow()->buildContent());
    // The fallback replaces the desktop list; the two are not shown together.
    EXPECT_TRUE(desktopRows(child.get()).isEmpty());
    EXPECT_EQ(child->findChildren<NativeDockMenuSectionView*>().size(), 1);

    // The same inputs without a section leave nothing to offer, so no child panel row is made.
    EXPECT_EQ(AppMoveToDesktopRow(desktop.platform(), inputs(app, false)).childPanelRow(), nullptr);
    // Removed before inputs() runs again, because that call reloads the list; one desktop then
    // remains, and the app's windows have nowhere else to go.
    desktop.spaces().removeSpace(11);
    EXPECT_EQ(AppMoveToDesktopRow(desktop.platform(), inputs(app)).childPanelRow(), nullptr) << "one desktop only";
    EXPECT_EQ(AppMoveToDesktopRow(desktop.platform(), inputs(std::nullopt)).childPanelRow(), nullptr);
}

TEST_F(DesktopWorld, the_app_actions_panel_of_a_running_app_offers_the_row) {
    desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 11});
    desktop.addApp({.pid = 100, .bundleIdentifier = QStringLiteral("org.example.mail")});
    // Only an app with windows has something to move.
    desktop.addWindow(
        {.ownerPid = 100, .title = "Inbox", .frame = {100, 100, 600, 400}, .isOnScreen = true, .space = SpaceId(10)});
    // The window is added before tracking starts, so the facade knows of it when the panel is
    // built.
    track();
    AppActionsPanelSource source;
    source.state.runningApp = desktop.workspace().runningApplication(100);
    AppActionsPanel panel(desktop.platform(), source);
    ASSERT_NE(panel.moveToDesktopRow(), nullptr);
    // The panel loads the desktops itself: the source given to it names the app but no desktops.
    EXPECT_EQ(panel.moveToDesktopRow()->availableDesktops().size(), 2);
    // The icon's own panel is the main panel: its desktop list is the first child; inside a child, the next one.
    ASSERT_NE(panel.moveToDesktopRow()->childPanelRow(), nullptr);
    EXPECT_EQ(panel.moveToDesktopRow()->childPanelRow()->childPanelDepth(), 0);
    // The depth given to the panel is handed on to the row, so the list opens one level further in
    // than the panel that holds it.
    source.browserChildPanelDepth = 1;
    AppActionsPanel nested(desktop.platform(), source);
    EXPECT_EQ(nested.moveToDesktopRow()->childPanelRow()->childPanelDepth(), 1);
    // A default source has no running app, so the panel leaves the row out altogether.
    EXPECT_EQ(AppActionsPanel(desktop.platform(), AppActionsPanelSource{}).moveToDesktopRow(), nullptr);
}

// ---- moving ----

TEST_F(DesktopWorld, a_click_closes_the_panel_at_once_and_moves_only_the_windows_that_are_open_on_a_desktop) {
    desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 11});
    desktop.addApp({.pid = 100, .bundleIdentifier = QStringLiteral("org.example.mail")});
    auto add = [this](const char* title) {
        return desktop.addWindow({.ownerPid = 100,
                                  .title = QString::fromLatin1(title),
                                  .frame = {100, 100, 600, 400},
                                  .isOnScreen = true,
                                  .space = SpaceId(10)});
    };
    // Four windows start alike on space 10. Two are then changed, folded to minimized and video to
    // full screen, so any difference in the outcome comes from that state.
    const WindowId inbox = add("Inbox"), draft = add("Draft"), folded = add("Folded"), video = add("Video");
    desktop.windowServer().setMinimized(folded, true);
    desktop.windowServer().changeWindow(video, [](platform::WindowInfo& w) { w.isFullScreen = true; });
    track();
    AppMoveToDesktopRow row(desktop.platform(), inputs(desktop.workspace().runningApplication(100)));
    std::unique_ptr<QWidget> child(row.childPanelRow()->buildContent());
    // Index 1 is the row "Desktop 2", which stands for space 11; space 10 is the current desktop.
    desktopRows(child.get()).at(1)->trigger();
    // Checked before time moves on: the dismissal runs inside the click, while the windows are
    // still on space 10.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(desktop.windowServer().window(inbox)->space, SpaceId(10)) << "the moves come after the click";
    desktop.advance(1s);
    EXPECT_EQ(desktop.windowServer().window(inbox)->space, SpaceId(11));
    EXPECT_EQ(desktop.windowServer().window(draft)->space, SpaceId(11));
    // The minimized and the full-screen window stay behind after the same simulated second that
    // was enough for the other two.
    EXPECT_EQ(desktop.windowServer().window(folded)->space, SpaceId(10));
    EXPECT_EQ(desktop.windowServer().window(video)->space, SpaceId(10));
}

TEST_F(DesktopWorld, windows_sent_to_a_desktop_of_another_display_land_inside_it) {
    addRightDisplay();
    desktop.addSpace(left, {.id = 10}).addSpace(right, {.id = 20});
    desktop.addApp({.pid = 100, .bundleIdentifier = QStringLiteral("org.example.mail")});
    const WindowId inbox = desktop.addWindow(
        {.ownerPid = 100, .title = "Inbox", .frame = {100, 100, 600, 400}, .isOnScreen = true, .space = SpaceId(10)});
    track();
    AppMoveToDesktopRow row(desktop.platform(), inputs(desktop.workspace().runningApplication(100)));
    std::unique_ptr<QWidget> child(row.childPanelRow()->buildContent());
    // Numbering continues across displays, so index 1 is the first desktop of the right display,
    // space 20.
    desktopRows(child.get()).at(1)->trigger();
    desktop.advance(1s);
    EXPECT_EQ(desktop.windowServer().window(inbox)->space, SpaceId(20));
    // Display frames are bottom-left based; window frames top-left based on the 900-high primary display.
    const QRectF studio(1440, 900 - 1080, 1920, 1080);
    const QRectF frame = desktop.windowServer().window(inbox)->frame;
    // The window starts at x 100, left of 1440, so a changed space alone would not pass: its frame
    // has to move too. At its original width of 600, x can be at most 3360 - 600 = 2760.
    EXPECT_TRUE(studio.contains(frame)) << frame.x() << "," << frame.y();
}

TEST_F(DesktopWorld, an_app_with_only_minimized_windows_moves_nothing_and_still_closes_the_panel) {
    desktop.addSpace(left, {.id = 10}).addSpace(left, {.id = 11});
    desktop.addApp({.pid = 100, .bundleIdentifier = QStringLiteral("org.example.mail")});
    const WindowId folded =
        desktop.addWindow({.ownerPid = 100, .title = "Folded", .frame = {100, 100, 600, 400}, .space = SpaceId(10)});
    // Minimized before tracking starts, so the click finds no window it may move.
    desktop.windowServer().setMinimized(folded, true);
    track();
    AppMoveToDesktopRow row(desktop.platform(), inputs(desktop.workspace().runningApplication(100)));
    std::unique_ptr<QWidget> child(row.childPanelRow()->buildContent());
    desktopRows(child.get()).at(1)->trigger();
    desktop.advance(1s);
    // The panel closes because of the click, not because of a finished move: the count is 1
    // although the window is still on space 10.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(desktop.windowServer().window(folded)->space, SpaceId(10));
}

} // namespace
} // namespace quayline
