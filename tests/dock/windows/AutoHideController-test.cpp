/*
 * Runs the dock's auto-hide controller and its full-screen step-aside against a simulated clock,
 * with the surroundings replaced by plain flags and counters. A test adjusts the settings, builds
 * the controller with make(), changes a flag, and then calls the matching notification, since a
 * changed flag alone announces nothing. It next advances time to just before and exactly onto a
 * deadline and checks visibility, slide offset or phase on both sides. The offset runs from 0,
 * fully shown, to 84, fully slid away. Parameterized suites repeat the timing checks at several
 * animation speeds.
 */
#include "dock/windows/AutoHideController.h"
#include "dock/windows/FullscreenStepAside.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimInput.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Fractions of a nanosecond are cut off, as duration_cast truncates toward zero.
std::chrono::nanoseconds seconds(double s) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(s));
}

// One dock on a 1440 × 900 display whose neighbours are plain flags the test sets.
class AutoHideFixture {
public:
    // These are only starting values: a test may still change settings up to its call to make(),
    // which hands them to the controller.
    AutoHideFixture() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        HapticFeedback::install(&haptics);
        settings = DockSettings::load();
        settings.enableAutoHide = true;
        settings.autoHideMode = DockAutoHideMode::always;
        settings.autoHideShowDelay = 0.2;
        settings.autoHideAnimationDuration = 0.25;
        settings.edgePadding = 4;
        settings.iconSize = 48;
        settings.dockPosition = DockPosition::bottom;
    }
    // The controller goes first because its callbacks use this fixture. Members declared after it,
    // such as sensorRect, would otherwise be destroyed before it, and the sensor's destroyed
    // handler would write to a dead member.
    ~AutoHideFixture() {
        controller.reset();
        HapticFeedback::install(nullptr);
    }

    // Builds the controller from the current flags and settings, so whatever decides the initial
    // state, such as the hide mode or overlap, has to be set before the call. The callbacks
    // capture the fixture and read its members when asked, which lets a test change the answers
    // later.
    AutoHideController& make() {
        DockVisibilityEnvironment env;
        env.isDockManuallyHidden = [this] { return manuallyHidden; };
        env.windowOverlapsDock = [this] { return overlap; };
        env.isNavigationActive = [this] { return navigationActive; };
        // Navigation being active and having the focus share one flag here, so these tests don't
        // tell the two apart.
        env.navigationHasFocus = [this] { return navigationActive; };
        env.isActiveNavigationScreen = [this] { return activeNavigationScreen; };
        env.hasOpenPopover = [this] { return popoverOpen; };
        env.isPointerInDockRegion = [this] { return pointerInDock; };
        env.magnificationHasMotion = [this] { return iconsMoving; };
        env.lastActivationTime = [this] { return lastActivation; };
        env.dockFrame = [this] { return frame; };
        env.stopNavigation = [this] { ++navigationStops; };
        env.collapseShelfImmediately = [this] { ++shelfCollapses; };
        env.clearIconSelection = [this] { ++selectionClears; };
        env.hidePanelImmediately = [this] { ++panelHides; };
        env.clearPublishedDockFrames = [this] { ++publishedFrameClears; };
        env.setMagnificationSlidePause = [this](bool paused) { slidePaused = paused; };
        env.setMagnificationRevealDelay = [this](double delay) { revealDelays.push_back(delay); };
        env.applyContentHidden = [this](bool hidden) {
            contentHidden = hidden;
            return true;
        };
        // Creates no real tracking area. It keeps the rectangle and both callbacks so that a test
        // can play the pointer's part, and ties sensorRect to the life of the returned object: the
        // optional holds a value exactly as long as the sensor exists.
        env.createEdgeSensor = [this](const QRectF& rect, std::function<void()> entered,
                                      std::function<void()> exited) -> std::unique_ptr<QObject> {
            sensorRect = rect;
            edgeEntered = std::move(entered);
            edgeExited = std::move(exited);
            auto sensor = std::make_unique<QObject>();
            QObject::connect(sensor.get(), &QObject::destroyed, [this] { sensorRect.reset(); });
            return sensor;
        };
        controller = std::make_unique<AutoHideController>(
            desktop.platform(), desktop.platform().displays().displays()[0], QStringLiteral("screen-1"), settings, env);
        controller->dockFrameChanged(frame);
        return *controller;
    }

    // Google Test's ASSERT macros need a function returning void, which is why the wrapper yields
    // no result.
    void advance(double s) { ASSERT_TRUE(desktop.advance(seconds(s))); }
    // The slide is a function of time, so the offset is computed for the controller's present
    // moment; it changes when the clock is advanced, without a frame callback.
    double offsetY() const { return controller->slideOffset(controller->now()).y(); }
    bool visible() const { return controller->autoHideState().isVisible(); }
    FullscreenStepAside& fullscreen() const { return controller->fullscreen(); }
    // Window-server coordinates: the bottom row of pixels of the display.
    void pointerAtBottomEdge() { desktop.input().setPointerPosition({700, 899}); }
    void pointerAway() { desktop.input().setPointerPosition({700, 300}); }
    // The window's tracker reports the pointer over the dock (and the region test agrees).
    void hover(bool on) {
        // The flag is set first, so a region query made during hoverChanged already gets the new
        // answer.
        pointerInDock = on;
        controller->hoverChanged(on);
    }
    void setSpeed(double speed) { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), speed); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::sim::SimHapticFeedback haptics;
    DockSettings settings;
    std::unique_ptr<AutoHideController> controller;
    QRectF frame{620, 816, 200, 64}; // the bar: 64 tall, so it slides 64 + 4 + 16 = 84 points
    bool manuallyHidden = false;
    bool overlap = false;
    bool navigationActive = false;
    bool activeNavigationScreen = true;
    bool popoverOpen = false;
    bool pointerInDock = false;
    bool iconsMoving = false;
    std::optional<double> lastActivation;
    bool slidePaused = false;
    bool contentHidden = false;
    int navigationStops = 0;
    int shelfCollapses = 0;
    int selectionClears = 0;
    int panelHides = 0;
    int publishedFrameClears = 0;
    std::vector<double> revealDelays;
    std::optional<QRectF> sensorRect;
    std::function<void()> edgeEntered;
    std::function<void()> edgeExited;
};

