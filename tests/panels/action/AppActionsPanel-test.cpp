// The app actions panel on the simulated desktop: which rows show for a running or pinned app in either layout, and
// what its window, hide, quit, force and relaunch rows do.

#include "panels/action/AppActionsPanel.h"

#include "dock/cells/ChildPanelRow.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/DrawerActionRow.h"
#include "model/WindowPreviewKeyboardConfig.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/action/AppPinActionsSection.h"
#include "panels/action/MenuBarBrowserPanel.h"
#include "panels/action/MenuCommandListSection.h"
#include "panels/action/MenuCommandRow.h"
#include "panels/action/MenuCommandsModel.h"
#include "panels/previews/AppMoveToDesktopRow.h"
#include "platform/KeyTap.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/AppMenuScripts.h"
#include "support/TemporarySettingsStore.h"

#include "../../kit/PanelRender.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::WindowId;
using Request = platform::sim::SimWorkspace::Request;

// The app, its windows and the request counts share this pid.
constexpr pid_t mailPid = 100;

// A test adds the app and its windows, calls track, and then builds a panel from source. The
// panels point at service and count into dismissals, so they must be destroyed before the fixture;
// as locals of the test body they are.
class AppActionsPanelTest : public ::testing::Test {
protected:
    AppActionsPanelTest() {
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    }
    // Tracking is taken down while desktop still exists: stop, let pending work run, then clear
    // the shared pointer before facade frees the object it names. Otherwise the next test could
    // reach a destroyed facade. Without a call to track there is nothing to undo.
    ~AppActionsPanelTest() override {
        if (facade) {
            facade->stopTracking();
            desktop.settle();
            paneforge::Paneforge::setShared(nullptr);
        }
    }
    // An empty bundlePath gives an app without anything to open again, which removes the Relaunch
    // row. A second call after a Quit puts the app back under the same pid.
    void addMail(QString bundleIdentifier = QStringLiteral("org.example.mail"), bool withBundle = true) {
        desktop.addApp({.pid = mailPid,
                        .bundleIdentifier = std::move(bundleIdentifier),
                        .name = QStringLiteral("Mail"),
                        .bundlePath = withBundle ? QStringLiteral("/usr/share/applications/mail.desktop") : QString()});
    }
    // The window is created on screen and then minimized on the window server as a step of its
    // own.
    WindowId addWindow(const char* title, bool minimized = false) {
        const WindowId id = desktop.addWindow({.ownerPid = mailPid,
                                               .title = QString::fromLatin1(title),
                                               .frame = {100, 100, 600, 400},
                                               .isOnScreen = true});
        if (minimized) desktop.windowServer().setMinimized(id, true);
        return id;
    }
    // Call this after adding the app and its windows and before building a panel. The simulated
    // second gives tracking time to take them in, so the panel finds them at once.
    void track() {
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
    }
    // With running false the source describes a pinned app that is not running: no runningApp and
    // no pid. Otherwise the identifier comes from the workspace's record, so an app added with an
    // empty one reaches the panel that way, while key keeps its fixed value.
    AppActionsPanelSource source(bool running, bool native) {
        AppActionsPanelSource made;
        made.state.key = made.state.bundleIdentifier = QStringLiteral("org.example.mail");
        made.state.name = QStringLiteral("Mail");
        if (running) {
            made.state.runningApp = desktop.workspace().runningApplication(mailPid);
            if (made.state.runningApp) made.state.bundleIdentifier = made.state.runningApp->bundleIdentifier;
            made.state.pid = mailPid;
        }
        made.spacingMetrics.isNativeMenu = native;
        made.quaylineService = &service;
        made.onDismiss = [this] { ++dismissals; };
        return made;
    }
    // Requests pile up in the workspace for the whole test, so this is a running total, not the
    // number since the last call.
    int requestsOf(Request kind) const {
        int count = 0;
        for (const auto& request : desktop.workspace().requests())
            if (request.request == kind && request.pid == mailPid) ++count;
        return count;
    }

    // Declared before everything built on its platform, so facade and service are destroyed first.
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    std::unique_ptr<paneforge::Paneforge> facade;
    QuaylineService service{desktop.platform()};
    int dismissals = 0;
};

