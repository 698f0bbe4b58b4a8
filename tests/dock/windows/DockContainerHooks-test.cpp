// What the dock container hands its bar's magnification, its frame store and its name pill from the shelf, the
// auto-hide slide, the row's structural slide, keyboard navigation and the full-screen fade, on the simulated
// desktop.

#include "dock/windows/DockContainerView.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockView.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/icon/TooltipOverlay.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPauses.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "dock/windows/AutoHideController.h"
#include "dock/windows/DockFrameReporter.h"
#include "dock/windows/DockFrameStore.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "dock/windows/FullscreenStepAside.h"
#include "dock/windows/NativeDockExposeProbe.h"
#include "dock/windows/WindowMouseTracker.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimWindowServer.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Reason = MagnificationCoordinator::PauseReason;

// A container in its dock window on a simulated 1440 × 900 display, with its display's shelf, the shared keyboard
// navigation and the presence rules, and a pinned folder and a running app on its bar.
class DockContainerHooksTest : public ::testing::Test {
public:
    // Shared by the app registered in SetUp and the window that goFullScreen opens, so the window
    // belongs to a process the simulated desktop knows.
    static constexpr pid_t editorPid = 4343;

    // Builds the collaborators before the container, because it receives them as raw pointers
    // through Inputs. Settings, the shared profile manager and the shared Paneforge are also in
    // place by then, so the first layout already has its two pinned items.
    void SetUp() override {
        m_desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        m_desktop.addApp({.pid = editorPid, .bundleIdentifier = QStringLiteral("com.example.editor"),
                          .name = QStringLiteral("Editor")});
        // Must be on for hoverFirstIcon, which succeeds only when a name pill shows.
        SettingsStore::write(SettingsKeys::enableTooltips(), true);
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        // The contents matter to the helpers: hoverFirstIcon looks for a folder cell, and
        // askForAPanel types E to reach the app named Editor. The app's identifier equals that of
        // the running process above, which ties the pinned item to it.
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(),
                                       {DockItem::folder(QDir::homePath(), QStringLiteral("Home")),
                                        DockItem::app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"))});
        DockProfileManager::setShared(m_profiles.get());
        // The running app's cell knows it runs (keyboard navigation names only running apps).
        m_paneforge = std::make_unique<paneforge::Paneforge>(m_desktop.platform());
        paneforge::Paneforge::setShared(m_paneforge.get());
        m_paneforge->startTracking();
        m_shelf = std::make_unique<DockExpansionController>(m_desktop.platform().scheduler());
        m_router = std::make_unique<KeyboardInputRouter>(m_desktop.platform());
        m_navigation = std::make_unique<DockNavController>(m_desktop.platform(), *m_router);
        m_intellihide = std::make_unique<DockIntellihideMonitor>(m_desktop.platform());
        m_probe = std::make_unique<NativeDockExposeProbe>(m_desktop.platform(), false);
        m_presence =
            std::make_unique<DockPresenceMonitor>(m_desktop.platform(), *m_intellihide, nullptr, *m_probe, nullptr);
        // The pointer far above the dock.
        m_desktop.input().setPointerPosition(QPointF(720, 100));
        const platform::DisplayInfo screen = m_desktop.platform().displays().displays().value(0);
        m_window = std::make_unique<FloatingNSWindow>(m_desktop.platform(), QRectF(0, 0, 1440, 200));
        // Neither the tracker nor the container is deleted by the fixture. The tracker becomes the
        // window's content view and the container is created with the tracker as its parent, so
        // resetting m_window ends the use of both.
        auto* tracker = new WindowMouseTracker();
        DockContainerView::Inputs inputs;
        inputs.screen = screen;
        inputs.screenIdentifier = ScreenIdentity::stableIdentifier(m_desktop.platform().displays(), screen);
        inputs.dockNavController = m_navigation.get();
        inputs.presenceMonitor = m_presence.get();
        inputs.intellihideMonitor = m_intellihide.get();
        inputs.expansionController = m_shelf.get();
        m_container = new DockContainerView(m_desktop.platform(), std::move(inputs), tracker);
        m_window->setContentView(tracker);
        m_window->setFrame(QRectF(0, 0, 1440, 200), true);
        m_container->setGeometry(tracker->rect());
        m_window->orderFrontRegardless();
        ASSERT_TRUE(m_desktop.settle());
        // Sizes are set again once the window is in front: window, tracker and container have to
        // agree on 1440 × 200 before a test reads the bar's place or maps it to the screen.
        m_window->resize(1440, 200);
        tracker->resize(1440, 200);
        m_container->resize(1440, 200);
        // A second of virtual time outlasts the opening motions, so each test begins with the row
        // at rest.
        ASSERT_TRUE(m_desktop.advance(1s));
        // The helpers below dereference this pointer without a check; a missing coordinator stops
        // the test here instead.
        ASSERT_NE(magnification(), nullptr);
    }
    // Takes things down roughly in reverse order of creation. The window goes first because its
    // container still points at the monitors, the navigation and the shelf; the presence monitor
    // goes before the probe and the intellihide monitor it was built on, and the navigation before
    // its router.
    void TearDown() override {
        m_window.reset();
        m_presence.reset();
        m_probe.reset();
        m_intellihide.reset();
        m_navigation.reset();
        m_router.reset();
        m_shelf.reset();
        m_paneforge->stopTracking();
        // Work still queued runs here, while the shared Paneforge exists; only then is the shared
        // pointer cleared and the object destroyed.
        m_desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        m_paneforge.reset();
        // The manager itself lives until the fixture's members are destroyed, so the shared
        // pointer is cleared before it can dangle.
        DockProfileManager::setShared(nullptr);
    }

    // Asked of the bar on each call rather than kept, so a test sees the coordinator the bar has
    // at that moment.
    MagnificationCoordinator* magnification() const { return m_container->dockView().magnificationCoordinator(); }
    bool holds(Reason reason) const { return magnification()->hasPauseReason(reason); }
    AutoHideController& controller() const { return m_container->controller(); }

    // Aims at the resting place, not at where the bar is now, so it also works while an
    // auto-hidden bar is slid away. The rectangle is in the container's coordinates and is mapped
    // to the screen's.
    void pointAtTheBar() {
        m_desktop.input().setPointerPosition(QPointF(m_container->mapToGlobal(m_container->restingBarRect().center())));
    }
    // The pointer on the bar's first icon: its name pill shows.
    bool hoverFirstIcon() {
        // Sends the move straight to the bar in its own coordinates; the simulated desktop pointer
        // stays where it was. Returns false when there is no folder cell, when time could not be
        // advanced, or when no pill shows after a second.
        DockView& bar = m_container->dockView();
        QRectF icon;
        for (const auto& cell : bar.cellSnapshots())
            if (icon.isEmpty() && cell.kind == QLatin1String("folder")) icon = cell.frame;
        if (icon.isEmpty()) return false;
        QMouseEvent move(QEvent::MouseMove, icon.center(), icon.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &move);
        return m_desktop.advance(1s) && !bar.tooltipPillRect().isEmpty();
    }

    // Declared first and so destroyed last: the temporary settings outlast everything that reads
    // them. The desktop comes next because the objects below are built on its platform.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<paneforge::Paneforge> m_paneforge;
    std::unique_ptr<DockExpansionController> m_shelf;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<DockNavController> m_navigation;
    std::unique_ptr<DockIntellihideMonitor> m_intellihide;
    std::unique_ptr<NativeDockExposeProbe> m_probe;
    std::unique_ptr<DockPresenceMonitor> m_presence;
    std::unique_ptr<FloatingNSWindow> m_window;
    // Not owned here; valid only while m_window lives.
    DockContainerView* m_container = nullptr;
};

// The open shelf holds the magnification and turns its edge zone off; each way it moves the magnification waits
// out the 0.3-second expansion.
TEST_F(DockContainerHooksTest, the_shelf_holds_magnification_while_open_and_for_its_expansion_each_way) {
    // No virtual time passes before the checks below, so both pauses must be taken within the
    // call. They are separate reasons: one lasts as long as the tray is open, the other ends by
    // itself.
    m_shelf->expand(false);
    EXPECT_TRUE(magnification()->pointerInput().edgeZoneDisabled());
    EXPECT_TRUE(holds(Reason::fileTrayOpen));
    EXPECT_TRUE(holds(Reason::expansionAnimation));
    // 400 ms is 100 ms past the 300 ms expansion.
    ASSERT_TRUE(m_desktop.advance(400ms));
    EXPECT_FALSE(holds(Reason::expansionAnimation));
    EXPECT_TRUE(magnification()->isPaused()) << "the tray stays open";

    m_shelf->collapse();
    EXPECT_FALSE(magnification()->pointerInput().edgeZoneDisabled());
    EXPECT_FALSE(holds(Reason::fileTrayOpen));
    // Closing swaps the reasons: the tray's goes at once while the animation's is taken afresh, so
    // the magnification stays paused without a gap until the shelf has closed.
    EXPECT_TRUE(holds(Reason::expansionAnimation));
    ASSERT_TRUE(m_desktop.advance(400ms));
    EXPECT_FALSE(magnification()->isPaused());
}

// Another profile while the shelf is open takes the tray's pause again; closing the shelf gives it back.
TEST_F(DockContainerHooksTest, the_trays_pause_taken_after_a_profile_change_goes_when_the_shelf_closes) {
    m_shelf->expand(false);
    // Lets the expansion's own pause run out, leaving the tray's as the one under test.
    ASSERT_TRUE(m_desktop.advance(1s));
    const DockProfile other = m_profiles->createProfile(QStringLiteral("Other"), DockConfiguration{});
    m_profiles->setActiveProfileId(other.id);
    // Delivers what the profile change queued. A switch drops every pause, so finding the tray's
    // afterwards means it was taken again.
    QCoreApplication::processEvents();
    ASSERT_TRUE(holds(Reason::fileTrayOpen));
    m_shelf->collapse();
    ASSERT_TRUE(m_desktop.advance(1s));
    // Asks for no reason at all, so a pause left over from the switch would fail here too.
    EXPECT_FALSE(magnification()->isPaused());
}

TEST_F(DockContainerHooksTest, a_shelf_gesture_holds_magnification_from_where_it_began_until_it_ends) {
    ScrollInput began{.device = ScrollInput::Device::fluidGesture, .phase = ScrollPhase::began};
    m_shelf->handleScroll(began, true);
    // Without an active gesture the pause checks below would say nothing about gestures.
    ASSERT_TRUE(m_shelf->isGestureActive());
    EXPECT_TRUE(holds(Reason::expansionGesture));
    EXPECT_TRUE(magnification()->state().isPaused());
    // The pointer's position is kept along with the pause; that is the place the gesture began
    // from.
    EXPECT_TRUE(magnification()->pauses().expansionPauseMousePos());

    ScrollInput ended{.device = ScrollInput::Device::fluidGesture, .phase = ScrollPhase::ended};
    m_shelf->handleScroll(ended, true);
    // Checks the gesture's reason alone; whether another reason still pauses the magnification is
    // left open.
    EXPECT_FALSE(holds(Reason::expansionGesture));
}

// The slide away holds the magnification; the reveal lets it go and seeds it for the slide in and a little after.
TEST_F(DockContainerHooksTest, the_auto_hide_slide_holds_magnification_and_the_reveal_seeds_it) {
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.advance(1s));
    // The position and the hover report are set together, here and when leaving, so that the
    // controller never gets a report that contradicts the pointer.
    pointAtTheBar();
    controller().showDock();
    controller().hoverChanged(true);
    ASSERT_TRUE(m_desktop.advance(1s));
    m_desktop.input().setPointerPosition(QPointF(720, 100));
    controller().hoverChanged(false); // the pointer leaves the dock
    // Leaving starts a 150 ms wait, so at 200 ms the bar is about 50 ms into its slide: already
    // counted as hidden, but still moving.
    ASSERT_TRUE(m_desktop.advance(200ms));
    ASSERT_FALSE(controller().autoHideState().isVisible());
    EXPECT_TRUE(holds(Reason::autoHideSlide));
    ASSERT_TRUE(m_desktop.advance(1s));