class AutoHideTest : public testing::Test, protected AutoHideFixture {};

// The show delay is a setting of its own and never scaled; the slide and the values derived from it follow
// the global animation speed (none at 3.99 or more).
struct SpeedCase {
    const char* name;
    double speed;
    double duration;
    double slideTime; // what the slide takes and what magnification is told
};

class AutoHideSpeedTest : public testing::TestWithParam<SpeedCase>, protected AutoHideFixture {};

TEST_P(AutoHideSpeedTest, EdgeRevealAfterTheShowDelayAndHideAfterLeaving) {
    const SpeedCase& c = GetParam();
    setSpeed(c.speed);
    settings.autoHideAnimationDuration = c.duration;
    AutoHideController& dock = make();
    ASSERT_FALSE(visible());
    // In the always mode the dock starts out slid away by its full distance, with no slide
    // running.
    EXPECT_DOUBLE_EQ(offsetY(), 84);

    // The pointer reaches the one-pixel strip: nothing before the show delay.
    dock.proximityChanged(true);
    // The haptic tick answers the touch of the edge itself, before the delay has decided whether
    // the dock shows.
    EXPECT_EQ(haptics.performed().size(), 1);
    advance(0.199);
    EXPECT_FALSE(visible());
    advance(0.001);
    ASSERT_TRUE(visible());
    ASSERT_EQ(revealDelays.size(), 1u);
    // Magnification is told the scaled slide time: at double speed 0.25 / 2 = 0.125 s, and 0 when
    // there is no animation.
    EXPECT_NEAR(revealDelays[0], c.slideTime, 1e-9);
    // Without a slide there is no intermediate position to check; the offset is 0 at once.
    if (c.slideTime > 0) {
        EXPECT_TRUE(dock.isSliding(dock.now()));
        advance(c.slideTime / 2);
        EXPECT_GT(offsetY(), 0);
        EXPECT_LT(offsetY(), 84);
        // Together with the half before, 1.5 slide times have passed, so the slide is over.
        advance(c.slideTime);
    }
    EXPECT_DOUBLE_EQ(offsetY(), 0);
    EXPECT_FALSE(dock.isSliding(dock.now()));

    // Onto the bar and off it again: hidden 0.15 s after leaving, animated.
    dock.proximityChanged(false);
    hover(true);
    advance(1);
    ASSERT_TRUE(visible());
    hover(false);
    // The 0.15 s hide delay is the same in each speed case; the slide that follows is what scales.
    advance(0.149);
    EXPECT_TRUE(visible());
    advance(0.001);
    EXPECT_FALSE(visible());
    EXPECT_TRUE(slidePaused);
    EXPECT_DOUBLE_EQ(dock.hideSlideStartedAt(), dock.now());
    if (c.slideTime > 0) {
        advance(c.slideTime / 2);
        EXPECT_GT(offsetY(), 0);
        EXPECT_LT(offsetY(), 84);
    }
    // The additional 0.1 s also covers the 0.08 s that the settle step waits beyond the slide.
    advance(c.slideTime + 0.1);
    EXPECT_DOUBLE_EQ(offsetY(), 84);
    // The settle step ran (slide time + 0.08) and closed the gate.
    EXPECT_FALSE(dock.isSlideGateClosed());
}

