/*
 * Runs the dock window, the edge sensor, the frame reporter and the frame registry against a
 * simulated desktop whose clock, pointer and compositing manager the tests control. Mouse events
 * sent to the native window go through press remapping and move throttling before a Recorder
 * inside it notes them, and the tracker's hit rectangle becomes the window's input region. The
 * frame reporter sets the tracker's rectangles and publishes frames to the service, the panel
 * coordinator and the intellihide monitor. Screen frames have their origin at the bottom left,
 * while view rectangles, regions and the pointer count from the top, so several expected values
 * are flipped by a height.
 */
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "dock/windows/DockEdgeSensorPanel.h"
#include "dock/windows/DockFrameReporter.h"
#include "dock/windows/DockFrameStore.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/WindowMouseTracker.h"
#include "kit/PanelDestructiveColor.h"
#include "paneforge/WindowOverlaySpace.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimOverlayLayer.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/WidgetKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The display that the tests share. Its height of 982 is the number that turns a bottom-left y
// into a top-left one.
platform::DisplayInfo screen() {
    platform::DisplayInfo info;
    info.name = QStringLiteral("Built-in");
    info.displayID = 1;
    info.frame = info.visibleFrame = QRectF(0, 0, 1512, 982);
    return info;
}

// Records what reaches the views inside the dock window.
class Recorder : public QWidget {
public:
    explicit Recorder(QWidget* parent)
        : QWidget(parent) {
        // Without tracking Qt delivers moves only while a button is down, and the hover tests
        // press none.
        setMouseTracking(true);
    }
    struct Event {
        QEvent::Type type;
        QPoint position;
    };
    std::vector<Event> events;
    QList<QPoint> positions(QEvent::Type type) const {
        QList<QPoint> result;
        for (const Event& e : events)
            if (e.type == type) result.append(e.position);
        return result;
    }
    int count(QEvent::Type type) const {
        return int(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.type == type; }));
    }

protected:
    // The three handlers do not call QWidget's own, which would ignore the event and let it go on
    // to the parent.
    void mousePressEvent(QMouseEvent* e) override { events.push_back({e->type(), e->position().toPoint()}); }
    void mouseReleaseEvent(QMouseEvent* e) override { events.push_back({e->type(), e->position().toPoint()}); }
    void mouseMoveEvent(QMouseEvent* e) override { events.push_back({e->type(), e->position().toPoint()}); }
};

class DockWindowTest : public ::testing::Test {
protected:
    void SetUp() override { m_desktop.addDisplay(screen()); }

    // A bottom dock window of 600 × 100 with content (100, 20, 400, 60) and hit rectangle (0, 0, 600, 100).
    FloatingNSWindow& makeWindow() {
        m_window = std::make_unique<FloatingNSWindow>(m_desktop.platform(), QRectF(0, 0, 600, 100));
        m_tracker = new WindowMouseTracker();
        m_window->setContentView(m_tracker);
        m_recorder = new Recorder(m_tracker);
        m_recorder->setGeometry(0, 0, 600, 100);
        // The content is smaller than the window, with 20 free above and below it and 100 at both
        // sides; the remapping tests press into these borders.
        m_tracker->setDockContentRect(QRectF(100, 20, 400, 60));
        m_tracker->setRemapEdgeClicks(true);
        m_tracker->setBaseHitRect(QRectF(0, 0, 600, 100));
        m_window->orderFrontRegardless();
        m_desktop.settle();
        return *m_window;
    }
    QWindow* handle() const { return m_window->windowHandle(); }
    platform::WindowId id() const { return platform::WindowId(m_window->winId()); }
    platform::sim::SimOverlayLayer& layers() { return m_desktop.overlayLayer(); }

    // Declared first and so destroyed last: the window, and the objects that derived fixtures add,
    // are built on its platform.
    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    std::unique_ptr<FloatingNSWindow> m_window;
    // Plain pointers that makeWindow sets anew; they go with the window it made last, so after
    // m_window.reset() they are of no use until the next makeWindow.
    WindowMouseTracker* m_tracker = nullptr;
    Recorder* m_recorder = nullptr;
};

