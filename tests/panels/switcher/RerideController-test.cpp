/*
 * Drives the Reride controller with a simulated system switcher, key tap and window server, and
 * checks the panel, the session and the focused window. A switcher event reaches the controller
 * through its subscription or directly through handleSwitcherEvent; the app's windows are then
 * fetched, shown in the panel host and kept as a session that keys, hovering and clicks act on.
 * Closing the switcher ends the session and may focus a window. Time is virtual, so delayed work
 * runs when a test calls settle or advance.
 */
#include "panels/switcher/RerideController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/WindowPreviewCard.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "panels/switcher/ReridePanelContent.h"
#include "panels/switcher/ReridePanelState.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using paneforge::AppSwitcherEvent;
using paneforge::AppSwitcherSelection;
using platform::KeyTapDisposition;
using Item = platform::sim::SimSystemDock::SwitcherItem;
namespace Modifier = platform::KeyTapModifier;

// The key codes follow the macOS virtual key numbering, in which A is 0, so a key code of 0 is a
// real key and not a missing one.
constexpr pid_t notesPID = 100, mailPID = 200, idlePID = 300;
constexpr quint32 keyA = 0, keyQ = 12, keyM = 46, keyTab = 48, keyEscape = 53;

// A simulated desktop with the system Dock and its Command-Tab switcher, the window service, the key router, the
// panel host and Reride, on a virtual clock. Notes has two windows, Mail one, Idle none.
class RerideWorld : public ::testing::Test {
public:
    RerideWorld() {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        SettingsStore::write(SettingsKeys::enableReride(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        HapticFeedback::install(&haptics);
        desktop.addDisplay({.name = QStringLiteral("Built-in"),
                            .frame = {0, 0, 1440, 900},
                            .visibleFrame = {0, 0, 1440, 875},
                            .isMain = true,
                            .displayID = 1});
        desktop.systemDock().launch();
        addApp(notesPID, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        addApp(mailPID, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
        addApp(idlePID, QStringLiteral("com.example.idle"), QStringLiteral("Idle"));
        notesFirst = addWindow(notesPID, QStringLiteral("First"));
        notesSecond = addWindow(notesPID, QStringLiteral("Second"));
        letter = addWindow(mailPID, QStringLiteral("Letter"));
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        // The order of these steps counts: the shared Paneforge is set before the service is
        // configured, and the shared panel host before the controller is built.
        paneforge::Paneforge::setShared(facade.get());
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        PanelCoordinator::setShared(&panels);
        reride = std::make_unique<RerideController>(desktop.platform(), *service, router);
        // Runs the work queued by the setup, so a test begins with the apps and windows already
        // taken in. Reride is not started here, which lets a test change settings before it calls
        // start.
        EXPECT_TRUE(desktop.advance(1s));
    }
    ~RerideWorld() override {
        // Takes the world down in reverse. The controller was built on the service and goes before
        // it, and the panel is hidden while the host is still the shared one. Pending work is
        // settled after tracking stops but before the facade is destroyed, and the shared pointers
        // are cleared while the fixture still exists, so the next test finds none of them
        // dangling.
        reride->stop();
        reride.reset();
        panels.hide(false, true);
        PanelCoordinator::setShared(nullptr);
        service.reset();
        facade->stopTracking();
        EXPECT_TRUE(desktop.settle());
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        HapticFeedback::install(nullptr);
        DebugLogger::uninstall();
    }

    void addApp(pid_t pid, const QString& identifier, const QString& name) {
        desktop.addApp({.pid = pid, .bundleIdentifier = identifier, .name = name});
    }
    platform::WindowId addWindow(pid_t pid, const QString& title) {
        // The windows share one frame, so tests tell them apart by id and never by position.
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = {50, 50, 600, 400}, .isOnScreen = true});
    }

    // The switcher's items, left to right, as the system shows them near the bottom of the screen.
    static QList<Item> items() {
        return {{QStringLiteral("Notes"), std::nullopt, {400, 400, 128, 128}},
                {QStringLiteral("Mail"), std::nullopt, {528, 400, 128, 128}},
                {QStringLiteral("Idle"), std::nullopt, {656, 400, 128, 128}}};
    }
    // The user presses Command-Tab and the system switcher opens with the item highlighted.
    void openSwitcher(int selected = 0) {
        desktop.systemDock().showAppSwitcher(items(), selected);
        // The pause covers both the event's way from the Dock to the controller and the fetch of
        // the app's windows, so callers can check the panel at once.
        EXPECT_TRUE(desktop.advance(300ms));
    }
    void highlight(int index) {
        desktop.systemDock().selectAppSwitcherItem(index);
        EXPECT_TRUE(desktop.advance(300ms));
    }
    void closeSwitcher() {
        desktop.systemDock().hideAppSwitcher();
        EXPECT_TRUE(desktop.advance(300ms));
    }
    // A selection handed straight to the controller, as the subscription does.
    void select(pid_t pid, QRectF frame = {400, 400, 128, 128}) {
        // No time passes here, so two calls in a row leave the first fetch unfinished when the
        // second begins. A caller that wants the panel has to settle first.
        reride->handleSwitcherEvent(
            {AppSwitcherEvent::Kind::selectionChanged, AppSwitcherSelection{pid, std::nullopt, std::nullopt, frame}});
    }
    // Command, with the modifiers in more, stays held after the call. The result is what the tap
    // decided at the press itself: pass sends the key on to the system and swallow stops it. The
    // settle then runs whatever the key set off.
    KeyTapDisposition pressWithCommand(quint32 keyCode, quint64 more = 0) {
        desktop.keyTap().setModifiers(Modifier::command | more);
        const KeyTapDisposition disposition = desktop.keyTap().press(keyCode);
        EXPECT_TRUE(desktop.settle());
        return disposition;
    }
    // Reads the cards the panel holds, while sessionWindowIDs gives the windows the keys act on.
    // Tests compare the two where they have to agree.
    QList<qint64> shownWindowIDs() const {
        QList<qint64> ids;
        for (const WindowPreview& preview : reride->panelState().previews())
            ids << preview.windowId;
        return ids;
    }
    // An empty optional never equals a string, so this is also false when the host shows nothing.
    bool showsRerideInHost() const { return panels.currentlyDisplayedID() == QStringLiteral("reride"); }
    // The simulated desktop starts with no app in front, so an empty result means that nothing has
    // been focused during the test.
    std::optional<pid_t> frontmostPID() const {
        const auto front = desktop.workspace().frontmostApplication();
        return front ? std::optional<pid_t>(front->pid) : std::nullopt;
    }
    // Works because the constructor turns debug mode on. The tests match and count message texts,
    // so rewording a message in the controller breaks them.
    QStringList log() { return test::debugLogLines(desktop, QStringLiteral("[Reride]")); }

    // Members are built in this order: desktop has to come before router and panels, whose
    // initialisers take its platform. The owned pointers stay empty until the constructor body
    // fills them, and the destructor releases them explicitly.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::sim::SimHapticFeedback haptics;
    platform::WindowId notesFirst = 0, notesSecond = 0, letter = 0;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    KeyboardInputRouter router{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    std::unique_ptr<RerideController> reride;
};

TEST_F(RerideWorld, follows_the_system_switcher_from_its_highlight_to_its_dismissal) {
    reride->start();
    EXPECT_TRUE(reride->hasCommandTabProbe());
    openSwitcher(0);
    ASSERT_TRUE(reride->isShowing());
    EXPECT_TRUE(showsRerideInHost());
    EXPECT_EQ(reride->currentAppPID(), notesPID);
    EXPECT_EQ(shownWindowIDs().size(), 2);
    EXPECT_TRUE(shownWindowIDs().contains(notesFirst) && shownWindowIDs().contains(notesSecond));
    EXPECT_EQ(reride->panelState().appName(), QStringLiteral("Notes"));
    EXPECT_TRUE(reride->panelState().showsHeader());
    ASSERT_TRUE(reride->panelState().screen());
    EXPECT_EQ(reride->panelState().screen()->displayID, 1u);
    EXPECT_FALSE(reride->panelState().selectedWindowId()) << "no card is highlighted before a choice";
    // The icon's frame with the origin at the bottom left: 900 − (400 + 128).
    EXPECT_EQ(reride->currentAnchorRect(), QRectF(400, 372, 128, 128));
    EXPECT_TRUE(reride->hasSessionKeyHandler());

    // Another app: the same panel takes its windows in place.
    highlight(1);
    EXPECT_TRUE(showsRerideInHost());
    EXPECT_EQ(reride->currentAppPID(), mailPID);
    EXPECT_EQ(shownWindowIDs(), QList<qint64>{letter});

    closeSwitcher();
    EXPECT_FALSE(reride->isShowing());
    EXPECT_FALSE(reride->hasSessionKeyHandler());
    EXPECT_FALSE(showsRerideInHost());
    EXPECT_TRUE(reride->hasCommandTabProbe()) << "the probe stays while Reride is on";
    EXPECT_EQ(frontmostPID(), std::nullopt) << "nothing was chosen, nothing is focused";

    // One line of each kind is expected: the first app is presented, while the second only updates
    // the open panel, so a change of highlight must not present again.
    const QStringList lines = log();
    EXPECT_EQ(lines.filter(QStringLiteral("present - app=com.example.notes previews=2 screen=Built-in")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("update in place - app=com.example.mail previews=1")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("switcher dismissed - cancelled=false didIterate=false")).size(), 1);
}

TEST_F(RerideWorld, does_nothing_while_switched_off_but_log_and_dismiss) {
    // Written before start, which then adds no key handler. The subscription still delivers the
    // selection, as the log line expected at the end shows.
    SettingsStore::write(SettingsKeys::enableReride(), false);
    reride->start();
    EXPECT_FALSE(reride->hasCommandTabProbe());
    EXPECT_EQ(router.handlerCount(), 0);
    openSwitcher(0);
    EXPECT_FALSE(reride->isShowing());
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_EQ(log().filter(QStringLiteral("selection ignored — Reride disabled in settings")).size(), 1);
}

TEST_F(RerideWorld, the_probe_exists_exactly_while_enabled_and_lets_command_tab_through) {
    reride->start();
    // Starting twice and enabling the probe by hand must not add a second handler; a duplicate
    // would see each key twice.
    reride->start();
    reride->setCommandTabProbe(true);
    EXPECT_EQ(router.handlerCount(), 1);
    EXPECT_EQ(pressWithCommand(keyTab), KeyTapDisposition::pass);
    // Letting go of Command has to pass as well, or the system switcher would not learn that the
    // key is up.
    EXPECT_EQ(desktop.keyTap().setModifiers(0), KeyTapDisposition::pass);
    // Removing the probe a second time changes nothing. The subscription to the switcher is
    // separate and lasts until stop.
    reride->setCommandTabProbe(false);
    reride->setCommandTabProbe(false);
    EXPECT_EQ(router.handlerCount(), 0);
    EXPECT_TRUE(reride->isSubscribed());
    reride->stop();
    EXPECT_FALSE(reride->isSubscribed());
}

TEST_F(RerideWorld, a_quick_second_highlight_drops_the_first_fetch_as_stale) {
    reride->start();
    // With no settle in between, the Notes fetch is still open when Mail is selected. Its late
    // result has to be dropped, or it would replace Mail's windows; that is why one "present" line
    // is expected and not two.
    select(notesPID);
    select(mailPID, {528, 400, 128, 128});
    EXPECT_TRUE(desktop.settle());
    EXPECT_EQ(reride->currentAppPID(), mailPID);
    EXPECT_EQ(shownWindowIDs(), QList<qint64>{letter});
    const QStringList lines = log();
    EXPECT_EQ(lines.filter(QStringLiteral("fetch dropped - app=com.example.notes")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("present -")).size(), 1);
}

TEST_F(RerideWorld, the_same_app_highlighted_again_moves_the_panel_without_fetching) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    ASSERT_TRUE(reride->isShowing());
    const quint64 generation = reride->generation();
    // Created after the first fetch has been shown, so it counts only what the second selection
    // causes. No signal and an unchanged generation together show that nothing was fetched.
    QSignalSpy previews(&reride->panelState(), &ReridePanelState::previewsChanged);
    select(notesPID, {300, 500, 128, 128});
    EXPECT_TRUE(desktop.settle());
    EXPECT_EQ(reride->generation(), generation);
    EXPECT_EQ(previews.count(), 0);
    // The new frame is flipped to a bottom-left origin: 900 − (500 + 128) = 272. The host's own
    // anchor has to move along with the controller's.
    EXPECT_EQ(reride->currentAnchorRect(), QRectF(300, 272, 128, 128));
    EXPECT_EQ(panels.currentBaseAnchorRect(), QRectF(300, 272, 128, 128));
}

TEST_F(RerideWorld, an_app_without_windows_leaves_a_clear_panel_that_the_next_app_fills_in_place) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    select(idlePID, {656, 400, 128, 128});
    EXPECT_TRUE(desktop.settle());
    EXPECT_TRUE(reride->isShowing());
    EXPECT_TRUE(showsRerideInHost());
    // Zero stands for "no app shown" while the panel stays open. The next selection also carries
    // pid 0, and treating the two as equal would only move the blank panel instead of fetching
    // Notes.
    EXPECT_EQ(reride->currentAppPID(), 0);
    EXPECT_EQ(reride->sessionWindowIDs().size(), 2) << "the keys still act on the last app's session";

    // Found by its bundle id, with no pid: still not the blank panel's "app".
    reride->handleSwitcherEvent({AppSwitcherEvent::Kind::selectionChanged,
                                 AppSwitcherSelection{0, QStringLiteral("com.example.notes"), std::nullopt,
                                                      QRectF(400, 400, 128, 128)}});
    EXPECT_TRUE(desktop.settle());
    EXPECT_EQ(reride->currentAppPID(), notesPID) << "fetched anew, since no app was shown";
    EXPECT_EQ(log().filter(QStringLiteral("update in place - app=com.example.notes")).size(), 1);
}

TEST_F(RerideWorld, an_empty_frame_only_notes_the_highlighted_app) {
    reride->start();
    // A null rectangle leaves nothing to place a panel against, so the app is remembered but no
    // fetch begins.
    select(notesPID, QRectF());
    EXPECT_TRUE(desktop.settle());
    EXPECT_FALSE(reride->isShowing());
    EXPECT_FALSE(reride->isFetching());
    EXPECT_EQ(reride->highlightedAppPID(), notesPID);
    EXPECT_EQ(log().filter(QStringLiteral("selection ignored — empty frame - app=com.example.notes")).size(), 1);
}

TEST_F(RerideWorld, single_window_apps_can_be_skipped) {
    SettingsStore::write(SettingsKeys::rerideIgnoreSingleWindowApps(), true);
    reride->start();
    // Mail has a single window, which gives the count=1 in the log: the window was found and then
    // left out because of the setting.
    select(mailPID);
    EXPECT_TRUE(desktop.settle());
    EXPECT_FALSE(reride->isShowing());
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_EQ(log()
                  .filter(QStringLiteral("no previews to show - app=com.example.mail count=1 singleWindowSkip=true "
                                         "wasShowing=false"))
                  .size(),
              1);
}

TEST_F(RerideWorld, an_unresolvable_selection_is_logged_and_dismisses) {
    // The selection has pid 0 and a bundle id that no app in this world uses, so there is no app
    // whose windows could be fetched.
    reride->start();
    reride->handleSwitcherEvent(
        {AppSwitcherEvent::Kind::appeared,
         AppSwitcherSelection{0, QStringLiteral("com.example.gone"), std::nullopt, QRectF(400, 400, 128, 128)}});
    EXPECT_TRUE(desktop.settle());
    EXPECT_FALSE(reride->isShowing());
    EXPECT_EQ(log().filter(QStringLiteral("selection unresolved - pid=0 bundleId=com.example.gone")).size(), 1);
}

// The cycle key, A by default, with Command held.
struct CycleCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits and underscores.
    const char* name;
    bool onlyMail = false; // one window in the session
    bool withCommand = true;
    bool cycleEnabled = true;
    // Modifiers held in addition to Command, or on their own when withCommand is false.
    quint64 more = 0;
    int presses = 1;
    // What the last press returns. The test body also reads swallow as "a window was chosen".
    KeyTapDisposition disposition = KeyTapDisposition::swallow;
    // Index into the session after the last press; it stays at 0 when the key is passed on.
    int selectedIndex = 1;
};