TEST_P(AutoHideSpeedTest, ReenteringTheEdgeJustAfterTheHideStartedShowsAtOnce) {
    const SpeedCase& c = GetParam();
    setSpeed(c.speed);
    settings.autoHideAnimationDuration = c.duration;
    AutoHideController& dock = make();
    // Shows the dock directly, without the edge and its delay. In the slower cases the hide 0.15 s
    // later begins while this slide is still under way, so the window is measured from the start
    // of the hide and not from a finished state.
    dock.showDock();
    hover(true);
    hover(false);
    advance(0.15);
    ASSERT_FALSE(visible());

    // The re-show window is the slide time + 0.1 s (0.1 s when animations are off).
    const double window = c.slideTime + 0.1;
    advance(window - 0.01);
    dock.proximityChanged(true);
    EXPECT_TRUE(visible()) << "inside the window the show delay is skipped";

    // Leaving the edge hides the dock again after 0.15 s, which opens a fresh window for the
    // second half of the test.
    dock.proximityChanged(false);
    advance(0.15);
    ASSERT_FALSE(visible());
    advance(window + 0.01);
    dock.proximityChanged(true);
    EXPECT_FALSE(visible()) << "past the window the show delay applies";
    advance(0.2);
    EXPECT_TRUE(visible());
}