TEST_F(DockWindowTest, a_press_below_the_content_lands_on_it_and_its_gesture_follows_by_the_same_offset) {
    makeWindow();
    // The content ends at y 80 and the press at 90 arrives at 76, a shift of -14. The release
    // keeps that shift, 95 - 14 = 81, and x is left alone.
    QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(300, 90));
    QTest::mouseMove(handle(), QPoint(310, 92));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(320, 95));
    EXPECT_EQ(m_recorder->positions(QEvent::MouseButtonPress), QList<QPoint>{QPoint(300, 76)});
    EXPECT_EQ(m_recorder->positions(QEvent::MouseButtonRelease), QList<QPoint>{QPoint(320, 81)});
    // The shift belongs to one gesture and is gone after the release, so it cannot carry over to
    // the press at (50, 50) below.
    EXPECT_FALSE(m_window->pressRemapOffset().has_value());

    // Beside the content along the dock: delivered as it is.
    m_recorder->events.clear();
    QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(m_recorder->positions(QEvent::MouseButtonPress), QList<QPoint>{QPoint(50, 50)});
    EXPECT_EQ(m_recorder->positions(QEvent::MouseButtonRelease), QList<QPoint>{QPoint(50, 50)});
}

TEST_F(DockWindowTest, pointer_moves_inside_pass_at_most_thirty_times_a_second_and_outside_only_once) {
    makeWindow();
    // The hit rectangle now covers y 40 to 100, so moves at 60 are inside and those at 20 and 10
    // outside.
    m_tracker->setBaseHitRect(QRectF(0, 40, 600, 60));
    // Puts the first move well clear of anything that happened while the window was set up.
    m_desktop.advance(1s);
    // Entering always passes.
    QTest::mouseMove(handle(), QPoint(200, 60));
    EXPECT_EQ(m_recorder->count(QEvent::MouseMove), 1);
    EXPECT_TRUE(m_tracker->hoverLatched());
    // Thirty a second means an interval of about 33 ms, so a move after 10 ms is held back.
    m_desktop.advance(10ms);
    QTest::mouseMove(handle(), QPoint(210, 60));
    EXPECT_EQ(m_recorder->count(QEvent::MouseMove), 1);
    // The held move to (210, 60) goes out within these 40 ms and is the second one counted. The
    // move to (220, 60) falls into the interval that starts then and waits in turn.
    m_desktop.advance(40ms);
    QTest::mouseMove(handle(), QPoint(220, 60));
    EXPECT_EQ(m_recorder->count(QEvent::MouseMove), 2);
    // The move that leaves passes, the ones after it do not.
    QTest::mouseMove(handle(), QPoint(220, 20));
    EXPECT_EQ(m_recorder->count(QEvent::MouseMove), 3);
    EXPECT_FALSE(m_tracker->hoverLatched());
    // Long enough for a held move to go out. None does, since leaving dropped the one to (220,
    // 60), and the next move starts outside and is not passed on.
    m_desktop.advance(100ms);
    QTest::mouseMove(handle(), QPoint(230, 10));
    EXPECT_EQ(m_recorder->count(QEvent::MouseMove), 3);
}

TEST_F(DockWindowTest, the_last_move_of_a_burst_reaches_the_views_when_its_interval_ends) {
    makeWindow();
    m_desktop.advance(1s);
    QTest::mouseMove(handle(), QPoint(200, 60));
    m_desktop.advance(5ms);
    // Held, then replaced by the move to (400, 60): one position waits at a time, and it is the
    // newest.
    QTest::mouseMove(handle(), QPoint(300, 60));
    m_desktop.advance(5ms);
    QTest::mouseMove(handle(), QPoint(400, 60));
    EXPECT_EQ(m_recorder->positions(QEvent::MouseMove), QList<QPoint>{QPoint(200, 60)});
    m_desktop.advance(40ms);
    EXPECT_EQ(m_recorder->positions(QEvent::MouseMove), (QList<QPoint>{QPoint(200, 60), QPoint(400, 60)}))
        << "the pointer rests over another icon: the views must hear of it";
    // A held move is dropped when the pointer leaves before it goes.
    m_tracker->setBaseHitRect(QRectF(0, 40, 600, 60));
    // Cleared after the rectangle was changed, so the list below starts with the move to (210,
    // 60).
    m_recorder->events.clear();
    m_desktop.advance(1s);
    QTest::mouseMove(handle(), QPoint(210, 60));
    QTest::mouseMove(handle(), QPoint(220, 60));
    // Leaving is passed on at once, without waiting for the interval, and takes the place of the
    // held (220, 60). A late delivery of that one would bring the hover back after the pointer has
    // gone.
    QTest::mouseMove(handle(), QPoint(220, 20));
    m_desktop.advance(100ms);
    EXPECT_EQ(m_recorder->positions(QEvent::MouseMove), (QList<QPoint>{QPoint(210, 60), QPoint(220, 20)}));
}

