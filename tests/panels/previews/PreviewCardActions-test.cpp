/*
 * Runs the actions a preview card offers against a simulated desktop and checks both what happens
 * to windows and processes and what the host panel is told. A world object wires the window
 * service to that desktop, whose clock moves only when a test advances it, so the checks on
 * windows follow an advance() call. A parameter table drives one action per row under varying host
 * callbacks. Separate tests cover cards of windowless apps, the middle click and a real button
 * click inside the dock panel. Callbacks given to the action runner count refreshes, dismissals
 * and removals, which is how the panel's side becomes visible.
 */
#include "panels/previews/PreviewCardActions.h"

#include "dock/cells/DockLiveWindowPreviewSource.h"
#include "kit/PreviewTrafficLightControls.h"
#include "paneforge/Paneforge.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "panels/previews/PreviewCardControlBar.h"
#include "panels/previews/WindowPreviewCard.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimWorkspace;

// The window service over the window package on a simulated desktop: an app with two windows, another with one.
class CardActionWorld {
public:
    // The facade becomes the shared one before configurePaneforge() runs, and the apps and windows
    // are on the desktop before tracking starts, so tracking has them to find. The closing advance
    // gives the tracking work one simulated second to run before a test acts on the windows.
    CardActionWorld() {
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        notes = addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        mail = addApp(200, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
        first = addWindow(100, QStringLiteral("First"));
        second = addWindow(100, QStringLiteral("Second"), {200, 200, 400, 300});
        letter = addWindow(200, QStringLiteral("Letter"));
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        facade->trackApplication(notes);
        facade->trackApplication(mail);
        EXPECT_TRUE(desktop.advance(1s));
    }
    // The service goes first, while the facade it was configured with is still alive. Tracking is
    // stopped and the desktop settled so that pending work runs before the facade is freed, and
    // the shared pointer is cleared before the reset because it would otherwise point at a
    // destroyed object. The last settle drains what the facade's own teardown may have queued.
    ~CardActionWorld() {
        service.reset();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
    }

    platform::RunningApp addApp(pid_t pid, const QString& identifier, const QString& name) {
        platform::RunningApp app{.pid = pid, .bundleIdentifier = identifier, .name = name};
        desktop.addApp(app);
        return app;
    }
    platform::WindowId addWindow(pid_t pid, const QString& title, QRectF frame = {50, 50, 600, 400}) {
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = frame, .isOnScreen = true});
    }
    // Builds a card by hand instead of asking the service for one. A nullopt pid stands for a card
    // that does not know its process, which leaves the window id as the only way to find it.
    static WindowPreview card(qint64 windowId, const QString& bundleId, std::optional<std::int32_t> pid) {
        WindowPreview preview;
        // Joins bundle and window id, so two windows of one app get different ids. A negative
        // window id keeps its sign: com.example.idle with -4242 gives "com.example.idle--4242".
        preview.id = bundleId + u'-' + QString::number(windowId);
        preview.windowId = windowId;
        preview.bundleId = bundleId;
        preview.ownerPID = pid;
        return preview;
    }
    // Counts the recorded requests that match both kind and process, so a test can tell "asked
    // once" from "asked twice" as well as from "never asked".
    int requests(SimWorkspace::Request kind, pid_t pid) const {
        return int(desktop.workspace().requests().count({kind, pid}));
    }
    bool exists(platform::WindowId id) const { return desktop.windowServer().window(id).has_value(); }

    // Declared first and therefore destroyed last: settings stay in the temporary store for as
    // long as the desktop, facade and service live.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    platform::RunningApp notes, mail;
    platform::WindowId first = 0, second = 0, letter = 0;
};

// One action on a card of a panel showing the cards of `shown` (keys of the world's windows).
struct ActionCase {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores. The rows below fill these fields by position, so reordering
    // them changes what the rows mean.
    const char* name;
    PreviewAction action;
    bool keepsOpen = false;
    bool withRefresh = true;
    // The panel shows the first Notes window only, or both Notes windows and the Mail one.
    bool onlyCard = false;
    // What is true afterwards.
    std::function<bool(CardActionWorld&)> windowState;
    // Expected number of refresh calls, which can only be above 0 when withRefresh is set.
    int refreshes = 0;
    bool dismissed = false;
    // Expected number of card ids reported as removed by the time performCardAction() returns,
    // before the simulated clock moves.
    int removedLocally = 0;
};