// The cases cover both ways to a slide time of 0: a speed past the 3.99 limit and a duration of 0.
// The lambda turns each case's name into the test name, so names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, AutoHideSpeedTest,
                         testing::Values(SpeedCase{"defaults", 1, 0.25, 0.25}, SpeedCase{"twiceAsFast", 2, 0.25, 0.125},
                                         SpeedCase{"slowMotion", 0.5, 0.25, 0.5},
                                         SpeedCase{"animationsOff", 4, 0.25, 0}, SpeedCase{"zeroDuration", 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoHideTest, LeavingTheEdgeBeforeTheDelayCancelsTheShow) {
    AutoHideController& dock = make();
    dock.proximityChanged(true);
    // Half of the 0.2 s show delay. The second that follows would be enough for a show that was
    // still pending.
    advance(0.1);
    dock.proximityChanged(false);
    advance(1);
    EXPECT_FALSE(visible());
    EXPECT_FALSE(dock.isShowPending());
}

// The bar comes up under a pointer resting at the edge, so its tracker never reports an entry and no exit of the
// bar follows: leaving the edge for elsewhere after the slide hides it, leaving it onto the bar keeps it.
TEST_F(AutoHideTest, AfterARevealUnderTheRestingPointerLeavingTheEdgeHides) {
    AutoHideController& dock = make();
    // Set directly and not through hover(), because the situation under test is that no
    // hoverChanged call arrives.
    pointerInDock = true;
    dock.proximityChanged(true);
    advance(0.2);
    ASSERT_TRUE(visible());
    advance(1);
    ASSERT_TRUE(dock.hoverState()) << "the reveal takes the hover from the pointer's place";

    dock.proximityChanged(false);
    advance(1);
    EXPECT_TRUE(visible()) << "onto the bar";

    // Touches the edge again and clears the flag before leaving, so that the controller finds the
    // pointer outside the bar when the edge reports the exit.
    dock.proximityChanged(true);
    pointerInDock = false;
    dock.proximityChanged(false);
    EXPECT_FALSE(dock.hoverState());
    advance(0.149);
    EXPECT_TRUE(visible());
    advance(0.001);
    EXPECT_FALSE(visible()) << "elsewhere";
}

TEST_F(AutoHideTest, HoverWhileSlidAwayChangesNothing) {
    AutoHideController& dock = make();
    // A hidden bar can't be hovered: the report is dropped, not remembered, so it neither shows
    // the dock nor holds it after a later reveal.
    hover(true);
    advance(1);
    EXPECT_FALSE(visible());
    EXPECT_FALSE(dock.hoverState());
}

TEST_F(AutoHideTest, WindowOverlapModeHidesWhenAWindowCoversTheDock) {
    settings.autoHideMode = DockAutoHideMode::windowOverlap;
    AutoHideController& dock = make();
    // In this mode the dock starts visible, since no window overlaps it yet.
    ASSERT_TRUE(visible());
    EXPECT_FALSE(dock.shouldAutoHide());

    overlap = true;
    // Makes the controller read the flags again. Hiding waits 0.15 s, while the return further
    // down happens within the call itself.
    dock.inputsChanged();
    advance(0.149);
    EXPECT_TRUE(visible());
    advance(0.001);
    EXPECT_FALSE(visible());

    // The overlap ends: the dock comes back, animated.
    overlap = false;
    dock.inputsChanged();
    EXPECT_TRUE(visible());
    EXPECT_TRUE(dock.isSliding(dock.now()));

    // With the pointer on the dock an overlap does not hide it until the pointer leaves.
    hover(true);
    overlap = true;
    dock.inputsChanged();
    advance(1);
    EXPECT_TRUE(visible());
    hover(false);
    advance(0.15);
    EXPECT_FALSE(visible());
}

TEST_F(AutoHideTest, AnOpenPanelKeepsTheDockUntilItCloses) {
    AutoHideController& dock = make();
    dock.proximityChanged(true);
    advance(0.2);
    hover(true);
    popoverOpen = true;
    // The exit arrives while the panel is open, so it must not lead to a hide, however long the
    // panel stays.
    hover(false);
    advance(2);
    EXPECT_TRUE(visible()) << "held while the panel is open";

    popoverOpen = false;
    // No second hover exit will come once the panel has closed, so this call is what starts the
    // 0.15 s delay.
    dock.hideIfIdle();
    advance(0.149);
    EXPECT_TRUE(visible());
    advance(0.001);
    EXPECT_FALSE(visible());
}

TEST_F(AutoHideTest, ManualHideHidesEvenWithoutAutoHideAndBlocksTheEdge) {
    settings.enableAutoHide = false;
    AutoHideController& dock = make();
    ASSERT_TRUE(visible());

    manuallyHidden = true;
    // Unlike a hide after hovering, this one takes effect at once, without the 0.15 s delay, and
    // clears up after itself: navigation aside, selection, shelf, panel and published frames are
    // each reset one time.
    dock.manualHideChanged();
    EXPECT_FALSE(visible());
    EXPECT_TRUE(dock.isSlidOffscreen());
    EXPECT_EQ(selectionClears, 1);
    EXPECT_EQ(shelfCollapses, 1);
    EXPECT_EQ(panelHides, 1);
    EXPECT_EQ(publishedFrameClears, 1);
    EXPECT_DOUBLE_EQ(offsetY(), 0) << "the slide is animated";
    advance(1);
    EXPECT_DOUBLE_EQ(offsetY(), 84);

    dock.proximityChanged(true);
    advance(1);
    EXPECT_FALSE(visible()) << "the edge reveals nothing while hidden by hand";
    EXPECT_TRUE(haptics.performed().isEmpty());

    // Shown again by hand, whatever else changed meanwhile.
    manuallyHidden = false;
    dock.manualHideChanged();
    // The return follows directly from the call and also lifts the magnification pause that the
    // hide had set.
    EXPECT_TRUE(visible());
    EXPECT_FALSE(slidePaused);
    advance(1);
    EXPECT_DOUBLE_EQ(offsetY(), 0);
}

TEST_F(AutoHideTest, KeyboardNavigationShowsTheDockOnlyOnItsScreen) {
    AutoHideController& dock = make();
    activeNavigationScreen = false;
    navigationActive = true;
    dock.navigationActiveChanged(true);
    EXPECT_FALSE(visible());

    activeNavigationScreen = true;
    // Navigation is ended and begun again, so the controller receives a new start while its screen
    // is the active one.
    navigationActive = false;
    dock.navigationActiveChanged(false);
    navigationActive = true;
    dock.navigationActiveChanged(true);
    EXPECT_TRUE(visible());

    // Navigation ends with the pointer elsewhere: hidden 0.15 s later.
    navigationActive = false;
    dock.navigationActiveChanged(false);
    advance(0.15);
    EXPECT_FALSE(visible());
}

TEST_F(AutoHideTest, TurningAutoHideOffWhileAwayBringsTheDockBack) {
    AutoHideController& dock = make();
    ASSERT_TRUE(dock.isSlidOffscreen());
    settings.enableAutoHide = false;
    // The dock is away because of a rule that no longer applies. The new settings have to bring it
    // back themselves, as no pointer event will.
    dock.setSettings(settings);
    EXPECT_TRUE(visible());
    EXPECT_FALSE(dock.isSlidOffscreen());
    EXPECT_TRUE(dock.isSliding(dock.now()));
    advance(1);
    EXPECT_DOUBLE_EQ(offsetY(), 0);
}

// Full-screen step-aside.

class FullscreenStepAsideTest : public AutoHideTest {
protected:
    // Runs before the test body and so before make(). With auto-hide off the dock starts visible
    // and just the step-aside moves it; tests that need both turn auto-hide on again.
    void SetUp() override { settings.enableAutoHide = false; }
};

TEST_F(FullscreenStepAsideTest, StepsAsideForAFullScreenWindowAndComesBackWhenItLeaves) {
    // The debug switch is written before the logger is installed, and the advance by 0 lets work
    // that is already due run before the first transition is logged.
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
    DebugLogger::startObserving();
    advance(0);
    AutoHideController& dock = make();
    dock.setFullscreenOnThisDisplay(true);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::dismissing);
    ASSERT_TRUE(sensorRect.has_value());
    // From y = −2 to y = 2 where y grows upward, half of the strip lies inside the display and
    // half below it.
    EXPECT_EQ(*sensorRect, QRectF(0, -2, 1440, 4)) << "straddles the bottom edge of the screen frame";
    EXPECT_TRUE(slidePaused);
    EXPECT_FALSE(contentHidden);
    advance(0.125);
    EXPECT_GT(offsetY(), 0);
    EXPECT_LT(offsetY(), 84);
    // Now 0.25 s have passed, the whole slide, and the content is hidden only at this point;
    // hiding it earlier would blank the bar while it still moves.
    advance(0.125);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);
    EXPECT_TRUE(contentHidden);
    advance(1);
    EXPECT_DOUBLE_EQ(offsetY(), 84);

    dock.setFullscreenOnThisDisplay(false);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::none);
    EXPECT_FALSE(sensorRect.has_value()) << "the edge sensor is removed";
    EXPECT_FALSE(contentHidden);
    EXPECT_FALSE(slidePaused);
    EXPECT_TRUE(dock.isSliding(dock.now())) << "slides back in";
    advance(1);
    EXPECT_DOUBLE_EQ(offsetY(), 0);
    EXPECT_TRUE(visible());

    // The logger is taken down before its file is opened for reading.
    DebugLogger::uninstall();
    QFile log(desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/VovudidaZov-Debug.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const qsizetype gained =
        text.indexOf(QStringLiteral("[FullscreenDock] none → dismissing - presenceGainedSlide screen=screen-1"));
    const qsizetype settled =
        text.indexOf(QStringLiteral("[FullscreenDock] dismissing → hidden - dismissSlideSettled"));
    const qsizetype lost = text.indexOf(QStringLiteral("[FullscreenDock] hidden → none - presenceLost"));
    // indexOf gives −1 for text it doesn't find. With the first position at least 0 and each later
    // one greater, these checks prove both that the three lines exist and that they come in this
    // order.
    EXPECT_GE(gained, 0) << text.toStdString();
    EXPECT_GT(settled, gained);
    EXPECT_GT(lost, settled);
}