TEST_F(DockWindowTest, a_pointer_that_arrives_without_moving_counts_as_a_move) {
    makeWindow();
    m_desktop.advance(1s);
    // A warp onto the dock, or the window mapped under a resting pointer: the server sends the enter alone.
    QEnterEvent enter(QPointF(250, 70), QPointF(250, 70), QPointF(250, 952));
    QCoreApplication::sendEvent(handle(), &enter);
    EXPECT_EQ(m_recorder->positions(QEvent::MouseMove), QList<QPoint>{QPoint(250, 70)});
    EXPECT_TRUE(m_tracker->hoverLatched());
}

TEST_F(DockWindowTest, input_passes_through_outside_the_hit_rectangle_and_the_shape_changes_only_with_it) {
    makeWindow();
    EXPECT_TRUE(layers().isDockWindow(id()));
    EXPECT_EQ(layers().inputRegion(id()), QList<QRect>{QRect(0, 0, 600, 100)});
    // The number so far is the base line: setting the same hit rectangle again, or moving the
    // content rectangle, must not send the shape once more.
    const int changes = layers().inputRegionChanges(id());
    m_tracker->setBaseHitRect(QRectF(0, 0, 600, 100));
    m_tracker->setDockContentRect(QRectF(90, 20, 420, 60));
    EXPECT_EQ(layers().inputRegionChanges(id()), changes);

    // Magnified icons reach further from the edge.
    m_tracker->setBaseHitRect(QRectF(0, 50, 600, 50));
    // The overflow alone changes nothing; it counts once magnification is active.
    m_tracker->setMagnificationOverflow(28.8);
    EXPECT_EQ(layers().inputRegion(id()), QList<QRect>{QRect(0, 50, 600, 50)});
    m_tracker->setMagnificationActive(true);
    // The top moves up by the overflow, 50 - 28.8 = 21.2, and is rounded outward to 21. The lower
    // edge stays at 100, which gives a height of 79.
    EXPECT_EQ(layers().inputRegion(id()), QList<QRect>{QRect(0, 21, 600, 79)});

    m_tracker->setRestrictsHitTestToRect(false);
    // No region at all means that the whole window takes input, while an empty list means that
    // none of it does. Mixing up the two would turn a dock that lets clicks through into one that
    // catches them.
    EXPECT_EQ(layers().inputRegion(id()), std::nullopt);
    // Hidden content takes no input even while the hit test is not restricted to a rectangle.
    m_window->setContentHidden(true);
    EXPECT_EQ(layers().inputRegion(id()), QList<QRect>{});
    m_window->setContentHidden(false);
    m_tracker->setRestrictsHitTestToRect(true);
    m_tracker->setBaseHitRect(QRectF());
    EXPECT_EQ(layers().inputRegion(id()), QList<QRect>{});
}

TEST_F(DockWindowTest, without_a_compositing_manager_the_window_is_opaque_and_cut_to_its_content) {
    makeWindow();
    EXPECT_TRUE(m_window->isTranslucent());
    EXPECT_EQ(layers().boundingRegion(id()), std::nullopt);
    m_window.reset();

    layers().setCompositingManager(false);
    makeWindow();
    EXPECT_FALSE(m_window->isTranslucent());
    EXPECT_FALSE(m_window->testAttribute(Qt::WA_TranslucentBackground));
    // No content shape has been set yet, so the cut is the full window rectangle.
    EXPECT_EQ(layers().boundingRegion(id()), QList<QRect>{QRect(0, 0, 600, 100)});
    QRegion rounded(QRect(100, 20, 400, 60));
    // Taking a 2 by 2 corner away leaves two rectangles, one of 398 by 2 and below it one of 400
    // by 58. The check compares their number and not their places.
    rounded -= QRegion(100, 20, 2, 2);
    m_window->setContentShape(rounded);
    EXPECT_EQ(layers().boundingRegion(id())->size(), rounded.rectCount());
}