// GoogleTest finds this through the namespace of the argument, so it has to stand beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

// RerideWorld is already a test fixture, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class RerideCycleKey : public RerideWorld, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(RerideCycleKey, steps_through_the_windows_with_wrap_around) {
    const CycleCase& c = GetParam();
    SettingsStore::write(SettingsKeys::rerideCycleWindowsEnabled(), c.cycleEnabled);
    // Set to full so that the steps can be counted by their haptics below.
    SettingsStore::write(SettingsKeys::hapticIntensity(), HapticIntensity::full);
    reride->start();
    select(c.onlyMail ? mailPID : notesPID);
    EXPECT_TRUE(desktop.settle());
    ASSERT_TRUE(reride->isShowing());
    KeyTapDisposition last = KeyTapDisposition::pass;
    for (int i = 0; i < c.presses; ++i) {
        if (c.withCommand) {
            last = pressWithCommand(keyA, c.more);
        } else {
            desktop.keyTap().setModifiers(c.more);
            last = desktop.keyTap().press(keyA);
        }
    }
    EXPECT_EQ(last, c.disposition) << "swallowed: the system switcher never sees the key";
    EXPECT_EQ(reride->selectedIndex(), c.selectedIndex);
    // A swallowed key counts as a choice even with a single window, where the index has nowhere to
    // go and stays at 0.
    const bool moved = c.disposition == KeyTapDisposition::swallow;
    EXPECT_EQ(reride->didIterate(), moved);
    if (moved) {
        EXPECT_EQ(reride->panelState().selectedWindowId(), reride->sessionWindowIDs().at(c.selectedIndex));
        // One haptic for each press, so the case with two presses expects two even though it ends
        // on the window it began with.
        EXPECT_EQ(haptics.performed().count(platform::HapticPattern::generic), c.presses);
    } else {
        EXPECT_FALSE(reride->panelState().selectedWindowId());
    }
}

