/*
 * Exercises the general settings page against a simulated desktop: dock position and per-display
 * overrides, auto-hide, startup, window behaviour and the system Dock. Most tests write settings,
 * open the page through the fixture, change something through a control or the store, settle, and
 * then read the rows, the store or the debug log. RunningApp and NativeDockHooks stand in for the
 * application and the system Dock helpers and record what the page asks of them. Parameterized
 * suites cover rules that are tables of cases. Page and test share one settings store, so starting
 * values are written before open().
 */
#include "settingswindow/pages/GeneralSettingsPage.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/windows/ScreenCoordinatorParts.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimSystemDock.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/pages/DisplayOverrideRows.h"
#include "settingswindow/pages/GeneralAutoHideSection.h"
#include "settingswindow/pages/GeneralNativeDockSection.h"
#include "settingswindow/pages/GeneralPositionSection.h"
#include "settingswindow/pages/GeneralStartupSection.h"
#include "settingswindow/pages/GeneralWindowBehaviorSection.h"
#include "settingswindow/pages/PermissionGatedToggles.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::DisplayInfo;
namespace Keys = SettingsKeys;

// Builds a display whose model and serial numbers both equal its id, so displays with different
// ids also differ in their hardware numbers. The visible frame equals the full frame, which leaves
// no strip reserved for panels.
DisplayInfo display(const char* name, quint32 id, QRectF frame, bool isMain = false) {
    DisplayInfo info;
    info.name = QLatin1String(name);
    info.displayID = id;
    info.frame = frame;
    info.visibleFrame = frame;
    info.vendorNumber = 0x1234;
    info.modelNumber = id;
    info.serialNumber = id;
    info.isMain = isMain;
    return info;
}

// The two displays stand side by side: the external one starts at x = 1290, where the built-in one
// ends. The built-in one is the main display, which the main-screen mode test depends on.
const DisplayInfo builtIn = display("Built-in", 1, {0, 0, 1290, 800}, true);
const DisplayInfo external = display("External", 2, {1290, 0, 1200, 1600});

// The application as the page reaches it: what it was asked to do, and the coordinator when there is one.
class RunningApp : public AppActionsProtocol {
public:
    void initializeApp() override {}
    // Counts the call and flips the flag, so a test can check the number of requests while
    // hasStatusBarItem() keeps giving a matching answer.
    void installStatusItem() override {
        ++installs;
        statusItem = true;
    }
    void removeStatusItem() override {
        ++removals;
        statusItem = false;
    }
    // Keeps the values in order, so an unwanted extra call shows up as well as a wrong value.
    void setWindowPreviewsEnabled(bool enabled) override { previewsEnabled.push_back(enabled); }
    void relaunchApplication() override {}
    void quitApplication() override {}
    ScreenCoordinator* windowsManager() const override { return coordinator; }
    bool hasStatusBarItem() const override { return statusItem; }

    // Not owned. Null stands for an application that has no coordinator; a test that sets it keeps
    // the coordinator alive itself.
    ScreenCoordinator* coordinator = nullptr;
    bool statusItem = true;
    int installs = 0;
    int removals = 0;
    std::vector<bool> previewsEnabled;
};