// The window's pixels are chosen once, when it is made; what the compositing manager does later decides
// whether those that can blend do, or the window is cut to its content.
TEST_F(DockWindowTest, a_compositing_manager_that_stops_cuts_a_translucent_window_until_one_starts_again) {
    makeWindow();
    QList<bool> told;
    QObject::connect(m_window.get(), &FloatingNSWindow::translucentChanged, [&](bool on) { told.append(on); });
    QRegion rounded(QRect(100, 20, 400, 60));
    rounded -= QRegion(100, 20, 2, 2);
    // With a compositing manager running the shape has no effect yet, but the window keeps it and
    // cuts itself by it as soon as the manager stops.
    m_window->setContentShape(rounded);
    EXPECT_EQ(layers().boundingRegion(id()), std::nullopt);

    layers().setCompositingManager(false);
    EXPECT_FALSE(m_window->isTranslucent());
    ASSERT_TRUE(layers().boundingRegion(id()).has_value());
    EXPECT_EQ(layers().boundingRegion(id())->size(), rounded.rectCount());
    layers().setCompositingManager(true);
    EXPECT_TRUE(m_window->isTranslucent());
    EXPECT_EQ(layers().boundingRegion(id()), std::nullopt);
    // One signal for the stop and one for the start; setting the shape in between the connection
    // and the stop sends none.
    EXPECT_EQ(told, (QList<bool>{false, true}));

    // Made opaque, it has nothing that blends: a manager that starts leaves it opaque and cut.
    m_window.reset();
    layers().setCompositingManager(false);
    makeWindow();
    layers().setCompositingManager(true);
    EXPECT_FALSE(m_window->isTranslucent());
    EXPECT_EQ(layers().boundingRegion(id()), QList<QRect>{QRect(0, 0, 600, 100)});
}

TEST_F(DockWindowTest, the_window_joins_its_overlay_space_when_ordered_front_and_never_takes_focus) {
    paneforge::WindowOverlaySpace space(m_desktop.platform(), 100);
    FloatingNSWindow window(m_desktop.platform(), QRectF(0, 0, 600, 100));
    const auto number = platform::WindowId(window.winId());
    // Giving the window a space does not put it there, and neither does ordering it out; ordering
    // it front does.
    window.setOverlaySpace(&space);
    EXPECT_EQ(layers().layerOf(number), std::nullopt);
    window.orderWindow(FloatingNSWindow::OrderingMode::out);
    EXPECT_EQ(layers().layerOf(number), std::nullopt);
    window.orderFrontRegardless();
    EXPECT_EQ(layers().layerOf(number), space.id());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window.frame(), QRectF(0, 0, 600, 100));
    // The same place as the frame above, counted from the top of the display: 982 - 0 - 100 = 882.
    EXPECT_EQ(window.geometry(), QRect(0, 882, 600, 100));

    window.setCoversFullScreen(true);
    EXPECT_TRUE(layers().coversFullScreen(number));
    window.setCoversFullScreen(false);
    EXPECT_FALSE(layers().coversFullScreen(number));
}

class EdgeSensorTest : public DockWindowTest {
protected:
    platform::sim::SimInput& input() { return m_desktop.input(); }
};

TEST_F(EdgeSensorTest, entering_and_leaving_the_strip_runs_each_callback_once_while_it_is_shown) {
    // Two high at the bottom of the screen, so for the pointer, which counts from the top, the
    // strip is y 980 to 982.
    auto sensor = std::make_unique<DockEdgeSensorPanel>(m_desktop.platform(), QRectF(0, 0, 1512, 2));
    int entered = 0;
    int exited = 0;
    sensor->onEdgeEntered = [&] { ++entered; };
    sensor->onEdgeExited = [&] { ++exited; };
    input().setPointerPosition(QPointF(700, 500));
    EXPECT_FALSE(sensor->isArmed());
    sensor->orderFrontRegardless();
    EXPECT_TRUE(sensor->isArmed());
    m_desktop.advance(100ms);
    input().setPointerPosition(QPointF(700, 981.5));
    m_desktop.advance(100ms);
    // Y 980 is the strip's upper border and still inside, so this is a move within the strip and
    // not a second entry.
    input().setPointerPosition(QPointF(710, 980));
    m_desktop.advance(100ms);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 0);
    input().setPointerPosition(QPointF(710, 900));
    m_desktop.advance(100ms);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);

    // Hidden, it reads nothing.
    sensor->orderOut();
    EXPECT_FALSE(sensor->isArmed());
    // The pointer is back inside the strip, but the hidden panel is not armed and the entry is not
    // counted.
    input().setPointerPosition(QPointF(700, 981));
    m_desktop.advance(100ms);
    EXPECT_EQ(entered, 1);

    // Without callbacks, and once deleted, nothing runs.
    sensor->onEdgeEntered = nullptr;
    sensor->onEdgeExited = nullptr;
    sensor->orderFrontRegardless();
    m_desktop.advance(100ms);
    // With both callbacks empty the panel still keeps track of the pointer, so a missing callback
    // must not stop the reading.
    EXPECT_TRUE(sensor->isPointerInside());
    sensor.reset();
    input().setPointerPosition(QPointF(700, 500));
    m_desktop.advance(100ms);
    EXPECT_EQ(exited, 1);
}