    // Read just before the reveal. Virtual time stands still between the two calls, so the
    // deadline can be compared almost exactly: revealed at 10 s with a slide of 0.25 s, it would
    // be 10.35 s.
    const double revealed = magnification()->now();
    controller().showDock();
    EXPECT_FALSE(holds(Reason::autoHideSlide));
    EXPECT_NEAR(magnification()->pauses().revealSeedDeadline(), revealed + controller().slideTime() + 0.1, 1e-6);
}

// The pointer leaves an auto-hidden dock: with its icons still in motion it goes at once, else after 0.15 seconds.
class DockContainerHoverExitTest : public DockContainerHooksTest, public testing::WithParamInterface<bool> {};

TEST_P(DockContainerHoverExitTest, hides_at_once_only_while_the_icons_still_move) {
    const bool moving = GetParam();
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.advance(1s));
    pointAtTheBar();
    controller().showDock();
    controller().hoverChanged(true);
    ASSERT_TRUE(controller().autoHideState().isVisible());
    ASSERT_TRUE(m_desktop.advance(1s));
    // Confirms the resting case first; the moving case then differs from it only by the pointer
    // update below.
    ASSERT_FALSE(magnification()->hasVisualActivity());
    if (moving) { // an icon springs towards the pointer's place
        ASSERT_FALSE(magnification()->slots().empty());
        // Sets new targets without advancing a frame, so the springs are under way when the hover
        // ends. Advancing time before then could let them settle and turn this into the other
        // case.
        magnification()->updatePointerPosition(magnification()->slots().front().centerAxis);
        ASSERT_TRUE(magnification()->hasVisualActivity());
    }
    m_desktop.input().setPointerPosition(QPointF(720, 100));
    controller().hoverChanged(false);
    // Checked with no time passed since the hover ended. With moving icons the dock is already
    // hidden and nothing is pending; with resting icons it is still visible and the hide is
    // waiting.
    EXPECT_EQ(controller().autoHideState().isVisible(), !moving);
    EXPECT_EQ(controller().isHidePending(), !moving);
}