class GeneralSettingsPageTest : public ::testing::Test {
protected:
    // The temporary store and the desktop are members, so both exist before this body uses them.
    // Debug mode is switched on before the logger is installed, because several tests count
    // rebuilds by their log lines.
    GeneralSettingsPageTest() {
        desktop.addDisplay(builtIn);
        SettingsStore::write(Keys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
    }
    // The page goes first, while the logger is still installed and the desktop it refers to still
    // exists.
    ~GeneralSettingsPageTest() override {
        page.reset();
        DebugLogger::uninstall();
    }

    // Replaces a page opened earlier in the same test. The new page is constructed before the old
    // one is destroyed, since the assignment happens last. The page is returned shown and settled,
    // so work it queued on appearing has run before the first check.
    GeneralSettingsPage& open(AppActionsProtocol* actions = nullptr, SettingsPageHooks hooks = {}) {
        page = std::make_unique<GeneralSettingsPage>(desktop.platform(), actions, std::move(hooks));
        page->resize(640, 1200);
        page->show();
        settle();
        return *page;
    }
    void settle() { desktop.settle(); }
    // Per-display settings are maps keyed by this identifier, not by displayID. The desktop's
    // display list is an input to it, so the tests add a display before asking for its key.
    QString key(const DisplayInfo& screen) {
        return ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen);
    }
    // Looks the rows up by key on each call, and tests call it again after settling instead of
    // keeping a reference across a change of settings. A missing display is reported as a failure,
    // and the first rows are returned just so there is a reference to give back; that needs at
    // least one set of rows.
    DisplayOverrideRows& rowsOf(const DisplayInfo& screen) {
        for (DisplayOverrideRows* rows : page->positionSection().displayRows())
            if (rows->displayKey() == key(screen)) return *rows;
        ADD_FAILURE() << "no rows for " << screen.name.toStdString();
        return *page->positionSection().displayRows().front();
    }
    // The row must contain a label with this object name, because the result of the search is
    // dereferenced directly.
    static QString descriptionOf(const QWidget& row) {
        return row.findChild<QLabel*>(QStringLiteral("settingsDescription"))->text();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<GeneralSettingsPage> page;
};

// The bound of the Anchor Offset sliders: half the longest dock-side extent, in tens, never below 500.
struct AnchorOffsetCase {
    const char* name;
    QList<QSizeF> screens;
    DockPosition position;
    double expected;
};

// Adds a case parameter to the page fixture, so each case starts with its own temporary store and
// simulated desktop.
class MaxAnchorOffset : public GeneralSettingsPageTest, public ::testing::WithParamInterface<AnchorOffsetCase> {};

TEST_P(MaxAnchorOffset, follows_the_longest_dock_side) {
    const AnchorOffsetCase& row = GetParam();
    QList<DisplayInfo> screens;
    // The screens share one origin and get the ids 10, 11 and so on; the expected bounds depend on
    // their sizes. They are passed as an argument and are not added to the desktop.
    for (int i = 0; i < row.screens.size(); ++i)
        screens << display("Screen", 10 + i, {0, 0, row.screens[i].width(), row.screens[i].height()});
    // None of these screens has an override, so the stored global position picks the side that is
    // measured: the width for bottom and top, the height for left.
    SettingsStore::write(Keys::dockPosition(), row.position);
    EXPECT_EQ(GeneralSettingsPage::maxAnchorOffset(desktop.platform().displays(), screens), row.expected);
}

// Some rows traced: 1290 wide at the bottom halves to 645 and rounds up to 650; 900 halves to 450
// and is lifted to 500; 1600 by 3000 at the top uses the width and gives 800, not 1500. Of two
// screens giving 650 and 1500 the larger bound wins, and an empty list falls back to 500.
INSTANTIATE_TEST_SUITE_P(
    Screens, MaxAnchorOffset,
    ::testing::Values(AnchorOffsetCase{"WideBottom", {{3000, 1000}}, DockPosition::bottom, 1500},
                      AnchorOffsetCase{"TallLeft", {{1000, 1600}}, DockPosition::left, 800},
                      AnchorOffsetCase{"RoundedUp", {{1290, 800}}, DockPosition::bottom, 650},
                      AnchorOffsetCase{"SmallScreen", {{900, 600}}, DockPosition::bottom, 500},
                      AnchorOffsetCase{"TopCountsItsWidth", {{1600, 3000}}, DockPosition::top, 800},
                      AnchorOffsetCase{"LongestOfTwo", {{1290, 800}, {3000, 1000}}, DockPosition::bottom, 1500},
                      AnchorOffsetCase{"NoScreens", {}, DockPosition::bottom, 500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralSettingsPageTest, a_display_override_decides_its_own_extent_and_the_sliders_take_the_bound) {
    desktop.addDisplay(external);
    // The external display is 1600 tall: on the left its side gives 800; at the bottom its 1200 width gives 600.
    SettingsStore::write(Keys::displayDockPositionMapping(), {{key(external), DockPosition::left}});
    SettingsStore::write(Keys::dockPinEnabled(), true);
    open();
    // The global slider and the display's own one take the same bound, the largest over the
    // displays: 800 from the external one against 650 from the built-in one.
    EXPECT_EQ(page->positionSection().anchorOffsetSlider().range().maximum, 800);
    EXPECT_EQ(rowsOf(external).pinOffsetSlider().range().maximum, 800);
    EXPECT_TRUE(page->showsRow(&page->positionSection().verticalNote()));

    rowsOf(external).setEdge(DisplayDockPositionSelection::global);
    settle();
    // With the override gone both displays count their width: 1290 gives 645, rounded up to 650,
    // and 1200 gives 600, so the bound drops to 650.
    EXPECT_EQ(page->positionSection().anchorOffsetSlider().range().maximum, 650);
    EXPECT_FALSE(page->showsRow(&page->positionSection().verticalNote()));
}

// Which settings rebuild the dock windows through the page: the six that choose screens, edges, profiles and the
// fullscreen rule, and nothing else.
struct RebuildCase {
    const char* name;
    // Receives the settings key of the external display; cases about global settings ignore it.
    std::function<void(const QString& external)> change;
    // Exact number of additional rebuild log lines expected; 0 means the change must leave the
    // windows alone.
    int rebuilds;
};

class RebuildOnChange : public GeneralSettingsPageTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildOnChange, logs_and_rebuilds_only_for_the_signature_settings) {
    // The display is added before the coordinator is made, so the coordinator starts out with both
    // displays, which the window count of 2 below confirms.
    desktop.addDisplay(external);
    test::ScreenCoordinatorParts parts(desktop.platform());
    std::unique_ptr<ScreenCoordinator> coordinator = parts.makeCoordinator();
    settle();
    RunningApp app;
    // This is the page's route to the coordinator; with the pointer left null there would be
    // nothing to ask for a rebuild.
    app.coordinator = coordinator.get();
    open(&app);
    ASSERT_EQ(coordinator->windowCount(), 2);
    // Starting the coordinator and opening the page may already have logged rebuilds, so the
    // difference after the change is what gets compared.
    const int before = int(test::debugLogLines(desktop, QStringLiteral("[Screen] rebuildWindows")).size());

    GetParam().change(key(external));
    settle();
    EXPECT_EQ(test::debugLogLines(desktop, QStringLiteral("[Screen] rebuildWindows")).size() - before,
              GetParam().rebuilds);
}

// A count of 1 is exact, so a change handled twice fails just like one that is missed. The anchor,
// offset, margin and auto-hide cases guard the other side: they adjust a dock without replacing
// its window.
INSTANTIATE_TEST_SUITE_P(
    Settings, RebuildOnChange,
    ::testing::Values(
        RebuildCase{"Position", [](const QString&) { SettingsStore::write(Keys::dockPosition(), DockPosition::left); },
                    1},
        RebuildCase{"ScreenMode",
                    [](const QString&) { SettingsStore::write(Keys::dockScreenMode(), DockScreenMode::mainScreen); },
                    1},
        RebuildCase{"HideInFullscreen", [](const QString&) { SettingsStore::write(Keys::hideInFullscreen(), false); },
                    1},
        RebuildCase{"DisplayPosition",
                    [](const QString& id) {
                        SettingsStore::write(Keys::displayDockPositionMapping(), {{id, DockPosition::right}});
                    },
                    1},
        RebuildCase{"DisplayProfile",
                    [](const QString& id) {
                        SettingsStore::write(Keys::displayProfileMapping(), {{id, "work"}});
                    },
                    1},
        RebuildCase{"DisplayEnabled",
                    [](const QString& id) {
                        SettingsStore::write(Keys::displayDockEnabledMapping(), {{id, false}});
                    },
                    1},
        RebuildCase{"Anchor", [](const QString&) { SettingsStore::write(Keys::dockPinEnabled(), true); }, 0},
        RebuildCase{"AnchorOffset", [](const QString&) { SettingsStore::write(Keys::dockPinOffset(), 240.0); }, 0},
        RebuildCase{"DisplayAnchorOffset",
                    [](const QString& id) {
                        SettingsStore::write(Keys::displayDockPinOffsetMapping(), {{id, 30.0}});
                    },
                    0},
        RebuildCase{"ScreenMargin", [](const QString&) { SettingsStore::write(Keys::dockScreenMargin(), 40.0); }, 0},
        RebuildCase{"AutoHide", [](const QString&) { SettingsStore::write(Keys::enableAutoHide(), true); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralSettingsPageTest, without_a_coordinator_a_signature_change_only_writes_the_setting) {
    // The coordinator pointer stays null here. The picker's choice must still reach the store, and
    // no rebuild line may be logged.
    RunningApp app;
    open(&app);
    page->positionSection().orientationPicker().choose(int(DockPosition::right));
    settle();
    EXPECT_EQ(SettingsStore::read(Keys::dockPosition()), DockPosition::right);
    EXPECT_TRUE(test::debugLogLines(desktop, QStringLiteral("[Screen] rebuildWindows")).isEmpty());
}

TEST_F(GeneralSettingsPageTest, orientation_offers_no_top_and_shows_a_stored_top_as_bottom) {
    SettingsStore::write(Keys::dockPosition(), DockPosition::top);
    open();
    tunewell::SettingsPicker& orientation = page->positionSection().orientationPicker();
    EXPECT_EQ(orientation.optionTexts(), (QStringList{"Bottom", "Left", "Right"}));
    // The picker has no entry for top, so it selects bottom while the store goes on holding top.
    // Writing the shown value back would change the user's setting merely by opening the page.
    EXPECT_EQ(orientation.selection().toInt(), int(DockPosition::bottom));
    EXPECT_EQ(SettingsStore::read(Keys::dockPosition()), DockPosition::top) << "showing it writes nothing";
}

TEST_F(GeneralSettingsPageTest, the_anchor_replaces_the_margin_and_the_taskbar_hides_both) {
    open();
    GeneralPositionSection& position = page->positionSection();
    // The section is expanded first, so the visibility checks below tell about the anchor setting
    // and not about a folded section.
    position.anchorSection().setExpanded(true, false);
    // isVisibleTo() asks whether the row would show if the section did, so the answer does not
    // depend on the section itself being on screen.
    EXPECT_TRUE(position.screenMarginSlider().isVisibleTo(&position.anchorSection()));
    EXPECT_FALSE(position.anchoredEndPicker().isVisibleTo(&position.anchorSection()));
    position.anchorToggle().click();
    settle();
    EXPECT_TRUE(SettingsStore::read(Keys::dockPinEnabled()));
    EXPECT_TRUE(position.anchoredEndPicker().isVisibleTo(&position.anchorSection()));
    EXPECT_FALSE(position.screenMarginSlider().isVisibleTo(&position.anchorSection()));

    // The taskbar style takes away the whole section, so the check moves from single rows to the
    // section itself.
    SettingsStore::write(Keys::dockStyle(), DockStyle::taskbar);
    settle();
    EXPECT_FALSE(page->showsRow(&position.anchorSection()));
}

// Rows that exist only while the setting above them is on (or, for the note, off).
struct DependentRowCase {
    const char* name;
    const SettingsKey<bool>& key;
    // A function rather than a widget pointer, because the page does not exist yet when the case
    // table is built. The lambdas capture nothing, so they convert to this plain pointer.
    QWidget* (*row)(GeneralSettingsPage&);
    // False turns the rule around: the menu bar icon note shows while the icon is switched off.
    bool shownWhenOn;
};

class DependentRows : public GeneralSettingsPageTest, public ::testing::WithParamInterface<DependentRowCase> {};

TEST_P(DependentRows, follow_their_switch) {
    const DependentRowCase& row = GetParam();
    // Both the state the page opens with and a change while it is open are checked. For the note,
    // with shownWhenOn false, the row is expected at first and must be gone after the setting
    // turns on.
    SettingsStore::write(row.key, false);
    open();
    EXPECT_EQ(page->showsRow(row.row(*page)), !row.shownWhenOn);
    SettingsStore::write(row.key, true);
    settle();
    EXPECT_EQ(page->showsRow(row.row(*page)), row.shownWhenOn);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, DependentRows,
    ::testing::Values(
        DependentRowCase{"FlushAndExcludedApps", Keys::avoidDockOverlap(),
                         [](GeneralSettingsPage& page) { return page.windowBehaviorSection().overlapOptions(); }, true},
        DependentRowCase{"MaximizedWindows", Keys::hideInFullscreen(),
                         [](GeneralSettingsPage& page) { return page.windowBehaviorSection().maximizedWindowsRow(); },
                         true},
        DependentRowCase{"AutoHideOptions", Keys::enableAutoHide(),
                         [](GeneralSettingsPage& page) { return page.autoHideSection().options(); }, true},
        DependentRowCase{"MenuBarIconNote", Keys::showMenuBarIcon(),
                         [](GeneralSettingsPage& page) -> QWidget* { return &page.startupSection().menuBarIconNote(); },
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralSettingsPageTest, a_display_plugged_in_while_shown_brings_the_mode_picker_and_its_rows) {
    open();
    GeneralPositionSection& position = page->positionSection();
    EXPECT_TRUE(position.displaysNote().text().startsWith(QLatin1String("Connect another display")));
    EXPECT_FALSE(page->showsRow(&position.screenModePicker()));
    // A single display leaves nothing to choose between, so it gets no override rows of its own
    // either.
    EXPECT_TRUE(position.displayRows().empty());

    desktop.addDisplay(external);
    settle();
    EXPECT_TRUE(position.displaysNote().text().startsWith(QLatin1String("Turn the dock on or off per display")));
    EXPECT_TRUE(page->showsRow(&position.screenModePicker()));
    // Both displays get rows now, including the built-in one that had none before; the external
    // display comes second.
    ASSERT_EQ(position.displayRows().size(), 2u);
    EXPECT_EQ(position.displayRows()[1]->header()->text(), QStringLiteral("External"));
}

TEST_F(GeneralSettingsPageTest, use_global_removes_the_display_edge_entry) {
    desktop.addDisplay(external);
    // Two entries, so the test can tell removing one display's entry from clearing the whole map.
    SettingsStore::write(Keys::displayDockPositionMapping(),
                         {{key(external), DockPosition::top}, {key(builtIn), DockPosition::left}});
    open();
    DisplayOverrideRows& rows = rowsOf(external);
    EXPECT_EQ(rows.edgePicker().selection().toInt(), int(DisplayDockPositionSelection::bottom))
        << "top shows as bottom";
    EXPECT_EQ(rows.edgeDescription(), QStringLiteral("Override: Bottom"));

    // Global is stored as the absence of an entry, so this choice has to delete the key and not
    // write the current global edge; otherwise the display would stop following later changes of
    // the global setting.
    rows.edgePicker().choose(int(DisplayDockPositionSelection::global));
    settle();
    const auto mapping = SettingsStore::read(Keys::displayDockPositionMapping());
    EXPECT_FALSE(mapping.contains(key(external)));
    EXPECT_EQ(mapping.at(key(builtIn)), DockPosition::left) << "the other display keeps its own";
    EXPECT_EQ(descriptionOf(rowsOf(external).edgePicker()), QStringLiteral("Using global bottom"));
}

TEST_F(GeneralSettingsPageTest, show_dock_always_writes_an_entry_and_main_screen_mode_locks_the_switches) {
    desktop.addDisplay(external);
    open();
    DisplayOverrideRows& rows = rowsOf(external);
    EXPECT_EQ(rows.dockEnabledDescription(), QStringLiteral("Shown by default on this display"));
    // The first click turns the dock off and the second turns it on again. The result looks like
    // the default, yet an entry of true stays, and the description changes from the default
    // wording to an explicit one.
    rows.showDockToggle().click();
    settle();
    rowsOf(external).showDockToggle().click();
    settle();
    EXPECT_EQ(SettingsStore::read(Keys::displayDockEnabledMapping()).at(key(external)), true);
    EXPECT_EQ(descriptionOf(rowsOf(external).showDockToggle()), QStringLiteral("Dock shown on this display"));

    // In main-screen mode the switches show the mode's outcome rather than the stored entries: the
    // external one reads as off although true was stored for it above. The edge picker remains for
    // the display that carries the dock.
    page->positionSection().screenModePicker().choose(int(DockScreenMode::mainScreen));
    settle();
    EXPECT_FALSE(rowsOf(builtIn).showDockToggle().isEnabled());
    EXPECT_TRUE(rowsOf(builtIn).showDockToggle().isChecked());
    EXPECT_FALSE(rowsOf(external).showDockToggle().isChecked());
    EXPECT_TRUE(page->showsRow(&rowsOf(builtIn).edgePicker()));
    EXPECT_FALSE(page->showsRow(&rowsOf(external).edgePicker()));
}

TEST_F(GeneralSettingsPageTest, a_display_pinned_to_a_missing_profile_follows_the_active_one) {
    desktop.addDisplay(external);
    // The shared manager is a raw pointer to this local object. That is why the end of the test
    // destroys the page first and then clears the pointer, before the manager goes out of scope.
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    SettingsStore::write(Keys::displayProfileMapping(), {{key(external), QStringLiteral("gone")}});
    open();
    tunewell::SettingsPicker* picker = rowsOf(external).profilePicker();
    ASSERT_NE(picker, nullptr);
    // An index of -1 means the combo box has no selection: the stored profile matches none of its
    // options.
    EXPECT_EQ(picker->findChild<QComboBox*>()->currentIndex(), -1);
    EXPECT_EQ(rowsOf(external).profileDescription(), QStringLiteral("Follows the active profile"));
    // Choosing to follow the active profile removes the stale entry, which leaves the map empty.
    picker->choose(QString());
    settle();
    EXPECT_TRUE(SettingsStore::read(Keys::displayProfileMapping()).empty());
    page.reset();
    DockProfileManager::setShared(nullptr);
}

TEST_F(GeneralSettingsPageTest, a_display_offset_equal_to_the_global_one_is_no_entry) {
    desktop.addDisplay(external);
    SettingsStore::write(Keys::dockPinEnabled(), true);
    open();
    // 200 differs from the global offset, so it is stored under the display's key.
    rowsOf(external).pinOffsetSlider().slideTo(200);
    settle();
    EXPECT_EQ(SettingsStore::read(Keys::displayDockPinOffsetMapping()).at(key(external)), 200);
    EXPECT_TRUE(descriptionOf(rowsOf(external).pinOffsetSlider()).startsWith(QLatin1String("This display uses")));
    // 100 is the global offset here, so sliding to it drops the entry instead of storing 100. The
    // display then follows the global offset again.
    rowsOf(external).pinOffsetSlider().slideTo(100);
    settle();
    EXPECT_TRUE(SettingsStore::read(Keys::displayDockPinOffsetMapping()).empty());
}

TEST_F(GeneralSettingsPageTest, changes_act_on_the_application_only_after_the_page_came_on_screen) {
    RunningApp app;
    // Written before the page opens, so the page has to take it as its starting value and not as a
    // change to report.
    SettingsStore::write(Keys::avoidDockOverlap(), true);
    open(&app);
    EXPECT_TRUE(app.previewsEnabled.empty()) << "the value present on appearing is no change";

    SettingsStore::write(Keys::avoidDockOverlap(), false);
    settle();
    // The vector has one element: the change is passed on once, with the new value.
    EXPECT_EQ(app.previewsEnabled, std::vector<bool>{false});

    // The icon is on at first, so this click removes it and brings up the note; the second click
    // reverses both.
    page->startupSection().menuBarIconToggle().click();
    settle();
    EXPECT_EQ(app.removals, 1);
    EXPECT_TRUE(page->showsRow(&page->startupSection().menuBarIconNote()));
    page->startupSection().menuBarIconToggle().click();
    settle();
    EXPECT_EQ(app.installs, 1);
    EXPECT_FALSE(page->showsRow(&page->startupSection().menuBarIconNote()));
}

TEST_F(GeneralSettingsPageTest, a_refused_login_item_leaves_the_switch_at_the_desktops_state) {
    open();
    tunewell::SettingsToggle& launch = page->startupSection().launchAtLoginToggle();
    // The request is made and fails. The switch must fall back to off, and this falling back must
    // not be taken for a user's click, which would show up as an unregister request.
    desktop.loginItems().setFailsRequests(true);
    launch.click();
    settle();
    EXPECT_FALSE(launch.isChecked());
    EXPECT_EQ(desktop.loginItems().registerRequests(), 1);
    EXPECT_EQ(desktop.loginItems().unregisterRequests(), 0);

    desktop.loginItems().setFailsRequests(false);
    launch.click();
    settle();
    EXPECT_TRUE(launch.isChecked());
    EXPECT_EQ(desktop.loginItems().status(), platform::LoginItemStatus::enabled);
}

// The system Dock's helpers as the page calls them.
struct NativeDockHooks {
    // The lambdas capture this, so the object has to stay where it is for as long as the page may
    // call them.
    SettingsPageHooks hooks() {
        return {.readNativeDockPreference = [this](const QString& key) -> std::optional<QString> {
                    // A key missing from the map gives nullopt, so an absent preference differs
                    // from an empty one.
                    const auto value = preferences.find(key);
                    return value == preferences.end() ? std::nullopt : std::optional(value->second);
                },
                .hideNativeDock = [this] { calls << QStringLiteral("hide"); },
                .restoreNativeDock = [this] { calls << QStringLiteral("restore"); },
                .applyNativeDockPosition =
                    [this](NativeDockPosition position) {
                        // Recorded as the raw name of the position, so a move to the right appears
                        // as "right" in calls.
                        calls << OptionEnumeration<NativeDockPosition>::rawValue(position);
                    }};
    }
    std::map<QString, QString> preferences;
    QStringList calls;
};

TEST_F(GeneralSettingsPageTest, coming_on_screen_shows_the_system_dock_as_it_stands_without_touching_it) {
    NativeDockHooks dock;
    // From these two values the page concludes that the Dock is hidden and on the left, and it
    // brings the stored settings in line. That update must not be treated as a user's change, or
    // the helpers would run merely on opening.
    dock.preferences = {{"autohide-delay", "1000.0"}, {"orientation", "left"}};
    open(nullptr, dock.hooks());
    EXPECT_TRUE(SettingsStore::read(Keys::nativeDockDisabled()));
    EXPECT_EQ(SettingsStore::read(Keys::nativeDockPosition()), NativeDockPosition::left);
    EXPECT_TRUE(page->nativeDockSection()->hideSwitch().isChecked());
    EXPECT_TRUE(dock.calls.isEmpty());

    page->nativeDockSection()->positionPicker().choose(int(NativeDockPosition::right));
    settle();
    EXPECT_EQ(dock.calls, QStringList{"right"});
}

TEST_F(GeneralSettingsPageTest, an_unreadable_system_dock_reads_as_shown_at_the_bottom) {
    // Both stored values differ from the expected ones, so the checks prove that opening without a
    // readable preference overwrites them.
    SettingsStore::write(Keys::nativeDockDisabled(), true);
    SettingsStore::write(Keys::nativeDockPosition(), NativeDockPosition::right);
    open();
    EXPECT_FALSE(SettingsStore::read(Keys::nativeDockDisabled()));
    EXPECT_EQ(SettingsStore::read(Keys::nativeDockPosition()), NativeDockPosition::bottom);
    EXPECT_FALSE(page->showsRow(page->nativeDockSection()->hiddenOptions()));
}

TEST_F(GeneralSettingsPageTest, hiding_the_system_dock_runs_the_helper_and_rebuilds_the_docks_later) {
    test::ScreenCoordinatorParts parts(desktop.platform());
    std::unique_ptr<ScreenCoordinator> coordinator = parts.makeCoordinator();
    settle();
    RunningApp app;
    app.coordinator = coordinator.get();
    // No preferences are set, so the system Dock starts as shown at the bottom, the edge the dock
    // itself uses. That shared edge is what makes the recommendation note appear.
    NativeDockHooks dock;
    open(&app, dock.hooks());

    page->nativeDockSection()->hideSwitch().click();
    settle();
    EXPECT_EQ(dock.calls, QStringList{"hide"});
    EXPECT_TRUE(SettingsStore::read(Keys::nativeDockDisabled()));
    EXPECT_TRUE(page->showsRow(page->nativeDockSection()->hiddenOptions()));
    ASSERT_NE(page->nativeDockSection()->recommendationNote(), nullptr);
    EXPECT_EQ(page->nativeDockSection()->recommendationNote()->text(),
              QStringLiteral("Since Quayline Pro is on the bottom, we recommend moving the native dock to the left to "
                             "avoid overlap."));
    // The coordinator follows the new full-screen area itself at once; the page's own rebuild comes 1.5 s later.
    int rebuilds = 0;
    // Connected after the immediate reaction has settled, so the counter sees just what happens
    // from here on.
    QObject::connect(coordinator.get(), &ScreenCoordinator::windowsChanged, [&rebuilds] { ++rebuilds; });
    // The two steps bracket the 1.5 s delay: nothing by 1 s, the rebuild by 2 s.
    desktop.advance(1s);
    EXPECT_EQ(rebuilds, 0);
    desktop.advance(1s);
    EXPECT_GT(rebuilds, 0);
    EXPECT_EQ(test::debugLogLines(desktop, QStringLiteral("[Screen] rebuildWindows")).size(), 2);
}

struct RecommendationCase {
    const char* name;
    DockPosition dock;
    NativeDockPosition native;
    const char* expected; // empty: no note
};

class NativeDockRecommendation : public GeneralSettingsPageTest,
                                 public ::testing::WithParamInterface<RecommendationCase> {};

TEST_P(NativeDockRecommendation, points_away_from_the_dock) {
    // The text is worked out from the two stored edges by a static function, so no page is opened.
    SettingsStore::write(Keys::dockPosition(), GetParam().dock);
    SettingsStore::write(Keys::nativeDockPosition(), GetParam().native);
    EXPECT_EQ(GeneralNativeDockSection::recommendationText(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, NativeDockRecommendation,
    ::testing::Values(RecommendationCase{"BothLeft", DockPosition::left, NativeDockPosition::left,
                                         "Since Quayline Pro is on the left, we recommend moving the native dock to "
                                         "the right to avoid overlap."},
                      RecommendationCase{"BottomAndLeft", DockPosition::bottom, NativeDockPosition::left, ""},
                      RecommendationCase{"TopAndRight", DockPosition::top, NativeDockPosition::right,
                                         "Since Quayline Pro is on the top, we recommend moving the native dock to "
                                         "the left to avoid overlap."}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a system Dock (X11) nothing hides, moves or restores one, and no overview reveals the dock.
TEST_F(GeneralSettingsPageTest, without_a_system_dock_its_section_and_the_overview_switch_are_not_offered) {
    // Switched off before the page is built. The section and the toggle are then null rather than
    // hidden, so code that uses these accessors has to check the pointer.
    desktop.systemDock().setAvailable(false);
    open();
    EXPECT_EQ(page->nativeDockSection(), nullptr);
    EXPECT_EQ(page->autoHideSection().missionControlToggle(), nullptr);
    // A search must not lead to a row that does not exist, so each of these ids has to resolve to
    // nothing.
    for (const char* id : {"general.hideNativeDock", "general.nativeDockPosition", "general.restoreNativeDockOnQuit",
                           "general.hideNativeDockInMissionControl", "general.autoHideRevealInMissionControl"})
        EXPECT_EQ(page->searchTarget(QLatin1String(id)), nullptr) << id;
    // The rest of the page is there and follows the settings.
    SettingsStore::write(Keys::enableAutoHide(), true);
    settle();
    EXPECT_TRUE(page->showsRow(page->autoHideSection().options()));
}

// Where docks stay above every window anyway (X11) keeping them above the desktop's overlays changes nothing.
TEST_F(GeneralSettingsPageTest, keep_dock_above_shows_only_where_the_desktop_has_overlays_of_its_own) {
    for (const bool overlays : {false, true}) {
        // The flag is set before open(), and each pass gets a page of its own.
        desktop.overlayLayer().setHasSystemOverlays(overlays);
        open();
        EXPECT_EQ(page->showsRow(&page->windowBehaviorSection().layering()), overlays);
    }
}

// The permission-gated switches list what their feature needs, and restart through the application's relaunch.
TEST(PermissionGatedToggles, list_their_permissions_and_restart_through_the_relaunch_once_a_grant_was_asked) {
    int relaunches = 0;
    // The kit is installed through a static function and its callback refers to a local, so it has
    // to be uninstalled before the test ends.
    tunewell::SettingsKit::install({.relaunch = [&relaunches] { ++relaunches; }});
    WindowPreviewsToggle previews(true, {.accessibilityGranted = true, .screenCaptureGranted = false});
    EXPECT_TRUE(previews.isChecked());
    const auto& entries = previews.note()->permissions();
    // Previews need two permissions, Accessibility first. The granted one stays in the list,
    // marked as granted, and the missing one keeps the grant control available.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].isGranted);
    EXPECT_EQ(entries[1].name, QStringLiteral("Screen Recording"));
    EXPECT_FALSE(entries[1].isGranted);
    ASSERT_NE(previews.note()->grantControl(), nullptr) << "the missing one can be granted";

    // One toggle is built without the permission and one with it; the list has one entry either
    // way. No parent is passed to them, so the loop deletes each one itself.
    for (const tunewell::SettingsPermissionToggle* toggle : std::initializer_list<tunewell::SettingsPermissionToggle*>{
             new HideInFullscreenToggle(false, false), new AvoidDockOverlapToggle(false, true)}) {
        ASSERT_EQ(toggle->note()->permissions().size(), 1u) << "Accessibility alone";
        EXPECT_NE(toggle->note()->permissions()[0].name, QStringLiteral("Screen Recording"));
        delete toggle;
    }

    HideInFullscreenToggle fullscreen(true, false);
    ASSERT_NE(fullscreen.note()->grantControl(), nullptr);
    // The grant is asked for first, and the restart button is looked up after that. Its click then
    // has to reach the installed relaunch callback exactly once.
    fullscreen.note()->grantControl()->click();
    ASSERT_NE(fullscreen.note()->restartButton(), nullptr);
    fullscreen.note()->restartButton()->click();
    EXPECT_EQ(relaunches, 1);
    tunewell::SettingsKit::uninstall();
}

} // namespace
} // namespace quayline