TEST_F(EdgeSensorTest, a_clear_strip_is_cut_away_while_no_compositing_manager_runs_and_an_opaque_one_stays_cut) {
    auto sensor = std::make_unique<DockEdgeSensorPanel>(m_desktop.platform(), QRectF(0, 0, 1512, 2));
    const auto window = platform::WindowId(sensor->winId());
    EXPECT_EQ(layers().boundingRegion(window), std::nullopt);
    layers().setCompositingManager(false);
    // The empty list cuts the whole strip away, whereas no region leaves it uncut.
    EXPECT_EQ(layers().boundingRegion(window), QList<QRect>{}) << "a clear strip would show black";
    layers().setCompositingManager(true);
    EXPECT_EQ(layers().boundingRegion(window), std::nullopt);

    layers().setCompositingManager(false);
    auto opaque = std::make_unique<DockEdgeSensorPanel>(m_desktop.platform(), QRectF(0, 0, 1512, 2));
    const auto opaqueWindow = platform::WindowId(opaque->winId());
    layers().setCompositingManager(true);
    // Made while no manager ran, this one cannot blend later either, so a manager that starts does
    // not bring it back.
    EXPECT_EQ(layers().boundingRegion(opaqueWindow), QList<QRect>{});
}

// The window server's pixels are twice the logical ones: its pointer on the last device rows is in the strip, and
// the device point that has the strip's logical numbers lies half way up the screen.
TEST_F(EdgeSensorTest, on_a_display_of_ratio_two_the_pointer_is_read_in_logical_pixels) {
    platform::DisplayInfo dense = screen();
    dense.devicePixelRatio = 2;
    m_desktop.addDisplay(dense);
    auto sensor = std::make_unique<DockEdgeSensorPanel>(m_desktop.platform(), QRectF(0, 0, 1512, 2));
    int entered = 0;
    sensor->onEdgeEntered = [&] { ++entered; };
    // Read as a device position this is logical y 490.5, far above the strip. Taken as logical it
    // would be inside and count as an entry.
    input().setPointerPosition(QPointF(1400, 981));
    sensor->orderFrontRegardless();
    m_desktop.advance(100ms);
    EXPECT_EQ(entered, 0);
    // 1963 / 2 = 981.5, which lies between 980 and 982.
    input().setPointerPosition(QPointF(1400, 1963));
    m_desktop.advance(100ms);
    EXPECT_EQ(entered, 1);
}

class DockFrameReporterTest : public DockWindowTest {
protected:
    void SetUp() override {
        DockWindowTest::SetUp();
        PanelCoordinator::setShared(&m_panel);
    }
    // The shared pointer refers to a member of the fixture and is cleared before that member is
    // destroyed.
    void TearDown() override { PanelCoordinator::setShared(nullptr); }

    std::unique_ptr<DockFrameReporter> makeReporter() {
        return std::make_unique<DockFrameReporter>(m_desktop.platform(), makeInputs(), services());
    }
    // Hands out addresses of fixture members; the tests keep their reporters in local variables,
    // which end before the fixture does.
    DockFrameReporter::Services services() { return {&m_intellihide, &m_service, &m_panel}; }
    DockFrameReporter::Inputs makeInputs() {
        DockFrameReporter::Inputs inputs;
        inputs.screenIdentifier = QStringLiteral("S");
        inputs.screen = screen();
        // The state goes in as functions that read the fixture's members when called, so a test
        // can change a flag after the reporter has been made. The reporter is not told of such a
        // change; the tests call one of its methods afterwards.
        inputs.isSlidOffscreen = [this] { return m_slidOff; };
        inputs.shouldAutoHide = [this] { return m_autoHide; };
        inputs.isShelfOpen = [this] { return m_shelfOpen; };
        inputs.autoHideSlideGate = [this] { return m_gate; };
        inputs.iconSize = [] { return 48.0; };
        inputs.magnificationIconSize = [] { return 48.0; };
        inputs.edgePadding = [] { return 4.0; };
        inputs.position = [] { return DockPosition::bottom; };
        return inputs;
    }

    // Built on the desktop of the base class, which is constructed before these members and
    // outlives them.
    DockIntellihideMonitor m_intellihide{m_desktop.platform()};
    QuaylineService m_service{m_desktop.platform()};
    PanelCoordinator m_panel{m_desktop.platform()};
    bool m_slidOff = false;
    bool m_autoHide = false;
    bool m_shelfOpen = false;
    bool m_gate = false;
};

