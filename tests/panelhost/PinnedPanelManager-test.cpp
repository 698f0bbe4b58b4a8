/*
 * Pins panels on a simulated desktop and checks where a pin's window lands, how it moves between
 * the screen and the lock screen, and how its grip drags it. Pins mostly start in the fixture's
 * pinFromPanel, which settles the desktop so that the assertions see finished state. The manager
 * reads the floating panel's frame and display through callbacks bound to fixture fields, so a
 * test steers placement by changing those fields before it pins. Pin frames have their origin at
 * the bottom left with y growing upwards, while widget geometry and pointer positions use Qt's
 * top-left origin.
 */
#include "panelhost/PinnedPanelManager.h"

#include "paneforge/OverlayManager.h"
#include "paneforge/ScreenLockObserver.h"
#include "paneforge/WindowOverlaySpace.h"
#include "panelhost/PanelEnvironment.h"
#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "panelhost/PinnedPanelChrome.h"
#include "panelhost/PinnedPanelWindow.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimSessionMonitor.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace quayline {
namespace {

using platform::DisplayInfo;

// Full and visible frame are given separately because they serve different placements: a screen
// pin is clamped into the visible frame, while a lock-screen pin is centred on the full one.
DisplayInfo display(const QString& name, QRectF frame, QRectF visible, bool isMain = false) {
    DisplayInfo info;
    info.name = name;
    info.frame = frame;
    info.visibleFrame = visible;
    info.isMain = isMain;
    return info;
}

// The two displays touch at x = 1000, so one rect can overlap both. This one loses 20 points at
// the top (780 of 800 visible), the other loses 40 at the bottom (visible from y = 40 to 600).
// Clamping keeps a margin of 8 points, so a pin that fits on this display ends up within x 8 to
// 992 and y 8 to 772.
const DisplayInfo left = display(QStringLiteral("Left"), {0, 0, 1000, 800}, {0, 0, 1000, 780}, true);
const DisplayInfo right = display(QStringLiteral("Right"), {1000, 0, 800, 600}, {1000, 40, 800, 560});

struct ClampCase {
    const char* name;
    // The order counts: when two displays hold equal shares of the rect, the earlier one wins.
    QList<DisplayInfo> displays;
    QRectF rect;
    QRectF expected;
};

class ClampedFrameTest : public ::testing::TestWithParam<ClampCase> {};

// clampedFrame is called on the class with just a rect and a list of displays, so no desktop is
// set up. The size has to come through unchanged, even when it exceeds the display.
TEST_P(ClampedFrameTest, moves_the_frame_inside_the_visible_frame_of_the_best_display) {
    const ClampCase& row = GetParam();
    EXPECT_EQ(PinnedPanelManager::clampedFrame(row.rect, row.displays), row.expected);
}

// On the left display the greatest x for a 200-wide rect is 1000 - 8 - 200 = 792, and the greatest
// y for a 100-high one is 780 - 8 - 100 = 672. If the rect is too large, the left and bottom
// limits win, hence x = 8 or y = 8. From x = 950 a 200-wide rect has 50 points on the left display
// and 150 on the right, so the right one takes it; from x = 900 it has 100 on both.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClampedFrameTest,
    ::testing::Values(
        ClampCase{"inside_stays", {left, right}, {100, 100, 200, 100}, {100, 100, 200, 100}},
        ClampCase{"past_the_right_edge", {left}, {950, 100, 200, 100}, {792, 100, 200, 100}},
        ClampCase{"below_the_bottom", {left}, {100, -50, 200, 100}, {100, 8, 200, 100}},
        ClampCase{"into_the_menu_bar_strip", {left}, {100, 750, 200, 100}, {100, 672, 200, 100}},
        // Taller than the inset frame: its bottom edge 8 above the bottom, its top beyond.
        ClampCase{"taller_than_the_display", {left}, {100, 300, 200, 900}, {100, 8, 200, 900}},
        ClampCase{"wider_than_the_display", {left}, {-50, 100, 1200, 100}, {8, 100, 1200, 100}},
        ClampCase{"most_on_the_second_display", {left, right}, {950, 100, 200, 100}, {1008, 100, 200, 100}},
        ClampCase{"equal_overlap_keeps_the_first", {left, right}, {900, 100, 200, 100}, {792, 100, 200, 100}},
        ClampCase{"on_no_display_goes_to_the_nearest", {left, right}, {3000, 100, 100, 100}, {1692, 100, 100, 100}},
        ClampCase{"below_every_display_goes_to_the_nearest", {left, right}, {400, -900, 100, 100}, {400, 8, 100, 100}},
        ClampCase{"without_displays_unchanged", {}, {-500, -500, 10, 10}, {-500, -500, 10, 10}}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// A content of a given size.
QWidget* sized(QSize size, QPointer<QWidget>* made = nullptr) {
    // Made without a parent, so whoever calls this takes ownership. The QPointer turns null once
    // the widget is destroyed, which lets a test see that the content went away with its window.
    auto* content = new QWidget;
    content->setFixedSize(size);
    if (made) *made = content;
    return content;
}

class PinnedPanelManagerTest : public ::testing::Test {
protected:
    // This body runs after the members are built, so pins is constructed while the desktop has no
    // display yet. The manager therefore cannot rely on a display list taken in its constructor.
    PinnedPanelManagerTest() {
        desktop.addDisplay(left);
        // Grip fades play at once.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    }

    // The callbacks capture this and read the fields when called, so a new panelFrame or
    // panelScreen takes effect at the next pin without rebuilding the manager.
    PinnedPanelManager::PanelHost host() {
        PinnedPanelManager::PanelHost host;
        host.panelFrame = [this] { return panelFrame; };
        host.currentScreen = [this] { return panelScreen; };
        host.hidePanel = [this] { ++panelHides; };
        return host;
    }

    // Returns an id with a maker rather than a widget. Each call of the maker builds new content
    // and points lastContent at it. The size is captured by value, so pinning the same id at
    // another size takes another PinnablePanel.
    PinnablePanel panel(const QString& id, QSize size = {200, 120}) {
        return {id, [this, size] { return sized(size, &lastContent); }};
    }

    // Takes the context menu's path, which records the destination; pinOnScreen on its own leaves
    // that to its caller. Settling lets queued work finish before a test looks at windows and
    // frames.
    void pinFromPanel(const PinnablePanel& pinnable, PanelPinDestination destination) {
        PanelPinContextMenuModifier::pinFromPanel(pins, pinnable, destination);
        desktop.settle();
    }

    // Settles so that the session change has been handled before a test asks for the overlay
    // window.
    void lock() {
        desktop.sessionMonitor().lockScreen();
        desktop.settle();
    }

    // The pin on the lock screen while the screen is locked.
    PinnedPanelChrome* lockScreenChrome() const {
        // The result is null both when there is no overlay window and when that window holds no
        // pin. findChild searches the whole child tree, so the chrome need not be a direct child.
        paneforge::TopmostWindow* window = overlays.overlayWindow();
        return window ? window->findChild<PinnedPanelChrome*>() : nullptr;
    }

    // Members are built in this order and destroyed in reverse. The store encloses the rest,
    // lockObserver and overlays depend on desktop, and pins follows the panel fields that its
    // callbacks read, so those fields outlive it.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    paneforge::ScreenLockObserver lockObserver{desktop.platform().sessionMonitor()};
    paneforge::OverlayManager overlays{desktop.platform(), lockObserver};
    // The centre is at x = 300 + 200 = 500 and the top edge at y = 200 + 300 = 500. A 200 by 120
    // pin made from here stands at 400, 380, the starting frame in several tests.
    QRectF panelFrame{300, 200, 400, 300};
    std::optional<DisplayInfo> panelScreen = left;
    int panelHides = 0;
    PinnedPanelManager pins{desktop.platform(), host()};
    // Names the content built last, so with several pins it belongs to the latest. It does not own
    // the widget.
    QPointer<QWidget> lastContent;
};

TEST_F(PinnedPanelManagerTest, a_screen_pin_stands_at_the_floating_panels_top_edge_and_hides_the_panel) {
    // The space is handed over before pinning, so the new window joins its layer without a call to
    // applyOverlaySpace.
    paneforge::WindowOverlaySpace space(desktop.platform(), 20);
    pins.setOverlaySpace(&space);
    QSignalSpy changes(&pins, &PinnedPanelManager::destinationsChanged);
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);

    EXPECT_EQ(pins.destination(QStringLiteral("agenda")), PanelPinDestination::screen);
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(panelHides, 1);
    PinnedPanelWindow* window = pins.screenWindow(QStringLiteral("agenda"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // Centred on the panel, top edges level: 500 - 100, 500 - 120.
    EXPECT_EQ(window->frame(), QRectF(400, 380, 200, 120));
    EXPECT_EQ(desktop.overlayLayer().layerOf(platform::WindowId(window->winId())), space.id());
    auto* chrome = qobject_cast<PinnedPanelChrome*>(window->contentView());
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->content(), lastContent.data());
    // The limit is 0.8 of the left display's visible height of 780, which is 624; the full height
    // would give 640.
    EXPECT_EQ(PanelEnvironment::panelMaxContentHeight(lastContent), 0.8 * 780);
    EXPECT_TRUE(desktop.overlayLayer().isDockWindow(platform::WindowId(window->winId())));
}

TEST_F(PinnedPanelManagerTest, without_an_anchor_a_pin_is_centred_on_the_visible_frame_and_clamped) {
    pins.registerPanel(panel(QStringLiteral("files")));
    // With no anchor the centre of the visible frame decides: (1000 - 200) / 2 = 400 and (780 -
    // 120) / 2 = 330.
    pins.pinOnScreen(QStringLiteral("files"), panel(QStringLiteral("files")).makeContent, std::nullopt, std::nullopt);
    ASSERT_TRUE(pins.screenWindow(QStringLiteral("files")));
    EXPECT_EQ(pins.screenWindow(QStringLiteral("files"))->frame(), QRectF(400, 330, 200, 120));
    // Callers write the destination.
    EXPECT_FALSE(pins.destination(QStringLiteral("files")));

    // The anchor has its centre at x = 950 and its top at 800, which would put the pin at 850,
    // 680. Clamping brings it to 992 - 200 = 792 and 772 - 120 = 652. This id was not registered;
    // the maker passed in is enough.
    pins.pinOnScreen(QStringLiteral("edge"), panel(QStringLiteral("edge")).makeContent, QRectF(900, 700, 100, 100),
                     std::nullopt);
    EXPECT_EQ(pins.screenWindow(QStringLiteral("edge"))->frame(), QRectF(792, 652, 200, 120));
}

TEST_F(PinnedPanelManagerTest, pinning_again_after_an_unpin_takes_the_remembered_top_left_corner) {
    const PinnablePanel agenda = panel(QStringLiteral("agenda"));
    pinFromPanel(agenda, PanelPinDestination::screen);
    QPointer<PinnedPanelWindow> window = pins.screenWindow(QStringLiteral("agenda"));
    // Moves the pin to a frame the floating panel would not yield. Its top edge is now at 60 + 120
    // = 180.
    window->setFrame({50, 60, 200, 120}, true);
    QPointer<QWidget> content = lastContent;

    QSignalSpy changes(&pins, &PinnedPanelManager::destinationsChanged);
    // Unpinning hides the window at once but leaves its deletion to the event loop, so the
    // QPointer stays valid until the settle below. The frame is kept under the id and so outlives
    // the window.
    pins.unpin(QStringLiteral("agenda"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(pins.destination(QStringLiteral("agenda")));
    EXPECT_FALSE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(pins.lastScreenFrame(QStringLiteral("agenda")), QRectF(50, 60, 200, 120));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    desktop.settle();
    EXPECT_FALSE(window) << "the window is released";
    EXPECT_FALSE(content) << "with its content";

    // Pinned again from the floating panel elsewhere, taller this time: the top-left corner stays.
    panelFrame = {600, 300, 300, 300};
    // The remembered corner takes precedence over the panel's new frame. The top edge stays at
    // 180, so a height of 150 puts the origin at 180 - 150 = 30.
    pinFromPanel(panel(QStringLiteral("agenda"), {200, 150}), PanelPinDestination::screen);
    ASSERT_TRUE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(pins.screenWindow(QStringLiteral("agenda"))->frame(), QRectF(50, 30, 200, 150));
}

TEST_F(PinnedPanelManagerTest, unpinning_what_is_not_pinned_changes_nothing_but_still_notifies) {
    // One pin on the screen and one on the lock screen, so that an unpin reaching too far would
    // show on either side.
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);
    pinFromPanel(panel(QStringLiteral("clipboard")), PanelPinDestination::lockScreen);
    QSignalSpy changes(&pins, &PinnedPanelManager::destinationsChanged);
    QSignalSpy overlay(&overlays, &paneforge::OverlayManager::isEnabledChanged);

    // An unknown id still emits destinationsChanged once, so a listener cannot take the signal as
    // proof that the set has changed. The overlay must not be switched off and on meanwhile, hence
    // the count of 0 for its own signal.
    pins.unpin(QStringLiteral("weather"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(pins.destinations().size(), 2u);
    EXPECT_TRUE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(pins.lockScreenPinID(), QStringLiteral("clipboard"));
    EXPECT_TRUE(overlays.isEnabled());
    EXPECT_EQ(overlay.count(), 0);
}

// The lock screen has room for one pin. The newcomer also erases the first panel's destination, so
// the first does not fall back to a window on the screen.
TEST_F(PinnedPanelManagerTest, a_second_lock_screen_pin_replaces_the_first) {
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::lockScreen);
    EXPECT_EQ(panelHides, 1);
    pinFromPanel(panel(QStringLiteral("clipboard")), PanelPinDestination::lockScreen);

    EXPECT_FALSE(pins.destination(QStringLiteral("agenda")));
    EXPECT_EQ(pins.destination(QStringLiteral("clipboard")), PanelPinDestination::lockScreen);
    EXPECT_EQ(pins.lockScreenPinID(), QStringLiteral("clipboard"));
    EXPECT_TRUE(pins.screenWindowIDs().isEmpty()) << "a lock-screen pin has no window of its own";
    EXPECT_FALSE(overlays.isShowing()) << "only while locked";

    // The overlay is centred on the display's full frame: (800 - 120) / 2 = 340. The visible
    // frame, used for a pin on the screen, would give 330. The chrome here carries no grip.
    lock();
    ASSERT_TRUE(overlays.isShowing());
    PinnedPanelChrome* chrome = lockScreenChrome();
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->pinID(), QStringLiteral("clipboard"));
    EXPECT_EQ(chrome->destination(), PanelPinDestination::lockScreen);
    EXPECT_FALSE(chrome->grip());
    // Centred on the display.
    EXPECT_EQ(overlays.overlayWindow()->geometry(), QRect(400, 340, 200, 120));

    // Unpinning the replaced panel leaves the lock screen as it is.
    pins.unpin(QStringLiteral("agenda"));
    EXPECT_TRUE(overlays.isShowing());
    pins.unpin(QStringLiteral("clipboard"));
    EXPECT_FALSE(overlays.isEnabled());
    EXPECT_FALSE(pins.lockScreenPinID());
}

TEST_F(PinnedPanelManagerTest, repinning_moves_a_pin_to_the_lock_screen_of_its_display_and_back_to_its_last_frame) {
    desktop.addDisplay(right);
    panelFrame = {1200, 200, 400, 300};
    panelScreen = right;
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);
    // Pinning from this panel frame gives 1300, 380. Moving the window makes the remembered frame
    // differ from that placement, so the last step can tell which one was used.
    pins.screenWindow(QStringLiteral("agenda"))->setFrame({1100, 100, 200, 120}, true);

    pins.repin(QStringLiteral("agenda"), PanelPinDestination::lockScreen);
    EXPECT_EQ(pins.destination(QStringLiteral("agenda")), PanelPinDestination::lockScreen);
    EXPECT_FALSE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(pins.lastScreenFrame(QStringLiteral("agenda")), QRectF(1100, 100, 200, 120));
    // On the 800 by 600 right display the centred pin has x = 1000 + 300 = 1300 and spans y = 240
    // to 360 from the bottom. Overlay geometry counts down from the top of the 800-high main
    // display, so its y is 800 - 360 = 440.
    lock();
    ASSERT_TRUE(lockScreenChrome());
    // On the right display (the main display is 800 high): centred there.
    EXPECT_EQ(overlays.overlayWindow()->geometry(), QRect(1300, 440, 200, 120));
    desktop.sessionMonitor().unlockScreen();
    desktop.settle();

    // Going back empties the lock-screen place, which disables the overlay, and reopens the window
    // at the frame remembered when it left the screen.
    pins.repin(QStringLiteral("agenda"), PanelPinDestination::screen);
    EXPECT_EQ(pins.destination(QStringLiteral("agenda")), PanelPinDestination::screen);
    EXPECT_FALSE(overlays.isEnabled());
    ASSERT_TRUE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(pins.screenWindow(QStringLiteral("agenda"))->frame(), QRectF(1100, 100, 200, 120));
    EXPECT_EQ(panelHides, 1) << "moving a pin leaves the floating panel alone";

    // repin acts on an existing pin; for an id without one it records no destination.
    pins.repin(QStringLiteral("never-pinned"), PanelPinDestination::screen);
    EXPECT_FALSE(pins.destination(QStringLiteral("never-pinned")));
}

TEST_F(PinnedPanelManagerTest, a_lock_screen_pin_moved_to_the_screen_without_a_remembered_frame_is_centred) {
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::lockScreen);
    // The y value tells the two possible placements apart: 330 is the centre of the visible frame,
    // while the floating panel's top edge would give 380. So repin does not use the panel as an
    // anchor.
    pins.repin(QStringLiteral("agenda"), PanelPinDestination::screen);
    ASSERT_TRUE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(pins.screenWindow(QStringLiteral("agenda"))->frame(), QRectF(400, 330, 200, 120));
    EXPECT_FALSE(pins.lockScreenPinID());
}

TEST_F(PinnedPanelManagerTest, after_a_display_change_every_screen_pin_is_clamped_into_a_visible_frame) {
    desktop.addDisplay(right);
    // Pinned before panelFrame and panelScreen change, so it sits on the left display and must not
    // move when the right one shrinks.
    pinFromPanel(panel(QStringLiteral("left")), PanelPinDestination::screen);
    panelFrame = {1500, 300, 200, 200};
    panelScreen = right;
    pinFromPanel(panel(QStringLiteral("right")), PanelPinDestination::screen);
    EXPECT_EQ(pins.screenWindow(QStringLiteral("right"))->frame(), QRectF(1500, 380, 200, 120));

    // Resized: the right display now ends 300 points lower, its visible frame below 280.
    desktop.displays().addDisplay(display(right.name, {1000, 0, 800, 300}, {1000, 40, 800, 240}));
    // The displays changed without the manager being told, so the test asks for the clamping
    // itself. The right display's inset top is now 280 - 8 = 272, which gives y = 272 - 120 = 152.
    // The pin on the left already fits and keeps its frame.
    pins.reclampScreenWindows();
    EXPECT_EQ(pins.screenWindow(QStringLiteral("right"))->frame(), QRectF(1500, 152, 200, 120));
    EXPECT_EQ(pins.screenWindow(QStringLiteral("left"))->frame(), QRectF(400, 380, 200, 120));

    // Removed: the pin goes to the nearest display, inside its inset visible frame.
    desktop.displays().removeDisplay(right.name);
    // Clamping starts from the current frame, so y stays at 152 and does not return to the earlier
    // 380. On the remaining display x becomes 992 - 200 = 792.
    pins.reclampScreenWindows();
    EXPECT_EQ(pins.screenWindow(QStringLiteral("right"))->frame(), QRectF(792, 152, 200, 120));
}

TEST_F(PinnedPanelManagerTest, a_pin_grows_and_shrinks_from_its_top_edge_and_keeps_its_frame_at_zero_size) {
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);
    PinnedPanelWindow* window = pins.screenWindow(QStringLiteral("agenda"));
    ASSERT_TRUE(lastContent);
    // The top edge stays at 380 + 120 = 500, so y becomes 500 - 200 = 300. The left edge stays at
    // 400 too: the pin is not centred again when its width changes.
    lastContent->setFixedSize(260, 200);
    desktop.settle();
    EXPECT_EQ(window->frame(), QRectF(400, 300, 260, 200));
    EXPECT_EQ(window->contentView()->size(), QSize(260, 200));

    // A height of 0 is passed over, so content that is empty for a moment does not collapse the
    // window. Later growth still counts from the top edge at 500, which gives 500 - 600 = -100
    // below.
    lastContent->setFixedSize(260, 0);
    desktop.settle();
    EXPECT_EQ(window->frame(), QRectF(400, 300, 260, 200));
    // No clamping while it grows: it may reach past the visible frame.
    lastContent->setFixedSize(260, 600);
    desktop.settle();
    EXPECT_EQ(window->frame(), QRectF(400, -100, 260, 600));
}

TEST_F(PinnedPanelManagerTest, the_appearance_reaches_every_screen_pin) {
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);
    pinFromPanel(panel(QStringLiteral("files")), PanelPinDestination::screen);
    // The window and the chrome inside it each report a scheme, so both are checked for both pins.
    pins.applyAppearance(platform::ColorScheme::light);
    for (const QString& id : pins.screenWindowIDs()) {
        EXPECT_EQ(pins.screenWindow(id)->appearance(), platform::ColorScheme::light);
        EXPECT_EQ(qobject_cast<PinnedPanelChrome*>(pins.screenWindow(id)->contentView())->effectiveColorScheme(),
                  platform::ColorScheme::light);
    }
}