TEST_F(FullscreenStepAsideTest, RestingOnTheEdgeRevealsTheDockAndLeavingItDismissesIt) {
    AutoHideController& dock = make();
    dock.setFullscreenOnThisDisplay(true);
    advance(1);
    ASSERT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);

    // A touch shorter than the show delay does nothing.
    pointerAtBottomEdge();
    // The sensor is a stub, so its callback is called by hand, after the pointer has been placed
    // to match it.
    edgeEntered();
    advance(0.1);
    pointerAway();
    edgeExited();
    advance(1);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);

    // Resting there for the show delay reveals it over the full-screen window.
    pointerAtBottomEdge();
    edgeEntered();
    advance(0.199);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);
    advance(0.001);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::revealed);
    EXPECT_FALSE(contentHidden);
    EXPECT_FALSE(haptics.performed().isEmpty());
    advance(1);
    EXPECT_DOUBLE_EQ(offsetY(), 0);

    // Onto the dock and away: dismissed 0.15 s later, back to hidden.
    hover(true);
    // The pointer is moved off the edge before the hover ends; if it still rested there, the edge
    // would remain a reason to keep the dock.
    pointerAway();
    hover(false);
    advance(0.149);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::revealed);
    advance(0.001);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::dismissing);
    advance(0.25);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);
    EXPECT_TRUE(contentHidden);
}