TEST_F(DockFrameReporterTest, publishes_the_strip_the_background_and_the_anchor_padding_of_a_resting_dock) {
    auto reporter = makeReporter();
    // The strip is known before there is a window or a dock frame. It follows from the screen, the
    // position, the icon size and the padding: 58 thick for icons of 48, 4 above the edge, and as
    // wide as the display.
    EXPECT_EQ(reporter->dockStripFrame(), QRectF(0, 4, 1512, 58));
    FloatingNSWindow& window = makeWindow();
    reporter->windowChanged(&window);
    EXPECT_EQ(reporter->frameRegistry().window(), &window);
    reporter->frameRegistry().setFrame(QStringLiteral("dockFrame"), QRectF(100, 30, 400, 64));
    // Set after the dock frame, because the values below draw on both rectangles.
    reporter->iconsFrameChanged(QRectF(110, 34, 380, 56));
    EXPECT_EQ(m_service.dockScreenFrames.at(QStringLiteral("S")), QRectF(0, 4, 1512, 58));
    EXPECT_EQ(m_intellihide.dockFrame(QStringLiteral("S")), QRectF(0, 4, 1512, 58));
    // Grown by 5 and flipped into the window's screen frame (0, 0, 600, 100).
    EXPECT_EQ(m_panel.dockBackgroundFrames.at(QStringLiteral("S")), QRectF(105, 5, 390, 66));
    EXPECT_EQ(m_panel.dockAnchorPaddings.at(QStringLiteral("S")), 4);
    SettingsStore::write(SettingsKeys::widgetStackStyle(), WidgetStackStyle::dot);
    // The changed stack style is picked up by a new report, which raises the anchor padding from 4
    // to 8.
    reporter->reportDockFrames();
    EXPECT_EQ(m_panel.dockAnchorPaddings.at(QStringLiteral("S")), 8);

    // The tracker's regions: edge guard with the margin 1 + 16 + 4 = 21 (already past the window's lower edge),
    // and the hit area the guard's: beside the bar the window lets clicks through.
    EXPECT_EQ(m_tracker->edgeGuardRect(), QRectF(79, 34, 442, 60 + 21));
    EXPECT_EQ(m_tracker->baseHitRect(), QRectF(79, 34, 442, 81));
    EXPECT_EQ(m_tracker->dockContentRect(), QRectF(110, 34, 380, 56));
    EXPECT_TRUE(m_tracker->remapEdgeClicks());
    EXPECT_TRUE(m_tracker->restrictsHitTestToRect());
    // The icon size times 0.6 for the magnification style in force here: 48 * 0.6 = 28.8.
    EXPECT_DOUBLE_EQ(m_tracker->magnificationOverflow(), 28.8);
}

TEST_F(DockFrameReporterTest, a_hidden_dock_publishes_zero_frames_but_keeps_its_strip_for_overlap_detection) {
    auto reporter = makeReporter();
    FloatingNSWindow& window = makeWindow();
    reporter->windowChanged(&window);
    reporter->frameRegistry().setFrame(QStringLiteral("dockFrame"), QRectF(100, 30, 400, 64));
    // Publishes the frames of a dock at rest first, so the empty ones below are seen to replace
    // real values.
    reporter->iconsFrameChanged(QRectF(110, 34, 380, 56));
    m_slidOff = true;
    m_autoHide = true;
    reporter->reportDockFrames();
    reporter->updateMouseTrackerRegions();
    EXPECT_EQ(m_service.dockScreenFrames.at(QStringLiteral("S")), QRectF());
    EXPECT_EQ(m_panel.dockBackgroundFrames.at(QStringLiteral("S")), QRectF());
    // The overlap check needs to know where the dock would stand; with an empty frame no window
    // could overlap it while it is hidden.
    EXPECT_EQ(m_intellihide.dockFrame(QStringLiteral("S")), QRectF(0, 4, 1512, 58));
    EXPECT_EQ(m_tracker->baseHitRect(), QRectF());
    // The empty hit rectangle reaches the window server too, so clicks in the place of the hidden
    // dock go to what lies below.
    EXPECT_EQ(layers().inputRegion(id()), QList<QRect>{});
}