TEST_F(PinnedPanelManagerTest, the_overlay_space_given_later_reaches_the_pins_already_shown) {
    pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);
    // The id is taken before the space exists and used again afterwards, so the same native window
    // has to change its layer; a replacement window would not satisfy the last check.
    const auto window = platform::WindowId(pins.screenWindow(QStringLiteral("agenda"))->winId());
    EXPECT_FALSE(desktop.overlayLayer().layerOf(window));
    paneforge::WindowOverlaySpace space(desktop.platform(), 20);
    pins.setOverlaySpace(&space);
    pins.applyOverlaySpace();
    EXPECT_EQ(desktop.overlayLayer().layerOf(window), space.id());
}

// Presses on a shown pin, in window coordinates (top-left origin).
class PinnedPanelGripTest : public PinnedPanelManagerTest {
protected:
    // Leaves a 200 by 120 pin at 400, 380 for the tests below. gtest skips the test body after a
    // fatal failure in SetUp, so no body runs with a null window or content.
    void SetUp() override {
        pinFromPanel(panel(QStringLiteral("agenda")), PanelPinDestination::screen);
        window = pins.screenWindow(QStringLiteral("agenda"));
        ASSERT_TRUE(window);
        ASSERT_TRUE(lastContent);
        lastContent->installEventFilter(&contentPresses);
    }