INSTANTIATE_TEST_SUITE_P(IconsMoving, DockContainerHoverExitTest, testing::Bool());

// The shelf moving leaves the frame store alone; its end copies the registered frame in.
struct RowMotion {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Takes the fixture as an argument because the parameter list is built before any test object
    // exists.
    std::function<void(DockContainerHooksTest&)> start;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the struct's bytes.
void PrintTo(const RowMotion& motion, std::ostream* out) {
    *out << motion.name;
}

class DockContainerFrameStoreTest : public DockContainerHooksTest, public testing::WithParamInterface<RowMotion> {
public:
    void startMotion() { GetParam().start(*this); }
    // Static, so its address can stand in the parameter list. It reaches m_shelf through a
    // reference to the base fixture, which works because those members are public; protected ones
    // would be refused.
    static void moveShelf(DockContainerHooksTest& test) { test.m_shelf->expand(false); }
};

TEST_P(DockContainerFrameStoreTest, keeps_the_resting_frame_until_the_motion_ends) {
    const QRectF before = m_container->frameReporter().dockFrameStore().frame();
    startMotion();
    // The bar is centred, so narrowing from 1440 to 1200 moves its middle from about 720 to about
    // 600 while the shelf is still moving.
    m_container->resize(1200, 200); // the bar's resting place moves
    const auto registered =
        m_container->frameReporter().frameRegistry().frame(QString::fromLatin1(DockFrameReporter::dockFrameId));
    ASSERT_TRUE(registered);
    // Proves that the registry has the new frame already; otherwise an unchanged store would prove
    // nothing.
    ASSERT_NE(*registered, before);
    EXPECT_EQ(m_container->frameReporter().dockFrameStore().frame(), before);
    ASSERT_TRUE(m_desktop.advance(1s));
    // Reads the registry again instead of reusing the earlier value, since the frame may be
    // registered anew before the motion ends.
    EXPECT_EQ(m_container->frameReporter().dockFrameStore().frame(),
              m_container->frameReporter().frameRegistry().frame(QString::fromLatin1(DockFrameReporter::dockFrameId)));
}

INSTANTIATE_TEST_SUITE_P(Motions, DockContainerFrameStoreTest,
                         testing::Values(RowMotion{"shelfTransition", &DockContainerFrameStoreTest::moveShelf}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name pill of the hovered icon goes at once, without its grace, when the bar slides away, when its content
// fades for a full-screen window, and when keyboard navigation asks for a panel.
struct PillHold {
    const char* name;
    std::function<void(DockContainerHooksTest&)> enter;
};
void PrintTo(const PillHold& hold, std::ostream* out) {
    *out << hold.name;
}

class DockContainerPillTest : public DockContainerHooksTest, public testing::WithParamInterface<PillHold> {
public:
    // A toggle: it hides the dock only because the test starts with it shown.
    static void hideManually(DockContainerHooksTest& test) { test.m_navigation->toggleDockManuallyHidden(); }
    static void goFullScreen(DockContainerHooksTest& test) {
        // The window starts at an ordinary size and then changes, so the dock sees a window go
        // full screen. The frame and the flag change together, and the frame covers the whole
        // display.
        const platform::WindowId window = test.m_desktop.addWindow(
            {.ownerPid = editorPid, .title = QStringLiteral("Document"), .frame = {100, 100, 800, 600}, .isOnScreen = true});
        test.m_desktop.windowServer().changeWindow(window, [](platform::WindowInfo& info) {
            info.frame = QRectF(0, 0, 1440, 900);
            info.isFullScreen = true;
        });
    }
    static void askForAPanel(DockContainerHooksTest& test) {
        // Written before the navigation starts, so that letter navigation is enabled when the
        // letter arrives.
        SettingsStore::write(SettingsKeys::enableLetterNav(), true);
        test.m_navigation->startLetterNavigation();
        test.m_navigation->letterNavigate(u'E');
        // Tells a letter that matched nothing apart from a pill that failed to go.
        EXPECT_TRUE(test.m_navigation->popoverRequestIndex()) << "no running app starts with E";
    }
};

TEST_P(DockContainerPillTest, holds_back_the_name_pill) {
    // The pill has to be showing first; an empty rectangle at the end would otherwise pass without
    // any hold.
    ASSERT_TRUE(hoverFirstIcon());
    GetParam().enter(*this);
    // The pointer stays on the icon: without the hold the pill would stay too.
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_TRUE(m_container->dockView().tooltipPillRect().isEmpty());
    ASSERT_TRUE(m_container->dockView().tooltipOverlay());
    // The empty rectangle shows only that the pill is gone after a second; this flag shows that it
    // was told to go without its grace.
    EXPECT_TRUE(m_container->dockView().tooltipOverlay()->dismissesWithoutGrace());
}

INSTANTIATE_TEST_SUITE_P(States, DockContainerPillTest,
                         testing::Values(PillHold{"slidAway", &DockContainerPillTest::hideManually},
                                         PillHold{"contentFaded", &DockContainerPillTest::goFullScreen},
                                         PillHold{"navigationAsksForAPanel", &DockContainerPillTest::askForAPanel}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