TEST_F(DockFrameReporterTest, an_open_shelf_keeps_the_published_frame_and_hits_only_the_edge_guard) {
    auto reporter = makeReporter();
    FloatingNSWindow& window = makeWindow();
    reporter->windowChanged(&window);
    reporter->frameRegistry().setFrame(QStringLiteral("dockFrame"), QRectF(100, 30, 400, 64));
    // Stores the resting frame before the shelf opens.
    reporter->syncDockFrameStore();
    m_shelfOpen = true;
    // Auto-hide is on, yet the frame below stays published, since an open shelf holds the dock in
    // place.
    m_autoHide = true;
    reporter->iconsFrameChanged(QRectF(110, 34, 380, 56));
    EXPECT_EQ(m_service.dockScreenFrames.at(QStringLiteral("S")), QRectF(0, 4, 1512, 58));
    EXPECT_EQ(m_tracker->baseHitRect(), m_tracker->edgeGuardRect());
    // With the shelf open, clicks near the edge are not moved onto the icons, and the window is
    // not limited to the hit rectangle.
    EXPECT_FALSE(m_tracker->remapEdgeClicks());
    EXPECT_FALSE(m_tracker->restrictsHitTestToRect());
}

TEST_F(DockFrameReporterTest, geometry_changes_during_a_slide_leave_the_frame_store_to_the_settle_step) {
    auto reporter = makeReporter();
    reporter->dockGeometryChanged(QRectF(100, 30, 400, 64));
    EXPECT_EQ(reporter->dockFrameStore().frame(), QRectF(100, 30, 400, 64));
    m_gate = true;
    // A position from the middle of a slide, 60 further down. While the gate is on it must not
    // enter the store, whose readers would take it for the resting place.
    reporter->dockGeometryChanged(QRectF(100, 90, 400, 64));
    EXPECT_EQ(reporter->dockFrameStore().latest(), QRectF(100, 30, 400, 64));
    reporter->frameRegistry().setFrame(QStringLiteral("dockFrame"), QRectF(100, 32, 400, 64));
    m_gate = false;
    // The settle step takes the frame from the registry, which holds y 32 by now, and not the
    // skipped one at 90.
    reporter->syncDockFrameStore();
    EXPECT_EQ(reporter->dockFrameStore().frame(), QRectF(100, 32, 400, 64));
}

TEST_F(DockFrameReporterTest, going_away_unlinks_the_tracker_only_from_its_own_magnification_coordinator) {
    MagnificationCoordinator own(m_desktop.platform());
    MagnificationCoordinator other(m_desktop.platform());
    FloatingNSWindow& window = makeWindow();
    // The first round leaves the link alone; the second gives the tracker to another coordinator
    // before the reporter goes.
    for (const bool relinked : {false, true}) {
        SCOPED_TRACE(relinked ? "another dock linked itself since" : "still linked to this dock");
        DockFrameReporter::Inputs inputs = makeInputs();
        inputs.magnificationCoordinator = [&] { return &own; };
        auto reporter = std::make_unique<DockFrameReporter>(m_desktop.platform(), inputs, services());
        reporter->windowChanged(&window);
        ASSERT_EQ(m_tracker->coordinator(), &own);
        // The link has two ends, the tracker's coordinator and the coordinator's pointer input,
        // and windowChanged sets both.
        EXPECT_EQ(own.pointerInput().mouseTracker(), m_tracker);
        if (relinked) {
            // Attaching to another coordinator also clears the first one's end of the link.
            m_tracker->attach(&other);
            EXPECT_EQ(own.pointerInput().mouseTracker(), nullptr);
        }
        reporter.reset();
        // The reporter takes back the link only if it is still its own; clearing it regardless
        // would cut off the dock that linked itself later. The hover callback is emptied in both
        // rounds.
        EXPECT_EQ(m_tracker->coordinator(), relinked ? &other : nullptr);
        EXPECT_FALSE(m_tracker->onHoverChange);
    }
}