TEST_F(FullscreenStepAsideTest, ARevealedDockStaysAtLeastAfterAnActivationAndGoesAtOnceWhileIconsMove) {
    AutoHideController& dock = make();
    dock.setFullscreenOnThisDisplay(true);
    advance(1);
    // Reveals without the edge and its delay, as the subject here is how the dock goes away again.
    fullscreen().beginReveal();
    advance(1);
    ASSERT_EQ(fullscreen().phase(), FullscreenDockPhase::revealed);

    hover(true);
    // The activation lies 0.2 s back and the dock stays until 0.7 s after it, so 0.5 s remain:
    // still shown after 0.49 s, dismissed at 0.5 s. That replaces the usual 0.15 s, which would
    // have ended sooner.
    lastActivation = dock.now() - 0.2;
    hover(false);
    advance(0.49);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::revealed) << "0.7 s after the activation at the earliest";
    advance(0.01);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::dismissing);
    advance(1);

    fullscreen().beginReveal();
    advance(1);
    // Without this the activation could still affect the timing; cleared, the moving icons are the
    // one thing that differs from an ordinary exit.
    lastActivation.reset();
    hover(true);
    iconsMoving = true;
    hover(false);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::dismissing) << "magnified icons: no delay";
}

TEST_F(FullscreenStepAsideTest, LeavingDuringTheStepAsideWithAutoHideEndsHiddenWithoutAnimation) {
    settings.enableAutoHide = true;
    AutoHideController& dock = make();
    dock.setFullscreenOnThisDisplay(true);
    EXPECT_TRUE(visible()) << "the step-aside slide, not auto-hide, moves the dock now";
    advance(0.1);
    dock.setFullscreenOnThisDisplay(false);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::dismissing) << "the running slide finishes";
    // 0.1 + 0.15 = 0.25 s completes the slide. As the full-screen window has gone meanwhile, the
    // phase goes to none and not to hidden, and auto-hide takes over.
    advance(0.15);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::none);
    // Runs what is due at this same moment; after it auto-hide has the dock away at 84 points
    // without a second slide.
    advance(0);
    EXPECT_FALSE(visible());
    EXPECT_FALSE(fullscreen().isSlideHidden());
    EXPECT_FALSE(contentHidden);
    EXPECT_FALSE(dock.isSliding(dock.now())) << "hidden without animation";
    EXPECT_DOUBLE_EQ(offsetY(), 84);
}