// GoogleTest finds this by argument lookup and prints the row's name on failure instead of the raw
// bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewCardActionTable : public ::testing::TestWithParam<ActionCase> {};

TEST_P(PreviewCardActionTable, runs_the_action_on_the_window_then_refreshes_or_dismisses_as_the_panel_asks) {
    const ActionCase& c = GetParam();
    CardActionWorld world;
    // The acted-on card comes first in the list, because the test passes shown.first() to the
    // action. With all three cards the list mixes two apps, which the quit rows depend on.
    QList<WindowPreview> shown{CardActionWorld::card(world.first, world.notes.bundleIdentifier, 100)};
    if (!c.onlyCard)
        shown << CardActionWorld::card(world.second, world.notes.bundleIdentifier, 100)
              << CardActionWorld::card(world.letter, world.mail.bundleIdentifier, 200);
    int refreshes = 0, dismissals = 0, peeksHidden = 0;
    QSet<QString> removed;
    PreviewCardActions::Inputs inputs{.quaylineService = world.service.get()};
    inputs.configuration.keepsOpenAfterWindowAction = c.keepsOpen;
    inputs.visiblePreviews = [&] { return shown; };
    // Without this the callback stays an empty std::function, which is how a host that cannot
    // re-read its windows presents itself.
    if (c.withRefresh)
        inputs.onRefreshPreviews = [&] {
            ++refreshes;
            // The answer is worked out from the desktop at the moment of the call, so a refresh
            // that ran before the window closed would still return its card and the single-card
            // row would miss its dismissal.
            QList<WindowPreview> left;
            for (const WindowPreview& preview : shown)
                if (world.exists(preview.windowId)) left.append(preview);
            return left;
        };
    inputs.onDismiss = [&] { ++dismissals; };
    inputs.onPeekHidden = [&] { ++peeksHidden; };
    inputs.onPreviewsRemoved = [&](const QSet<QString>& ids) { removed.unite(ids); };
    PreviewCardActions actions(std::move(inputs));

    actions.performCardAction(c.action, shown.first());
    // Checked before the clock advances: a panel kept open has to lose the card at once, not after
    // the window has really gone.
    EXPECT_EQ(int(removed.size()), c.removedLocally) << "removed before any window work";
    ASSERT_TRUE(world.desktop.advance(2s));
    EXPECT_EQ(peeksHidden, 1);
    EXPECT_TRUE(c.windowState(world));
    EXPECT_EQ(refreshes, c.refreshes);
    EXPECT_EQ(dismissals, c.dismissed ? 1 : 0);
    // The runner's own record must agree with the ids it reported through the callback; both are
    // empty for rows that remove nothing locally.
    EXPECT_EQ(actions.locallyRemovedPreviewIds(), removed);
}

// Checks the neighbours too, so an action that closed all of the app's windows would fail.
bool firstGone(CardActionWorld& w) {
    return !w.exists(w.first) && w.exists(w.second) && w.exists(w.letter);
}
// Dereferences both lookups unchecked, so it suits only actions that leave the two Notes windows
// in existence.
bool firstMinimized(CardActionWorld& w) {
    return w.desktop.windowServer().window(w.first)->isMinimized && !w.desktop.windowServer().window(w.second)->isMinimized;
}
// Looks at the requests and not at the windows: exactly one terminate for Notes and none for Mail.
bool notesQuit(CardActionWorld& w) {
    return w.requests(SimWorkspace::Request::terminate, 100) == 1 && w.requests(SimWorkspace::Request::terminate, 200) == 0;
}