TEST(DockFrameReporterRules, overflow_and_strip_follow_the_settings) {
    test::TemporarySettingsStore store;
    // The factor depends on the style: 48 * 0.6 = 28.8 before the change and 48 * 0.95 = 45.6 for
    // the wave. With magnification off there is no overflow, whatever the style.
    EXPECT_DOUBLE_EQ(DockFrameReporter::magnificationOverflow(48), 28.8);
    SettingsStore::write(SettingsKeys::magnificationStyle(), MagnificationStyle::wave);
    EXPECT_DOUBLE_EQ(DockFrameReporter::magnificationOverflow(48), 45.6);
    SettingsStore::write(SettingsKeys::enableMagnification(), false);
    EXPECT_DOUBLE_EQ(DockFrameReporter::magnificationOverflow(48), 0);
    const QRectF screenFrame(0, 0, 1512, 982);
    // At the sides the strip takes the full height and its thickness of 58 lies across. The right
    // one starts at 1512 - 4 - 58 = 1450, the mirror image of the left.
    EXPECT_EQ(DockFrameReporter::dockStripFrame(screenFrame, DockPosition::left, 48, 4), QRectF(4, 0, 58, 982));
    EXPECT_EQ(DockFrameReporter::dockStripFrame(screenFrame, DockPosition::right, 48, 4),
              QRectF(1512 - 4 - 58, 0, 58, 982));
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

TEST(DockWindowColours, saturation_moves_each_channel_toward_the_brightest_and_keeps_the_opacity) {
    const QColor color = QColor::fromRgbF(0.8f, 0.4f, 0.2f, 0.5f);
    const QColor same = adjustedSaturation(color, 0);
    EXPECT_NEAR(same.redF(), 0.8f, 1e-4);
    EXPECT_NEAR(same.greenF(), 0.4f, 1e-4);
    // At 1 the other channels have gone all the way to the brightest, 0.8, which leaves a grey.
    const QColor grey = adjustedSaturation(color, 1);
    EXPECT_NEAR(grey.greenF(), 0.8f, 1e-4);
    EXPECT_NEAR(grey.blueF(), 0.8f, 1e-4);
    EXPECT_EQ(grey.alpha(), color.alpha());
    // A negative amount moves them away by the same rule: green ends at 0.4 - (0.8 - 0.4) = 0. The
    // brightest channel has no distance to itself and stays.
    const QColor richer = adjustedSaturation(color, -1);
    EXPECT_NEAR(richer.greenF(), 0.0f, 1e-4);
    EXPECT_NEAR(richer.redF(), 0.8f, 1e-4);
    // An invalid colour stays invalid and does not turn into black.
    EXPECT_FALSE(adjustedSaturation(QColor(), 0.5).isValid());
    EXPECT_EQ(panelDestructiveColor(platform::ColorScheme::dark), QColor::fromRgbF(1.0f, 0.42f, 0.38f));
    EXPECT_EQ(panelDestructiveColor(platform::ColorScheme::light), QColor::fromRgbF(0.72f, 0.06f, 0.09f));
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

TEST(DockFrameRegistryTest, frames_are_stored_once_pruned_by_prefix_and_converted_through_the_window) {
    platform::sim::SimDesktop desktop;
    platform::DisplayInfo info;
    info.name = QStringLiteral("Built-in");
    info.frame = info.visibleFrame = QRectF(0, 0, 1512, 982);
    desktop.addDisplay(info);
    DockFrameRegistry registry(desktop.platform());
    int changes = 0;
    QObject::connect(&registry, &DockFrameRegistry::frameChanged, [&] { ++changes; });
    registry.setFrame(QStringLiteral("app-0"), QRectF(10, 20, 48, 48));
    // The same frame again sends no signal, so the four calls count as three changes.
    registry.setFrame(QStringLiteral("app-0"), QRectF(10, 20, 48, 48));
    registry.setFrame(QStringLiteral("app-1"), QRectF(60, 20, 48, 48));
    registry.setFrame(QStringLiteral("dockFrame"), QRectF(0, 10, 400, 70));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(registry.screenFrame(QStringLiteral("app-0")), std::nullopt); // no window yet

    QWidget window;
    window.setGeometry(100, 782, 400, 100); // screen frame (100, 100, 400, 100)
    registry.setWindow(&window);
    // X is 100 + 10 = 110. Y is turned over inside the window, whose height is 100: 100 + (100 -
    // 20 - 48) = 132.
    EXPECT_EQ(registry.screenFrame(QStringLiteral("app-0")), QRectF(110, 132, 48, 48));
    // Removes the frames whose name starts with the prefix, apart from those in the list. The dock
    // frame has another name and is not touched.
    registry.removeFrames(QStringLiteral("app-"), {QStringLiteral("app-1")});
    EXPECT_EQ(registry.frame(QStringLiteral("app-0")), std::nullopt);
    EXPECT_TRUE(registry.frame(QStringLiteral("app-1")).has_value());
    EXPECT_TRUE(registry.frame(QStringLiteral("dockFrame")).has_value());
    // The stored frame of app-1 is still there, but the probe does not fall back on it.
    EXPECT_EQ(registry.probeScreenFrame(QStringLiteral("app-1")), std::nullopt);
}

} // namespace
} // namespace quayline