TEST_F(FullscreenStepAsideTest, MissionControlDoesNotShowASteppedAsideDock) {
    settings.enableAutoHide = true;
    settings.autoHideRevealInMissionControl = true;
    AutoHideController& dock = make();
    dock.setFullscreenOnThisDisplay(true);
    advance(1);
    // The setting would reveal a dock that auto-hide has put away, but the step-aside takes
    // precedence and its phase must not change.
    dock.setMissionControlActive(true);
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);
    EXPECT_TRUE(contentHidden);
}

// The step-aside slide follows the speed rule; its settle step waits for the unscaled duration.
struct StepAsideSpeedCase {
    const char* name;
    double speed;
    double hiddenAfter;
};

class StepAsideSpeedTest : public testing::TestWithParam<StepAsideSpeedCase>, protected AutoHideFixture {};

TEST_P(StepAsideSpeedTest, TheSlideEndsAfterItsScaledResponse) {
    const StepAsideSpeedCase& c = GetParam();
    setSpeed(c.speed);
    settings.enableAutoHide = false;
    AutoHideController& dock = make();
    dock.setFullscreenOnThisDisplay(true);
    if (c.hiddenAfter > 0) {
        advance(c.hiddenAfter - 0.001);
        EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::dismissing);
        // Reaches the scaled end of the slide exactly, for instance 0.25 / 2 = 0.125 s at double
        // speed.
        advance(0.001);
    } else {
        // With animations off the phase changes without any time passing, but the work that does
        // it still has to be run.
        advance(0);
    }
    EXPECT_EQ(fullscreen().phase(), FullscreenDockPhase::hidden);
    EXPECT_TRUE(dock.isSlideGateClosed());
    // The settle step comes 0.25 + 0.08 = 0.33 s after the start at any of these speeds. At double
    // speed 0.125 s are already used, which leaves 0.205 s; the check stops 1 ms short of it and
    // then takes the last step.
    advance(0.25 + 0.08 - c.hiddenAfter - 0.001);
    EXPECT_TRUE(dock.isSlideGateClosed());
    advance(0.001);
    EXPECT_FALSE(dock.isSlideGateClosed());
}

INSTANTIATE_TEST_SUITE_P(Speeds, StepAsideSpeedTest,
                         testing::Values(StepAsideSpeedCase{"defaults", 1, 0.25},
                                         StepAsideSpeedCase{"twiceAsFast", 2, 0.125},
                                         StepAsideSpeedCase{"animationsOff", 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