// Notes has two windows and the index starts at 0. One press gives 1, a second wraps to 0, and
// Shift steps back from 0 to the last index, 1. In the two cases that pass the key on, the index
// stays at 0 and no card is highlighted.
INSTANTIATE_TEST_SUITE_P(Keys, RerideCycleKey,
                         ::testing::Values(CycleCase{"forward", false, true, true, 0, 1, KeyTapDisposition::swallow, 1},
                                           CycleCase{"forward_from_the_last_wraps_to_the_first", false, true, true, 0,
                                                     2, KeyTapDisposition::swallow, 0},
                                           CycleCase{"shift_from_the_first_wraps_to_the_last", false, true, true,
                                                     Modifier::shift, 1, KeyTapDisposition::swallow, 1},
                                           CycleCase{"one_window_stays_selected_and_the_key_is_still_taken", true, true,
                                                     true, 0, 1, KeyTapDisposition::swallow, 0},
                                           CycleCase{"without_command_the_key_goes_on", false, false, true, 0, 1,
                                                     KeyTapDisposition::pass, 0},
                                           CycleCase{"cycling_switched_off_the_key_goes_on", false, true, false, 0, 1,
                                                     KeyTapDisposition::pass, 0}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(RerideWorld, action_keys_wait_for_a_choice_then_act_on_the_chosen_window) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    // Before any choice Command-Q belongs to the system switcher (it quits the highlighted app there).
    EXPECT_EQ(pressWithCommand(keyQ), KeyTapDisposition::pass);
    EXPECT_TRUE(desktop.windowServer().window(notesFirst));
    EXPECT_TRUE(desktop.windowServer().window(notesSecond));

    // This press makes the choice, and from here on M and Q are taken by Reride instead of going
    // to the switcher.
    pressWithCommand(keyA);
    // Kept as an id because closing a window shortens the session and may shift the indices.
    const qint64 chosen = reride->sessionWindowIDs().at(reride->selectedIndex());
    EXPECT_EQ(pressWithCommand(keyM), KeyTapDisposition::swallow);
    EXPECT_TRUE(desktop.windowServer().window(chosen)->isMinimized);
    EXPECT_TRUE(reride->isShowing()) << "the panel stays after an action";

    // One window remains after this, and the selection moves to it, so the next Command-Q acts
    // without a new choice.
    EXPECT_EQ(pressWithCommand(keyQ), KeyTapDisposition::swallow);
    EXPECT_FALSE(desktop.windowServer().window(chosen)) << "Q closes the chosen window";
    EXPECT_EQ(reride->sessionWindowIDs().size(), 1);
    EXPECT_EQ(shownWindowIDs(), reride->sessionWindowIDs()) << "its card goes at once";
    EXPECT_EQ(reride->panelState().selectedWindowId(), reride->sessionWindowIDs().front());

    // Closing the last one ends the session.
    const qint64 last = reride->sessionWindowIDs().front();
    EXPECT_EQ(pressWithCommand(keyQ), KeyTapDisposition::swallow);
    EXPECT_FALSE(desktop.windowServer().window(last));
    EXPECT_FALSE(reride->isShowing());
    EXPECT_FALSE(showsRerideInHost());
}

TEST_F(RerideWorld, escape_passes_to_the_switcher_and_its_closing_then_focuses_nothing) {
    reride->start();
    openSwitcher(0);
    pressWithCommand(keyA);
    // The controller only notes Escape, since the system switcher needs the key to close itself.
    // The window chosen with A is still recorded, as didIterate=true in the log shows, but the
    // cancellation outweighs it on closing.
    EXPECT_EQ(pressWithCommand(keyEscape), KeyTapDisposition::pass);
    EXPECT_TRUE(reride->cancelled());
    closeSwitcher();
    EXPECT_FALSE(reride->isShowing());
    EXPECT_EQ(frontmostPID(), std::nullopt);
    EXPECT_EQ(log().filter(QStringLiteral("switcher dismissed - cancelled=true didIterate=true")).size(), 1);
}

// What the switcher's closing does with the session.
struct ClosingCase {
    const char* name;
    std::function<void(RerideWorld&)> during; // with the Notes panel shown
    // Either flag minimizes the first window; this one minimizes the second as well.
    bool minimizeBoth = false;
    bool minimizeOne = false;
    std::optional<int> focusedIndex; // of the session's windows; none: nothing focused
};

// Needed for the same reason as the one for CycleCase.
void PrintTo(const ClosingCase& c, std::ostream* os) {
    *os << c.name;
}

class RerideClosing : public RerideWorld, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(RerideClosing, focuses_the_chosen_window_or_restores_a_minimized_app) {
    const ClosingCase& c = GetParam();
    // One at a time, so the window package has taken in each change before the next.
    if (c.minimizeBoth || c.minimizeOne) desktop.windowServer().setMinimized(notesFirst, true);
    EXPECT_TRUE(desktop.advance(1s));
    if (c.minimizeBoth) desktop.windowServer().setMinimized(notesSecond, true);
    EXPECT_TRUE(desktop.advance(1s));
    reride->start();
    openSwitcher(0);
    ASSERT_TRUE(reride->isShowing());
    // Copied while the session is alive, because closing the switcher ends it. The case's
    // focusedIndex refers to this list.
    const QList<qint64> session = reride->sessionWindowIDs();
    // The cases given {} hold an empty function, which tests false here; calling it would throw.
    if (c.during) c.during(*this);
    closeSwitcher();
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(reride->isShowing());
    if (!c.focusedIndex) {
        EXPECT_EQ(frontmostPID(), std::nullopt);
        return;
    }
    // Three things have to hold: the app is in front, the window is not minimized, and it comes
    // first in the window server's list. Bringing the app forward alone would leave a minimized
    // window hidden.
    const platform::WindowId focused = platform::WindowId(session.at(*c.focusedIndex));
    EXPECT_EQ(frontmostPID(), notesPID);
    EXPECT_FALSE(desktop.windowServer().window(focused)->isMinimized);
    EXPECT_EQ(desktop.windowServer().windows().front().id, focused);
}

// Cycling and hovering both pick index 1. With no choice made, index 0 comes back only if both
// windows were minimized; one window left open is enough for nothing to be touched. The lambdas
// stand outside the fixture, which is why its helpers and members are public.
INSTANTIATE_TEST_SUITE_P(
    Closing, RerideClosing,
    ::testing::Values(
        ClosingCase{"nothing_chosen_nothing_focused", {}, false, false, std::nullopt},
        ClosingCase{"cycled_window_is_focused", [](RerideWorld& w) { w.pressWithCommand(keyA); }, false, false, 1},
        ClosingCase{"hovered_window_is_focused",
                    [](RerideWorld& w) { w.reride->hoverWindow(w.reride->sessionWindowIDs().at(1)); }, false, false, 1},
        ClosingCase{"all_minimized_the_first_comes_back", {}, true, false, 0},
        ClosingCase{"one_not_minimized_nothing_is_restored", {}, false, true, std::nullopt}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(RerideWorld, a_click_on_a_card_focuses_its_window_and_ends_the_session) {
    reride->start();
    openSwitcher(0);
    const qint64 second = reride->sessionWindowIDs().at(1);
    // The simulated switcher is never closed in this test, so the click has to focus the window
    // and end the session by itself.
    reride->focusViaClick(second);
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(reride->isShowing());
    EXPECT_EQ(frontmostPID(), notesPID);
    EXPECT_EQ(desktop.windowServer().windows().front().id, platform::WindowId(second));
}

TEST_F(RerideWorld, the_panel_draws_the_apps_cards_under_its_header_and_a_card_click_chooses) {
    reride->start();
    openSwitcher(0);
    ASSERT_TRUE(panels.currentContainer());
    auto* panel = qobject_cast<ReridePanelContent*>(panels.currentContainer()->content());
    ASSERT_TRUE(panel);
    // Held across the steps below to show that a new selection and a new app change this same
    // object instead of building another.
    WindowPreviewPanelContent* content = panel->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->shown(), WindowPreviewPanelContent::Shown::strip);
    EXPECT_TRUE(content->showsAppHeader());
    EXPECT_EQ(content->cards().size(), 2);
    EXPECT_EQ(content->inputs().appName, QStringLiteral("Notes"));
    // 0.85 × 1440 is 1224, so on this display the fixed limit of 1200 is the smaller and applies.
    EXPECT_EQ(content->inputs().maxViewportWidth, std::min(1200.0, 0.85 * 1440));

    pressWithCommand(keyA);
    EXPECT_EQ(content->inputs().selectedWindowId, reride->sessionWindowIDs().at(1)) << "the highlight follows";

    highlight(1);
    EXPECT_EQ(panel->content(), content) << "another app fills the same panel";
    EXPECT_EQ(content->cards().size(), 1);

    // Copied before the click, since the click ends the session and the card may not outlast it.
    const qint64 chosen = content->cards().front()->preview().windowId;
    content->cards().front()->select();
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(reride->isShowing());
    EXPECT_EQ(frontmostPID(), mailPID);
    EXPECT_EQ(desktop.windowServer().windows().front().id, platform::WindowId(chosen));
}

TEST_F(RerideWorld, pictures_are_asked_for_on_show_and_written_in_one_batch_where_the_last_wins) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    ASSERT_TRUE(reride->isShowing());
    // Created once the panel is showing, so it counts the writes of pictures and not the first
    // fill.
    QSignalSpy previews(&reride->panelState(), &ReridePanelState::previewsChanged);
    const auto id = std::uint32_t(reride->sessionWindowIDs().at(0));
    QImage red(40, 30, QImage::Format_ARGB32), blue(40, 30, QImage::Format_ARGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    // Three pictures arrive for two windows. The first window gets red and then blue before
    // anything is written, so only blue may reach its card, while the second keeps its red one.
    reride->receiveCapturedImage(id, red);
    reride->receiveCapturedImage(std::uint32_t(reride->sessionWindowIDs().at(1)), red);
    reride->receiveCapturedImage(id, blue);
    // 40 ms falls short of the 50 ms wait, and the 20 ms below bring the total to 60 ms and past
    // it.
    EXPECT_TRUE(desktop.advance(40ms));
    EXPECT_EQ(previews.count(), 0) << "nothing is written before 50 ms";
    EXPECT_TRUE(desktop.advance(20ms));
    EXPECT_EQ(previews.count(), 1) << "one write for the batch";
    const WindowPreview& first = reride->panelState().previews().at(0);
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(reride->panelState().previews().at(1).image);
    EXPECT_EQ(reride->pendingCapturedImageCount(), 0);
}

TEST_F(RerideWorld, a_dismissal_drops_pending_pictures_and_the_scheduler_queue) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    // One picture waits to be written and one capture is asked for, so the dismissal has both
    // stages to empty.
    reride->receiveCapturedImage(std::uint32_t(notesFirst), picture);
    reride->requestCardCapture(notesSecond);
    reride->dismiss(false);
    EXPECT_EQ(reride->pendingCapturedImageCount(), 0);
    EXPECT_TRUE(service->previewCaptureScheduler().queued().empty());
    // A full second outlasts the 50 ms batch wait and the delayed clearing of the panel state, so
    // a picture written late would have had its chance to appear.
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(reride->panelState().previews().isEmpty());
}

// The panel state is cleared after the host's exit plus 0.1 s, so the cards stay filled while it fades.
struct PurgeCase {
    const char* name;
    double speed;
    // Virtual time from the dismissal until the panel state is cleared.
    std::chrono::milliseconds delay;
};

void PrintTo(const PurgeCase& c, std::ostream* os) {
    *os << c.name;
}

class ReridePurge : public RerideWorld, public ::testing::WithParamInterface<PurgeCase> {};

TEST_P(ReridePurge, clears_the_panel_state_after_the_exit) {
    const PurgeCase& c = GetParam();
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), c.speed);
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    // Called with false, dismiss leaves the clearing of the state to a timer; stop, by contrast,
    // clears it at once.
    reride->dismiss(false);
    EXPECT_TRUE(reride->hasPendingStatePurge());
    // The two steps bracket the delay. At normal speed the cards are still there at 335 ms and
    // gone at 345 ms.
    EXPECT_TRUE(desktop.advance(c.delay - 5ms));
    EXPECT_EQ(reride->panelState().previews().size(), 2);
    EXPECT_TRUE(desktop.advance(10ms));
    EXPECT_TRUE(reride->panelState().previews().isEmpty());
    EXPECT_FALSE(reride->panelState().screen());
    EXPECT_EQ(reride->panelState().appName(), QString());
}