struct LayoutCase {
    const char* name;
    bool running;
    int windows;
    // Applies to all windows of the case and means nothing when windows is 0.
    bool allMinimized;
    bool native;
    bool withBundle;
    const char* bundleIdentifier;
    // Both title lists are compared whole, so the order of the rows counts as well as their
    // presence.
    QStringList actions;
    QStringList quits;
    bool pinActionsAtTop;
};

class AppActionsPanelLayout : public AppActionsPanelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AppActionsPanelLayout, rows_follow_the_app_its_windows_and_the_layout) {
    const LayoutCase& c = GetParam();
    addMail(QString::fromLatin1(c.bundleIdentifier), c.withBundle);
    for (int i = 0; i < c.windows; ++i)
        addWindow(i == 0 ? "Inbox" : "Draft", c.allMinimized);
    track();
    // The titles are read before the event loop runs again. The lookup of the app's Dock tile has
    // not answered by then, so Show Exposé is still listed; settling first would change the
    // expected lists.
    AppActionsPanel panel(desktop.platform(), source(c.running, c.native));
    EXPECT_EQ(panel.appActionTitles(), c.actions);
    EXPECT_EQ(panel.quitTitles(), c.quits);
    // The pin actions stand at the top for an app that is not running and in the card layout. For
    // a running app in the menu layout that section gives way to the Options row.
    EXPECT_EQ(panel.pinActionsSection() != nullptr, c.pinActionsAtTop);
    EXPECT_EQ(panel.optionsRow() != nullptr, c.running && c.native);
    EXPECT_EQ(panel.forceButton() != nullptr, c.running);
    EXPECT_EQ(panel.menuCommandsSlot() != nullptr, c.running) << "the command list's place, given a pid";
}

// The list for the card layout when at least one window is not minimized. The menu layout puts
// Options in front, and Restore All takes the place of Minimize All once all windows are
// minimized.
const QStringList withWindows{"Hide", "Minimize All", "Bring All Windows Here", "Show Exposé", "Close All Windows"};