    // Returning false lets the event go on, so counting does not alter what the content receives.
    // Qt drops the filter when this object is destroyed.
    struct PressCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } contentPresses;
    QPointer<PinnedPanelWindow> window;
};

struct GripCase {
    const char* name;
    // Tests add this to (100, 0), so {-32, 14} is the window point (68, 14).
    QPoint press; // from the top centre of the 200-point-wide pin
    bool drags;
};

class PinnedPanelGripZoneTest : public PinnedPanelGripTest, public ::testing::WithParamInterface<GripCase> {};

TEST_P(PinnedPanelGripZoneTest, a_press_in_the_grip_zone_starts_a_drag_and_any_other_reaches_the_content) {
    const GripCase& row = GetParam();
    // The press goes to the native window, not to a widget, so the pin window decides whether it
    // becomes a drag. A press has one receiver: when it starts a drag, the content counts none.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 0) + row.press);
    EXPECT_EQ(window->isDragging(), row.drags);
    EXPECT_EQ(contentPresses.presses, row.drags ? 0 : 1);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 0) + row.press);
    EXPECT_FALSE(window->isDragging());
}

// The zone reaches 32 points to either side of the centre and 14 down, limits included: x = 132
// still drags and x = 133 does not, y = 14 drags and y = 15 does not.
INSTANTIATE_TEST_SUITE_P(Rows, PinnedPanelGripZoneTest,
                         ::testing::Values(GripCase{"centre_of_the_top_edge", {0, 2}, true},
                                           GripCase{"32_left_14_down", {-32, 14}, true},
                                           GripCase{"32_right", {32, 5}, true}, GripCase{"33_right", {33, 5}, false},
                                           GripCase{"15_down", {0, 15}, false}),
                         [](const ::testing::TestParamInfo<GripCase>& info) { return std::string(info.param.name); });