// Taking off the fixed 100 ms leaves an exit of 240 ms at speed 1 and 120 ms at speed 2. At speed
// 4 there is no exit to wait for, and only the 100 ms remain.
INSTANTIATE_TEST_SUITE_P(Speeds, ReridePurge,
                         ::testing::Values(PurgeCase{"normal_speed", 1, 340ms}, PurgeCase{"double_speed", 2, 220ms},
                                           PurgeCase{"no_animation", 4, 100ms}),
                         [](const ::testing::TestParamInfo<PurgeCase>& info) { return std::string(info.param.name); });

TEST_F(RerideWorld, showing_again_within_the_purge_delay_keeps_the_state) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    reride->dismiss(false);
    // Shorter than the 340 ms of the normal speed, so the clearing is still pending when Mail is
    // selected.
    EXPECT_TRUE(desktop.advance(100ms));
    select(mailPID);
    EXPECT_TRUE(desktop.settle());
    EXPECT_FALSE(reride->hasPendingStatePurge());
    // Longer than the whole delay: a timer left over from the first dismissal would have emptied
    // Mail's cards by now.
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_EQ(shownWindowIDs(), QList<qint64>{letter});
}

TEST_F(RerideWorld, stop_while_shown_hides_at_once_and_purges) {
    reride->start();
    select(notesPID);
    EXPECT_TRUE(desktop.settle());
    ASSERT_TRUE(showsRerideInHost());
    // No time passes after this call, so stop has to hide the panel, remove the key handler and
    // clear the state itself, with nothing left on a timer. The fixture's destructor calls it
    // again, so a second call must do no harm.
    reride->stop();
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_FALSE(reride->hasCommandTabProbe());
    EXPECT_TRUE(reride->panelState().previews().isEmpty());
    EXPECT_FALSE(reride->hasPendingStatePurge());
    EXPECT_EQ(log().filter(QStringLiteral("dismiss - teardown=true wasShowing=true")).size(), 1);
}