// Row order is name, action, keepsOpen, withRefresh, onlyCard, windowState, refreshes, dismissed,
// removedLocally. For example, quit_kept_open_hides_the_apps_cards has no refresh callback and
// expects 2 local removals, since both Notes cards belong to the app being quit while the Mail
// card stays.
INSTANTIATE_TEST_SUITE_P(
    Actions, PreviewCardActionTable,
    ::testing::Values(
        // The dock panel: it refreshes after a close and goes once the list is empty.
        ActionCase{"close_one_of_three", PreviewAction::close, false, true, false, firstGone, 1, false, 0},
        ActionCase{"close_the_only_card", PreviewAction::close, false, true, true, firstGone, 1, true, 0},
        // A host following window events only: the last card's close dismisses, another's leaves it be.
        ActionCase{"close_without_refresh", PreviewAction::close, false, false, false, firstGone, 0, false, 0},
        ActionCase{"close_the_only_card_without_refresh", PreviewAction::close, false, false, true, firstGone, 0, true, 0},
        // The switcher kept open: the card goes at once, the panel stays.
        ActionCase{"close_kept_open", PreviewAction::close, true, false, false, firstGone, 0, false, 1},
        ActionCase{"quit_kept_open_hides_the_apps_cards", PreviewAction::quit, true, false, false, notesQuit, 0, false, 2},
        ActionCase{"quit_with_refresh", PreviewAction::quit, false, true, false, notesQuit, 1, false, 0},
        // Two apps shown: a quit of one leaves the panel; only that app's windows shown: it goes.
        ActionCase{"quit_mixed_panel_stays", PreviewAction::quit, false, false, false, notesQuit, 0, false, 0},
        ActionCase{"quit_only_app_dismisses", PreviewAction::quit, false, false, true, notesQuit, 0, true, 0},
        ActionCase{"force_quit", PreviewAction::forceQuit, false, false, true,
                   [](CardActionWorld& w) {
                       // The two kinds are counted apart, so a force quit that also sent an
                       // ordinary terminate would fail.
                       return w.requests(SimWorkspace::Request::forceTerminate, 100) == 1 &&
                              w.requests(SimWorkspace::Request::terminate, 100) == 0;
                   },
                   0, true, 0},
        // The rest neither refresh nor dismiss: the host follows the window's events.
        ActionCase{"minimize", PreviewAction::minimize, false, true, false, firstMinimized, 0, false, 0},
        ActionCase{"hide", PreviewAction::hide, false, true, false,
                   [](CardActionWorld& w) { return w.requests(SimWorkspace::Request::hide, 100) == 1; }, 0, false, 0},
        ActionCase{"focus", PreviewAction::focus, false, true, false,
                   [](CardActionWorld& w) {
                       const auto front = w.desktop.workspace().frontmostApplication();
                       return front && front->pid == 100;
                   },
                   0, false, 0},
        ActionCase{"fill_left_half", PreviewAction::fillLeftHalf, false, true, false,
                   [](CardActionWorld& w) {
                       // Half of the 1440 by 900 display: 720 wide, full height, at the origin.
                       return w.desktop.windowServer().window(w.first)->frame == QRectF(0, 0, 720, 900);
                   },
                   0, false, 0},
        ActionCase{"new_window", PreviewAction::newWindow, false, true, false,
                   [](CardActionWorld& w) { return w.requests(SimWorkspace::Request::activate, 100) >= 1; }, 0, false,
                   0}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// Cards of apps without windows: a quit finds the process from the negated id, anything else but focus is nothing.
TEST(PreviewCardPlaceholders, quit_their_process_choose_on_focus_and_ignore_the_rest) {
    CardActionWorld world;
    world.addApp(4242, QStringLiteral("com.example.idle"), QStringLiteral("Idle"));
    // No owner pid is given, so 4242 can only be recovered by negating the window id.
    const WindowPreview idle = CardActionWorld::card(-4242, QStringLiteral("com.example.idle"), std::nullopt);
    std::vector<qint64> selected;
    int dismissals = 0;
    PreviewCardActions::Inputs inputs{.quaylineService = world.service.get()};
    inputs.visiblePreviews = [&] { return QList<WindowPreview>{idle}; };
    inputs.onWindowSelected = [&](qint64 id) { selected.push_back(id); };
    inputs.onDismiss = [&] { ++dismissals; };
    PreviewCardActions actions(std::move(inputs));

    actions.performCardAction(PreviewAction::minimize, idle);
    actions.performCardAction(PreviewAction::close, idle);
    actions.performCardAction(PreviewAction::focus, idle);
    ASSERT_TRUE(world.desktop.advance(1s));
    // Only the focus got through, and it hands on the negative id unchanged. Minimize and close
    // left no selection, no dismissal and no terminate request.
    EXPECT_EQ(selected, std::vector<qint64>{-4242});
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(world.requests(SimWorkspace::Request::terminate, 4242), 0);

    actions.performCardAction(PreviewAction::quit, idle);
    // Checked without advancing the clock: the terminate request goes out during the call. The
    // visible list holds this app alone, so the panel is dismissed as well.
    EXPECT_EQ(world.requests(SimWorkspace::Request::terminate, 4242), 1);
    EXPECT_EQ(dismissals, 1);
    // An ended process: nothing, and the panel stays.
    actions.performCardAction(PreviewAction::quit, CardActionWorld::card(-5151, QStringLiteral("gone"), std::nullopt));
    EXPECT_EQ(world.requests(SimWorkspace::Request::terminate, 5151), 0);
    EXPECT_EQ(dismissals, 1);
}

TEST(PreviewCardMiddleClick, closes_the_window_only_when_the_middle_click_quits) {
    CardActionWorld world;
    // No callbacks are set, so this also exercises the runner with every host hook empty.
    PreviewCardActions actions({.quaylineService = world.service.get()});
    const WindowPreview card = CardActionWorld::card(world.first, world.notes.bundleIdentifier, 100);
    SettingsStore::write(SettingsKeys::middleClickAction(), IconGestureAction::hide);
    actions.handleCardMiddleClick(card);
    ASSERT_TRUE(world.desktop.advance(1s));
    EXPECT_TRUE(world.exists(world.first));
    EXPECT_EQ(world.requests(SimWorkspace::Request::hide, 100), 0);
    // Changed after the runner was built, so the second click passes only if the setting in force
    // at that moment counts.
    SettingsStore::write(SettingsKeys::middleClickAction(), IconGestureAction::quit);
    actions.handleCardMiddleClick(card);
    ASSERT_TRUE(world.desktop.advance(1s));
    EXPECT_FALSE(world.exists(world.first));
    EXPECT_EQ(world.requests(SimWorkspace::Request::terminate, 100), 0) << "a card's quit closes its window";
}

// The dock panel's card button closes its window; the panel re-reads the app's windows and drops the card.
TEST(PreviewCardButtons, a_close_button_click_closes_the_window_and_the_panel_drops_its_card) {
    CardActionWorld world;
    // The value at which animations are skipped, so the panel reaches its end state without
    // waiting for springs.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    SettingsStore::write(SettingsKeys::previewButtonVisibility(), PreviewElementVisibility::always);
    // With close as the sole enabled action, the button row holds nothing else that the click
    // could hit.
    SettingsStore::write(SettingsKeys::previewEnabledActionOrder(), SettingsKeys::PreviewActionOrder{PreviewAction::close});
    int dismissals = 0;
    DockLiveWindowPreviewSource source;
    source.quaylineService = world.service.get();
    source.runningApp = world.notes;
    source.appName = world.notes.name;
    source.onDismiss = [&] { ++dismissals; };
    DockLiveWindowPreviewPanel panel(source);
    ASSERT_EQ(panel.previews().size(), 2);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    WindowPreviewCard* card = nullptr;
    for (WindowPreviewCard* shown : panel.cards())
        if (shown->preview().windowId == world.first) card = shown;
    ASSERT_NE(card, nullptr);
    PreviewCardControlBar* bar = nullptr;
    // Looks on both edges because the test leaves the button position at its default and does not
    // assume which bar carries the row.
    for (PreviewCardEdge edge : {PreviewCardEdge::top, PreviewCardEdge::bottom})
        if (card->bar(edge) && card->bar(edge)->buttonControls()) bar = card->bar(edge);
    ASSERT_NE(bar, nullptr);
    auto* close = bar->buttonControls()->button(PreviewAction::close);
    ASSERT_NE(close, nullptr);
    // Sent to the panel's native window at the button's mapped centre, so the event travels
    // through Qt's own hit testing down to the button.
    QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, close->mapTo(&panel, close->rect().center()));
    ASSERT_TRUE(test::waitUntil([&] {
        // The simulated clock stands still while the Qt event loop runs, so each poll moves it 100
        // ms to let the close and the resulting window events happen.
        world.desktop.advance(100ms);
        return panel.previews().size() == 1;
    }));
    EXPECT_FALSE(world.exists(world.first));
    // The remaining card must be the app's other window, and with one card left the panel is not
    // dismissed.
    EXPECT_EQ(panel.previews().first().windowId, world.second);
    EXPECT_EQ(dismissals, 0);
}

} // namespace
} // namespace quayline