TEST_F(PinnedPanelGripTest, the_grip_shows_only_while_the_pointer_is_over_the_pin) {
    auto* chrome = qobject_cast<PinnedPanelChrome*>(window->contentView());
    ASSERT_TRUE(chrome && chrome->grip());
    EXPECT_EQ(chrome->grip()->opacity(), 0);
    // The 64-point grip is centred in the 200-point pin: (200 - 64) / 2 = 68. Being transparent to
    // the mouse, it does not take the presses made over it.
    EXPECT_EQ(chrome->grip()->geometry(), QRect(68, 0, 64, 14));
    EXPECT_TRUE(chrome->grip()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Enter and leave are sent straight to the chrome and handled before sendEvent returns, so
    // hover and opacity can be checked without a real pointer.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), chrome->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(chrome, &enter);
    EXPECT_TRUE(chrome->isHovered());
    EXPECT_EQ(chrome->grip()->opacity(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chrome, &leave);
    EXPECT_EQ(chrome->grip()->opacity(), 0);
}

TEST_F(PinnedPanelGripTest, a_drag_moves_the_pin_with_the_pointer_and_the_release_clamps_it) {
    const QPoint start(100, 4);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start);
    ASSERT_TRUE(window->isDragging());
    EXPECT_TRUE(PanelMenuTracking::isActive()) << "a floating panel stays open meanwhile";
    // 50 right and 30 down, in Qt's coordinates: the frame's origin moves 50 right and 30 down.
    QTest::mouseMove(window->windowHandle(), start + QPoint(50, 30));
    // Down means a smaller y in frame coordinates: 380 - 30 = 350.
    EXPECT_EQ(window->frame(), QRectF(450, 350, 200, 120));
    // Far past the right and the bottom edge of the only display, and released there.
    const QPoint far = window->mapFromGlobal(window->mapToGlobal(QPoint(100, 4)) + QPoint(2000, 1000));
    // The window has followed the pointer, so the grabbed point is at (100, 4) again and the 2000
    // and 1000 count from there. Unclamped, the origin would be 2450, -650; the release brings it
    // to 792, 8.
    QTest::mouseMove(window->windowHandle(), far);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, far);
    EXPECT_FALSE(window->isDragging());
    EXPECT_FALSE(PanelMenuTracking::isActive());
    EXPECT_EQ(window->frame(), QRectF(792, 8, 200, 120));
}

TEST_F(PinnedPanelGripTest, a_move_without_the_button_ends_the_drag_as_a_release) {
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 4));
    ASSERT_TRUE(window->isDragging());
    // Built by hand because the event has to report no pressed button although no release has
    // arrived. The drag must not stay open when the release is lost.
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 10), window->mapToGlobal(QPointF(120, 10)), Qt::NoButton,
                     Qt::NoButton, {});
    QCoreApplication::sendEvent(window->windowHandle(), &move);
    EXPECT_FALSE(window->isDragging());
}

} // namespace
} // namespace quayline