// Placement, bottom-left origin, on a visible frame of 0, 0, 1440 × 875.
struct PlacementCase {
    const char* name;
    QRectF anchor;
    QSizeF size;
    // Expected bottom-left corner of the panel.
    QPointF origin;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// panelOrigin is called without a controller, so these cases need no simulated world.
class ReridePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ReridePlacement, sits_above_the_icon_or_below_it_and_inside_the_margins) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(RerideController::panelOrigin(c.anchor, QRectF(0, 0, 1440, 875), c.size), c.origin);
}

// The first case centres on the icon, 400 + 64 − 150 = 314, and sits above it at 372 + 128 + 56 =
// 556. Near the top, 600 + 128 + 56 + 200 = 984 would pass 875, so the panel goes below: 600 − 56
// − 200 = 344. At the left edge −118 becomes 12; at the right edge 1270 becomes 1440 − 12 − 300 =
// 1128. For the wide panel the right limit is −72, which lies left of the margin, so 12 has to
// win.
INSTANTIATE_TEST_SUITE_P(
    Origins, ReridePlacement,
    ::testing::Values(PlacementCase{"centred_56_above", {400, 372, 128, 128}, {300, 200}, {314, 556}},
                      PlacementCase{"near_the_top_goes_56_below", {400, 600, 128, 128}, {300, 200}, {314, 344}},
                      PlacementCase{"left_edge_clamped_12_inside", {0, 372, 64, 64}, {300, 200}, {12, 492}},
                      PlacementCase{"right_edge_clamped_12_inside", {1400, 372, 40, 40}, {300, 200}, {1128, 468}},
                      PlacementCase{"too_wide_the_left_margin_wins", {400, 372, 128, 128}, {1500, 200}, {12, 556}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