// Without windows the window rows drop out and Hide stays. Without a bundle path Relaunch goes,
// and without an identifier Show Exposé goes. When the app is not running, both lists are empty
// whatever the layout.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppActionsPanelLayout,
    ::testing::Values(
        LayoutCase{"pinnedNotRunningNative", false, 0, false, true, true, "org.example.mail", {}, {}, true},
        LayoutCase{"pinnedNotRunningCards", false, 0, false, false, true, "org.example.mail", {}, {}, true},
        LayoutCase{"runningNoWindowsNative",
                   true,
                   0,
                   false,
                   true,
                   true,
                   "org.example.mail",
                   {"Options", "Hide"},
                   {"Relaunch", "Quit"},
                   false},
        LayoutCase{"runningWindowsCards",
                   true,
                   2,
                   false,
                   false,
                   true,
                   "org.example.mail",
                   withWindows,
                   {"Relaunch", "Quit"},
                   true},
        LayoutCase{"allMinimizedNative",
                   true,
                   2,
                   true,
                   true,
                   true,
                   "org.example.mail",
                   {"Options", "Hide", "Restore All", "Bring All Windows Here", "Show Exposé", "Close All Windows"},
                   {"Relaunch", "Quit"},
                   false},
        LayoutCase{"noBundleNoRelaunch", true, 1, false, false, false, "org.example.mail", withWindows, {"Quit"}, true},
        LayoutCase{"noIdentifierNoExpose",
                   true,
                   1,
                   false,
                   false,
                   true,
                   "",
                   {"Hide", "Minimize All", "Bring All Windows Here", "Close All Windows"},
                   {"Relaunch", "Quit"},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

class AppActionsPanelAlignment : public AppActionsPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AppActionsPanelAlignment, rows_with_a_submenu_start_their_titles_where_the_others_do) {
    addMail();
    addWindow("Inbox");
    addWindow("Draft");
    // Two desktops: "Move to Desktop" opens a submenu.
    desktop.addSpace(QStringLiteral("1"), {.id = 10}).addSpace(QStringLiteral("1"), {.id = 11});
    track();
    AppActionsPanel panel(desktop.platform(), source(true, GetParam()));
    // Rendering lays the panel out; until then the labels have no final positions to compare.
    test::renderPanel(panel, platform::ColorScheme::light);
    QList<DrawerActionRow*> rows;
    // A title for which actionRow finds no row is skipped. The options, desktop and browser rows
    // are wrapped in widgets of their own, so they are added through their accessors below.
    for (const QString& title : panel.appActionTitles() + panel.quitTitles())
        if (DrawerActionRow* row = panel.actionRow(title)) rows << row;
    if (panel.optionsRow()) rows << panel.optionsRow()->row();
    ASSERT_TRUE(panel.moveToDesktopRow() && panel.moveToDesktopRow()->childPanelRow());
    rows << panel.moveToDesktopRow()->childPanelRow()->row();
    if (panel.browseCommandsRow()) rows << panel.browseCommandsRow()->row();
    // Keeps the comparison from passing on a nearly empty list.
    ASSERT_GE(rows.size(), 6);
    // Takes the first label found in a row as its title. Mapping its origin to the panel makes
    // rows at different nesting depths comparable.
    const auto titleX = [&](DrawerActionRow* row) {
        return row->findChildren<QLabel*>().front()->mapTo(&panel, QPoint()).x();
    };
    const int first = titleX(rows.front());
    for (DrawerActionRow* row : rows)
        EXPECT_EQ(titleX(row), first) << row->title().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, AppActionsPanelAlignment, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Menu" : "Cards"); });

TEST_F(AppActionsPanelTest, expose_is_listed_until_the_dock_tile_lookup_finds_no_tile) {
    addMail();
    addWindow("Inbox");
    track();
    AppActionsPanel panel(desktop.platform(), source(true, false));
    EXPECT_TRUE(panel.appActionTitles().contains("Show Exposé"));
    // The lookup answers while the desktop settles. No Dock tile was set up for the app, so the
    // row disappears from the panel that is already open, without a rebuild.
    desktop.settle();
    ASSERT_EQ(panel.foundDockTile(), false);
    EXPECT_FALSE(panel.appActionTitles().contains("Show Exposé"));
}

TEST_F(AppActionsPanelTest, minimize_all_minimizes_every_window_and_restore_all_brings_them_back) {
    addMail();
    const WindowId inbox = addWindow("Inbox"), draft = addWindow("Draft");
    track();
    {
        // The inner scope destroys the panel before time moves on, so the minimizing has to finish
        // without it.
        AppActionsPanel panel(desktop.platform(), source(true, false));
        panel.actionRow("Minimize All")->trigger();
        EXPECT_EQ(dismissals, 1) << "the panel closes at once";
    }
    desktop.advance(1s);
    EXPECT_TRUE(desktop.windowServer().window(inbox)->isMinimized);
    EXPECT_TRUE(desktop.windowServer().window(draft)->isMinimized);
    // Built once both windows are minimized, so its list offers Restore All.
    AppActionsPanel again(desktop.platform(), source(true, false));
    ASSERT_NE(again.actionRow("Restore All"), nullptr);
    again.actionRow("Restore All")->trigger();
    desktop.advance(1s);
    EXPECT_FALSE(desktop.windowServer().window(inbox)->isMinimized);
    EXPECT_FALSE(desktop.windowServer().window(draft)->isMinimized);
}

TEST_F(AppActionsPanelTest, hide_quit_and_force_reach_the_workspace_and_force_only_after_the_panel_closed) {
    addMail();
    addWindow("Inbox");
    track();
    AppActionsPanel panel(desktop.platform(), source(true, false));
    // Hide and Quit reach the workspace within the trigger itself, so their counts are checked
    // without settling. Each also dismisses the panel, which makes two dismissals.
    panel.actionRow("Hide")->trigger();
    EXPECT_EQ(requestsOf(Request::hide), 1);
    panel.actionRow("Quit")->trigger();
    EXPECT_EQ(requestsOf(Request::terminate), 1);
    EXPECT_EQ(dismissals, 2);

    // The Quit above ended the app, so it is added again for the second panel to find it running.
    addMail();
    AppActionsPanel forced(desktop.platform(), source(true, false));
    // Force dismisses the panel first and sends its request on a later turn of the event loop. The
    // count is therefore still 0 right after the click and 1 after settling.
    forced.forceButton()->click();
    EXPECT_EQ(dismissals, 3);
    EXPECT_EQ(requestsOf(Request::forceTerminate), 0) << "after the panel has gone";
    desktop.settle();
    EXPECT_EQ(requestsOf(Request::forceTerminate), 1);
}

TEST_F(AppActionsPanelTest, relaunch_of_an_app_that_will_not_quit_opens_it_again_after_five_seconds) {
    addMail();
    track();
    // The app now stays in spite of the request to quit, which leaves Relaunch waiting until its
    // time limit.
    desktop.workspace().setAppsQuitWhenAsked(false);
    // The check is on the difference from this count, so launch requests made earlier do not
    // matter.
    const qsizetype launchesBefore = desktop.workspace().launchRequests().size();
    {
        AppActionsPanel panel(desktop.platform(), source(true, false));
        panel.actionRow("Relaunch")->trigger();
        EXPECT_EQ(dismissals, 1);
    } // the wait outlives the panel
    EXPECT_EQ(requestsOf(Request::terminate), 1);
    // Four seconds fall short of the five-second wait, and the two that follow take the total to
    // six, past it. The steps keep clear of the limit itself, so the test does not hang on the
    // exact moment.
    desktop.advance(4s);
    EXPECT_EQ(desktop.workspace().launchRequests().size(), launchesBefore);
    desktop.advance(2s);
    ASSERT_EQ(desktop.workspace().launchRequests().size(), launchesBefore + 1);
    EXPECT_EQ(desktop.workspace().launchRequests().back().bundlePath, "/usr/share/applications/mail.desktop");
}

TEST_F(AppActionsPanelTest, option_follows_the_modifier_changes_and_plain_keys_pass_on) {
    addMail();
    track();
    AppActionsPanel panel(desktop.platform(), source(true, true));
    EXPECT_FALSE(panel.optionKey().isHeld());
    // The held state follows the flags carried by the event, so a flagsChanged event without flags
    // counts as the release of Option.
    panel.handleKey(
        {.type = platform::KeyTapEventType::flagsChanged, .modifierFlags = platform::KeyTapModifier::option});
    EXPECT_TRUE(panel.optionKey().isHeld());
    panel.handleKey({.type = platform::KeyTapEventType::flagsChanged});
    EXPECT_FALSE(panel.optionKey().isHeld());
    EXPECT_FALSE(panel.handleKey({.type = platform::KeyTapEventType::keyDown, .keyCode = 0}))
        << "no window is under the pointer and no menu command matches";

    // A key bound to a window action passes on too while the pointer is over no window row.
    SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
    // Read after the write so that it reflects the enabled previews. The assertion below proves
    // that a bound key exists; without it, a false from handleKey would say nothing about the
    // missing hovered window.
    const WindowPreviewKeyboardConfig config = WindowPreviewKeyboardConfig::current(PreviewContext::dockPreview);
    ASSERT_TRUE(config.shortcutsEnabled && config.previewsEnabled && !config.actionBindings.empty());
    EXPECT_FALSE(panel.keyHoveredWindowId());
    EXPECT_FALSE(panel.handleKey(
        {.type = platform::KeyTapEventType::keyDown, .keyCode = config.actionBindings.front().keyCode}));
}

// The app's menu commands in the panel: the list and the browser row once its menus are read, Ctrl+S taken from the
// app in front and run once, its chords named to the key taps while the panel shows.
class AppActionsPanelCommandsTest : public AppActionsPanelTest {
protected:
    // The derived destructor runs before menus is destroyed, so the shared pointer never names a
    // dead service. The base destructor then stops tracking with no shared menu service set.
    AppActionsPanelCommandsTest() { MenuBarService::setShared(&menus); }
    ~AppActionsPanelCommandsTest() override { MenuBarService::setShared(nullptr); }

    // Keeps the order and the repeats of the presses, so a comparison shows which commands ran and
    // how often.
    QStringList pressedLabels() const {
        QStringList labels;
        for (const auto& press : desktop.appMenus().presses())
            labels.append(press.label);
        return labels;
    }

    MenuBarService menus{desktop.platform()};
    KeyboardInputRouter router{desktop.platform()};
};

TEST_F(AppActionsPanelCommandsTest, ctrl_s_runs_save_once_taken_from_the_app_and_the_list_shows_its_use) {
    addMail();
    desktop.appMenus().setMenuBar(mailPid, test::exporterMenus());
    // The use must be on record before the panel is built. It gives the list its Recent Commands
    // heading and puts PDF in the first row.
    MenuBarService::recordUsage(QStringLiteral("PDF"), QStringLiteral("File"), QStringLiteral("org.example.mail"));
    track();
    AppActionsPanelSource made = source(true, false);
    // source leaves the router unset; this test sets it because it follows key presses from the
    // tap to the panel.
    made.keyboardInputRouter = &router;
    // Held by pointer so that the test can destroy the panel before it ends and look at the key
    // tap afterwards.
    auto panel = std::make_unique<AppActionsPanel>(desktop.platform(), made);
    ASSERT_TRUE(panel->commands());
    // The menus are read during this settle. The model exists before it, but the snapshot and the
    // rows that depend on it are checked after it.
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(panel->commands()->snapshot());
    ASSERT_TRUE(panel->commandList());
    EXPECT_EQ(panel->commandList()->headerText(), QStringLiteral("Recent Commands"));
    ASSERT_TRUE(panel->browseCommandsRow());
    EXPECT_TRUE(panel->browseCommandsRow()->retainsOriginalFrame());
    // The test owns the widget it gets here and frees it before any key is pressed.
    std::unique_ptr<QWidget> browser(panel->browseCommandsRow()->buildContent());
    EXPECT_TRUE(qobject_cast<MenuBarBrowserPanel*>(browser.get()));
    browser.reset();

    // The platform hands out its general key tap type. On the simulated desktop the object is a
    // SimKeyTap, which adds the presses and the set of intercepted chords.
    auto* keys = static_cast<platform::sim::SimKeyTap*>(&desktop.platform().keyTap());
    const platform::KeyChord ctrlS{1, platform::KeyTapModifier::control};
    EXPECT_TRUE(keys->interceptedKeys().contains(ctrlS));
    EXPECT_EQ(keys->press(1), platform::KeyTapDisposition::pass) << "a plain s";
    keys->setModifiersSilently(platform::KeyTapModifier::control);
    // The same key code passes without Control and is swallowed with it, so the app in front does
    // not get the chord. The command has run by the end of the settle that follows, once for one
    // press.
    EXPECT_EQ(keys->press(1), platform::KeyTapDisposition::swallow);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(pressedLabels(), QStringList{QStringLiteral("Save")});
    EXPECT_EQ(dismissals, 1);

    // The first row is still PDF although Save has run meanwhile. The panel works on after its
    // first dismissal, since onDismiss here just counts and the panel lives until the test
    // destroys it.
    panel->commandList()->rows()[0]->trigger();
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(pressedLabels(), (QStringList{QStringLiteral("Save"), QStringLiteral("PDF")}));
    EXPECT_EQ(dismissals, 2);
    panel.reset();
    // Destroying the panel withdraws its chords, so the key tap no longer holds them back from
    // other apps.
    EXPECT_TRUE(keys->interceptedKeys().isEmpty());
}

TEST_F(AppActionsPanelCommandsTest, an_app_without_menus_lists_no_commands_and_still_offers_the_browser) {
    addMail();
    track();
    auto panel = std::make_unique<AppActionsPanel>(desktop.platform(), source(true, true));
    ASSERT_TRUE(desktop.settle());
    // With no menus read there is no snapshot. The list widget exists all the same and is merely
    // hidden, so a null check does not tell whether commands are listed.
    EXPECT_FALSE(panel->commands()->snapshot());
    ASSERT_TRUE(panel->commandList());
    // isVisibleTo asks whether the list would show if the panel did. The panel itself is never
    // shown here, so isVisible would be false whatever the list's own state.
    EXPECT_FALSE(panel->commandList()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->browseCommandsRow()) << "the browser then shows its loading view";
}

} // namespace
} // namespace quayline
