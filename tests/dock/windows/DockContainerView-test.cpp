#include "dock/windows/DockContainerView.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockView.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/ElasticStretchLayerHost.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationLayerHostView.h"
#include "dock/magnification/MagnificationPointerInput.h"

#include "dock/cells/FileTrayState.h"
#include "dock/windows/AutoHideController.h"
#include "dock/windows/DockEdgeSensorPanel.h"
#include "dock/windows/DockEdgeStrip.h"
#include "dock/windows/DockFrameReporter.h"
#include "dock/windows/DockFrameStore.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "dock/windows/ElasticDockBackground.h"
#include "dock/windows/FullscreenStepAside.h"
#include "dock/windows/NativeDockExposeProbe.h"
#include "dock/windows/WindowMouseTracker.h"
#include "kit/LiquidGlass.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimGlassVariants.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimWindowServer.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/SimDockContainerTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QMimeData>

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A container on its own (no dock window) on a simulated 1440 × 900 display.
class DockContainerViewTest : public test::SimDockContainerTest {
protected:
    // Shown a frame and a half ago: between two frames of the appear transition.
    bool makeAppearing() {
        show();
        const std::chrono::nanoseconds period = m_desktop.platform().frameClock(QStringLiteral("Built-in")).period();
        return m_desktop.advance(period + period / 2) && m_view->isSlideTicking();
    }
    QImage rendered() const {
        QImage image(m_view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags()); // the background alone
        return image;
    }
    // The slides tick on the display's frames, on virtual time: past the motion nothing ticks any more.
    bool idleAfter(std::chrono::nanoseconds duration) {
        return m_desktop.advance(duration) && !m_view->isSlideTicking();
    }
    void enter(QWidget* strip) {
        QEnterEvent event(QPointF(1, 0), QPointF(1, 0), QPointF(1, 0));
        QCoreApplication::sendEvent(strip, &event);
    }
};

TEST_F(DockContainerViewTest, TheBarRestsOnTheBottomEdgeAndNothingTicksWhileIdle) {
    DockContainerView& view = make();
    const QRectF bar = view.restingBarRect();
    EXPECT_DOUBLE_EQ(bar.bottom(), 200 - view.dockSettings().edgePadding);
    EXPECT_NEAR(bar.center().x(), 720, 0.5); // centred on a whole pixel
    EXPECT_EQ(view.dockBarGeometry(), bar);
    EXPECT_EQ(view.frameReporter().dockFrameStore().frame().size(), bar.size());
    EXPECT_FALSE(view.hoverStripRect()) << "no reveal strip while the dock does not hide";
    ASSERT_TRUE(idleAfter(1s));
    // Idle: the tick stays off however long nothing changes.
    ASSERT_TRUE(m_desktop.advance(10s));
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.isSlideTicking());
}

TEST_F(DockContainerViewTest, AutoHideSlidesTheBarAwayAndTheEdgeStripBringsItBack) {
    DockContainerView& view = make();
    ASSERT_TRUE(idleAfter(1s));
    const QRectF resting = view.restingBarRect();

    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_FALSE(view.controller().autoHideState().isVisible());
    EXPECT_TRUE(view.isSlideTicking()) << "the slide away is animated";
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_GT(view.dockBarGeometry().top(), 200) << "the bar is below the window's edge";

    const auto strip = view.hoverStripRect();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->bottom(), 200);
    EXPECT_EQ(strip->height(), 1);
    EXPECT_EQ(strip->width(), resting.width());
    auto* stripWidget = qobject_cast<DockEdgeStrip*>(view.childAt(QPoint(720, 199)));
    ASSERT_NE(stripWidget, nullptr);
    enter(stripWidget);
    ASSERT_TRUE(m_desktop.advance(199ms));
    EXPECT_FALSE(view.controller().autoHideState().isVisible());
    ASSERT_TRUE(m_desktop.advance(1ms));
    EXPECT_TRUE(view.controller().autoHideState().isVisible());
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_EQ(view.dockBarGeometry(), resting);
}

// While the row slides to a new layout the frame store keeps the resting frame the slides measure; the new frame
// is published once the slide is over, also by a dock that is auto-hidden from the start, whose reveal strip
// follows it.
class DockContainerStructuralSlideTest : public DockContainerViewTest, public testing::WithParamInterface<bool> {};

TEST_P(DockContainerStructuralSlideTest, the_frame_is_reported_once_the_row_has_slid_to_its_new_layout) {
    const bool hiddenAtStart = GetParam();
    SettingsStore::write(SettingsKeys::enableAutoHide(), hiddenAtStart);
    DockContainerView& view = show();
    // The first layout slides the row in: its frame is the first the store gets, and the hidden dock's strip is
    // there while the row slides.
    ASSERT_TRUE(m_desktop.advance(100ms));
    ASSERT_TRUE(view.dockView().magnificationCoordinator()->isStructuralSlideActive());
    EXPECT_EQ(view.frameReporter().dockFrameStore().frame(), view.restingBarRect());
    EXPECT_EQ(view.hoverStripRect().has_value(), hiddenAtStart);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_EQ(view.controller().autoHideState().isVisible(), !hiddenAtStart);
    const QRectF before = view.restingBarRect();
    EXPECT_EQ(view.frameReporter().dockFrameStore().frame(), before);
    if (hiddenAtStart) {
        ASSERT_TRUE(view.hoverStripRect()) << "the hidden dock has its reveal strip from the start";
        EXPECT_EQ(view.hoverStripRect()->width(), before.width());
    }

    MagnificationCoordinator* magnification = view.dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    SettingsStore::write(SettingsKeys::dockIconSize(), 64.0);
    ASSERT_TRUE(m_desktop.advance(100ms));
    ASSERT_TRUE(magnification->isStructuralSlideActive());
    const QRectF after = view.restingBarRect();
    ASSERT_NE(after, before);
    EXPECT_EQ(view.frameReporter().dockFrameStore().frame(), before) << "held while the row slides";

    ASSERT_TRUE(m_desktop.advance(400ms));
    ASSERT_FALSE(magnification->isStructuralSlideActive());
    EXPECT_EQ(view.frameReporter().dockFrameStore().frame(), after);
    EXPECT_EQ(view.controller().autoHideState().isVisible(), !hiddenAtStart);
    if (hiddenAtStart) {
        ASSERT_TRUE(view.hoverStripRect());
        EXPECT_EQ(view.hoverStripRect()->width(), after.width());
        EXPECT_EQ(view.hoverStripRect()->bottom(), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(AutoHide, DockContainerStructuralSlideTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "hidden_at_start" : "shown");
                         });

// The slide away is sampled frame by frame on the display's virtual frame clock, nothing else running.
TEST_F(DockContainerViewTest, TheAutoHideSlideRunsOnTheDisplaysFrameClock) {
    DockContainerView& view = make();
    ASSERT_TRUE(idleAfter(1s));
    platform::FrameClock& clock = m_desktop.platform().frameClock(QStringLiteral("Built-in"));
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_TRUE(view.isSlideTicking());
    std::vector<double> tops{view.dockBarGeometry().top()};
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_TRUE(m_desktop.advance(clock.period()));
        tops.push_back(view.dockBarGeometry().top());
    }
    for (size_t i = 1; i < tops.size(); ++i)
        EXPECT_GT(tops[i], tops[i - 1]) << "frame " << i << " moved the bar down";
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_GT(view.dockBarGeometry().top(), 200);
}

// Moved to another display, the bar slides on that display's frames and leaves the old clock alone.
TEST_F(DockContainerViewTest, AMoveToAnotherDisplayTakesTheSlidesToItsFrameClock) {
    DockContainerView& view = make();
    ASSERT_TRUE(idleAfter(1s));
    platform::DisplayInfo external;
    external.name = QStringLiteral("External");
    external.frame = external.visibleFrame = QRectF(1440, 0, 1920, 1080);
    m_desktop.addDisplay(external);
    view.setScreen(external);
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_TRUE(view.isSlideTicking());
    EXPECT_EQ(m_desktop.platform().frameClock(QStringLiteral("Built-in")).clientCount(), 0);
    EXPECT_GT(m_desktop.platform().frameClock(QStringLiteral("External")).clientCount(), 0);
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_EQ(m_desktop.platform().frameClock(QStringLiteral("External")).clientCount(), 0);
}

// The background stretches past the bar's ends with the magnified row, composed from the layer it drew once.
TEST_F(DockContainerViewTest, TheBackgroundStretchesWithTheMagnifiedRowFromOneCachedLayer) {
    DockProfileManager profiles(m_desktop.platform());
    profiles.replacePinnedItems(profiles.activeProfileId(), {DockItem::folder(QDir::homePath(), QStringLiteral("A")),
                                                             DockItem::folder(QDir::homePath(), QStringLiteral("B")),
                                                             DockItem::folder(QDir::homePath(), QStringLiteral("C"))});
    DockProfileManager::setShared(&profiles);
    DockContainerView& view = make();
    ASSERT_TRUE(idleAfter(1s));
    MagnificationCoordinator* magnification = view.dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    ASSERT_FALSE(magnification->slots().empty());
    ElasticStretchLayerHost& host = view.elasticBackground().host();
    EXPECT_TRUE(host.isRegistered());
    const QRectF bar = view.restingBarRect();
    const auto alpha = [&](double x) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags()); // the background alone
        return qAlpha(image.pixel(int(std::floor(x)), int(bar.center().y())));
    };
    ASSERT_GT(alpha(bar.right() - 3), 0);
    ASSERT_EQ(alpha(bar.right() + 3), 0);
    const quint64 renders = host.layerRenderCount();

    magnification->updatePointerPosition(magnification->slots().back().centerAxis);
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(m_desktop.advance(magnification->frameClock().period()));
        alpha(bar.center().x());
    }
    const double leading = magnification->smoothedLeadingExpansion();
    const double trailing = magnification->smoothedTrailingExpansion();
    ASSERT_GT(trailing, 6);
    EXPECT_GT(alpha(bar.right() + trailing - 3), 0);
    EXPECT_EQ(alpha(bar.right() + trailing + 3), 0);
    EXPECT_NEAR(view.elasticBackground().displayedRect().left(), -leading, 1e-6);
    EXPECT_EQ(host.layerRenderCount(), renders) << "the stretch is the cached layer's transform";
    {
        // Kept as stretched-background.png: the bar with its magnified end icon over the stretched background.
        QImage shot(view.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(90, 110, 140));
        view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(shot.copy(bar.adjusted(-80, -90, 80, 10).toAlignedRect())
                        .save(QDir::current().absoluteFilePath(QStringLiteral("stretched-background.png"))));
    }

    magnification->easeToRest();
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_FALSE(view.elasticBackground().isStretched());
    EXPECT_EQ(alpha(bar.right() + 3), 0);
    EXPECT_EQ(host.layerRenderCount(), renders);
    m_view.reset();
    DockProfileManager::setShared(nullptr);
}

// The appear transition grows the bar on the display's frames; a paint between two frames draws the frame that
// was placed and changes nothing, so it queues no further paint.
TEST_F(DockContainerViewTest, APaintDuringTheAppearTransitionDrawsThePlacedFrameAndChangesNothing) {
    ASSERT_TRUE(makeAppearing());
    const ElasticDockBackground& background = m_view->elasticBackground();
    const QSizeF placed = background.size();
    const quint64 renders = background.host().layerRenderCount();
    rendered();
    EXPECT_EQ(background.size(), placed);
    EXPECT_EQ(background.host().layerRenderCount(), renders);
}

// The background is drawn once at its resting size; the appear transition scales that picture onto the growing bar.
TEST_F(DockContainerViewTest, TheAppearTransitionGrowsTheBackgroundWithoutDrawingItAgain) {
    ASSERT_TRUE(makeAppearing());
    const ElasticDockBackground& background = m_view->elasticBackground();
    EXPECT_EQ(background.size(), m_view->restingBarRect().size());
    rendered();
    const quint64 renders = background.host().layerRenderCount();
    const std::chrono::nanoseconds period = m_desktop.platform().frameClock(QStringLiteral("Built-in")).period();
    int widths = 0;
    int last = 0;
    for (int frame = 0; frame < 6 && m_view->isSlideTicking(); ++frame) {
        ASSERT_TRUE(m_desktop.advance(period));
        const QImage image = rendered();
        const int y = int(m_view->restingBarRect().center().y());
        int width = 0;
        for (int x = 0; x < image.width(); ++x)
            width += qAlpha(image.pixel(x, y)) > 0;
        widths += width > last;
        last = width;
    }
    EXPECT_GE(widths, 3) << "the painted bar grows from frame to frame";
    EXPECT_EQ(background.host().layerRenderCount(), renders);
    EXPECT_EQ(background.size(), m_view->restingBarRect().size());
}

// The bar grows out of the screen edge it stands on (a top dock is shown at the bottom).
class DockContainerAppearEdgeTest : public DockContainerViewTest, public testing::WithParamInterface<DockPosition> {};

TEST_P(DockContainerAppearEdgeTest, TheBarGrowsOutOfItsScreenEdgeAsItAppears) {
    SettingsStore::write(SettingsKeys::dockPosition(), GetParam());
    ASSERT_TRUE(makeAppearing());
    const QRectF bar = m_view->restingBarRect();
    const QImage image = rendered();
    // The painted extent across the dock, through the bar's centre.
    const bool across = isHorizontal(GetParam());
    const int length = across ? image.height() : image.width();
    int first = -1, last = -1;
    for (int k = 0; k < length; ++k) {
        const QPoint at = across ? QPoint(int(bar.center().x()), k) : QPoint(k, int(bar.center().y()));
        if (qAlpha(image.pixel(at)) == 0) continue;
        if (first < 0) first = k;
        last = k;
    }
    ASSERT_GE(first, 0) << "the bar shows";
    const double low = across ? bar.top() : bar.left();
    const double high = across ? bar.bottom() : bar.right();
    if (GetParam() == DockPosition::left) {
        EXPECT_NEAR(first, low, 1) << "on the edge";
        EXPECT_LT(last, high - 2) << "short of its resting extent";
    } else {
        EXPECT_NEAR(last + 1, high, 1) << "on the edge";
        EXPECT_GT(first, low + 2) << "short of its resting extent";
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, DockContainerAppearEdgeTest,
                         testing::Values(DockPosition::bottom, DockPosition::left, DockPosition::right,
                                         DockPosition::top));

// A drag out of the file tray holds an auto-hiding dock open; once it ends, the idle dock hides again.
TEST_F(DockContainerViewTest, TheEndOfADragOutOfTheFileTrayLetsTheIdleDockHide) {
    DockContainerView& view = make();
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(idleAfter(1s));
    auto* stripWidget = qobject_cast<DockEdgeStrip*>(view.childAt(QPoint(720, 199)));
    ASSERT_NE(stripWidget, nullptr);
    enter(stripWidget);
    ASSERT_TRUE(idleAfter(1s));
    ASSERT_TRUE(view.controller().autoHideState().isVisible());

    view.fileTrayState().setDraggingFromTrayId(QUuid::createUuid());
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_TRUE(view.controller().autoHideState().isVisible()) << "the start of a drag calls nothing";
    EXPECT_TRUE(view.controller().keepsDockVisible()) << "the drag out of this window's tray holds the dock";
    view.fileTrayState().setSelectedFileIds({QUuid::createUuid()});
    view.fileTrayState().setDraggingFromTrayId(std::nullopt);
    ASSERT_TRUE(m_desktop.advance(149ms));
    EXPECT_TRUE(view.controller().autoHideState().isVisible());
    ASSERT_TRUE(m_desktop.advance(1ms));
    EXPECT_FALSE(view.controller().autoHideState().isVisible());
    EXPECT_TRUE(view.fileTrayState().selectedFileIds().isEmpty()) << "a hidden dock's tray has nothing selected";
}

// Another app's drag calls the hidden dock back through the drag zone along the edge; the desktop is watched
// only while the dock hides.
TEST_F(DockContainerViewTest, AGlobalDragOpensTheDragZoneOfAHiddenDockAndHoveringItShowsTheDock) {
    platform::sim::SimInput& input = m_desktop.input();
    DockContainerView& view = make();
    ASSERT_TRUE(idleAfter(1s));
    EXPECT_FALSE(input.isDragMonitoring()) << "no monitor while the dock does not hide";
    input.injectLeftMouseDragged();
    EXPECT_FALSE(view.controller().isDragActive());

    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_TRUE(idleAfter(1s));
    ASSERT_FALSE(view.controller().autoHideState().isVisible());
    EXPECT_TRUE(input.isDragMonitoring());

    input.injectLeftMouseDragged();
    EXPECT_TRUE(view.controller().isDragActive());
    DockEdgeStrip* dragZone = nullptr;
    for (DockEdgeStrip* strip : view.findChildren<DockEdgeStrip*>())
        if (strip->isVisibleTo(&view) && strip->height() > 1) dragZone = strip;
    ASSERT_NE(dragZone, nullptr) << "the drag zone opens during the drag";
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    QDragEnterEvent dragEnter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dragZone, &dragEnter);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_TRUE(view.controller().autoHideState().isVisible()) << "hovering the zone with the drag shows the dock";

    input.injectLeftMouseUp();
    EXPECT_FALSE(view.controller().isDragActive());
    SettingsStore::write(SettingsKeys::enableAutoHide(), false);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_FALSE(input.isDragMonitoring()) << "the monitor goes with auto-hide";
}

// The dock in its window, fed by the real presence monitor, while a window of another app goes full screen.
class DockContainerFullscreenTest : public DockContainerViewTest {
protected:
    void SetUp() override {
        m_desktop.addApp({.pid = otherApp, .bundleIdentifier = QStringLiteral("com.example.editor")});
        m_intellihide = std::make_unique<DockIntellihideMonitor>(m_desktop.platform());
        m_probe = std::make_unique<NativeDockExposeProbe>(m_desktop.platform(), false);
        m_presence =
            std::make_unique<DockPresenceMonitor>(m_desktop.platform(), *m_intellihide, nullptr, *m_probe, nullptr);
        const platform::DisplayInfo screen = m_desktop.platform().displays().displays().value(0);
        m_window = std::make_unique<FloatingNSWindow>(m_desktop.platform(), QRectF(0, 0, 1440, 200));
        auto* tracker = new WindowMouseTracker();
        DockContainerView::Inputs inputs;
        inputs.screen = screen;
        inputs.screenIdentifier = ScreenIdentity::stableIdentifier(m_desktop.platform().displays(), screen);
        inputs.presenceMonitor = m_presence.get();
        inputs.intellihideMonitor = m_intellihide.get();
        inputs.environment = std::move(m_environment);
        m_container = new DockContainerView(m_desktop.platform(), std::move(inputs), tracker);
        m_window->setContentView(tracker);
        m_window->setFrame(QRectF(0, 0, 1440, 200), true);
        m_container->setGeometry(tracker->rect());
        m_window->orderFrontRegardless();
        ASSERT_TRUE(m_desktop.settle());
        m_window->resize(1440, 200);
        tracker->resize(1440, 200);
        m_container->resize(1440, 200);
        ASSERT_TRUE(m_desktop.advance(1s));
    }
    void TearDown() override {
        m_window.reset();
        m_presence.reset();
        m_probe.reset();
        m_intellihide.reset();
    }
    void setFullScreen(platform::WindowId window, bool on) {
        m_desktop.windowServer().changeWindow(window, [on](platform::WindowInfo& info) {
            info.frame = on ? QRectF(0, 0, 1440, 900) : QRectF(100, 100, 800, 600);
            info.isFullScreen = on;
        });
    }

    static constexpr pid_t otherApp = 4242;
    DockVisibilityEnvironment m_environment; // hooks given to the container
    std::unique_ptr<DockIntellihideMonitor> m_intellihide;
    std::unique_ptr<NativeDockExposeProbe> m_probe;
    std::unique_ptr<DockPresenceMonitor> m_presence;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
};

TEST_F(DockContainerFullscreenTest, StepsAsideWhileAWindowIsFullScreenOnItsDisplayAndComesBackAfter) {
    DockContainerView& view = *m_container;
    const QRectF resting = view.restingBarRect();
    const platform::WindowId window = m_desktop.addWindow(
        {.ownerPid = otherApp, .title = QStringLiteral("Document"), .frame = {100, 100, 800, 600}, .isOnScreen = true});
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_EQ(view.controller().fullscreen().phase(), FullscreenDockPhase::none);

    setFullScreen(window, true);
    ASSERT_TRUE(m_desktop.advance(300ms));
    EXPECT_TRUE(view.controller().isFullscreenOnThisDisplay());
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_EQ(view.controller().fullscreen().phase(), FullscreenDockPhase::hidden);
    EXPECT_TRUE(m_window->isContentHidden()) << "the window draws and takes nothing";
    EXPECT_GE(view.dockBarGeometry().top(), 200) << "the bar is below the screen edge";

    setFullScreen(window, false);
    ASSERT_TRUE(m_desktop.advance(300ms));
    EXPECT_EQ(view.controller().fullscreen().phase(), FullscreenDockPhase::none);
    EXPECT_FALSE(m_window->isContentHidden());
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_EQ(view.dockBarGeometry(), resting);
}

// What the edge sensor saw of its own removal.
struct SensorRecord {
    bool created = false;
    bool gone = false;
    bool callbacksCleared = false;
    bool hidden = false;
    bool closed = false;
};

class RecordingSensor final : public DockEdgeSensorPanel {
public:
    RecordingSensor(platform::Platform& platform, const QRectF& rect, SensorRecord& record)
        : DockEdgeSensorPanel(platform, rect)
        , m_record(record) {
        m_record.created = true;
    }
    ~RecordingSensor() override {
        m_record.gone = true;
        m_record.callbacksCleared = !onEdgeEntered && !onEdgeExited;
        m_record.hidden = !isVisible();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        m_record.closed = true;
        DockEdgeSensorPanel::closeEvent(event);
    }

private:
    SensorRecord& m_record;
};

class DockContainerEdgeSensorTest : public DockContainerFullscreenTest {
protected:
    void SetUp() override {
        m_environment.createEdgeSensor = [this](const QRectF& rect, std::function<void()> entered,
                                                std::function<void()> exited) -> std::unique_ptr<QObject> {
            auto sensor = std::make_unique<RecordingSensor>(m_desktop.platform(), rect, m_record);
            sensor->onEdgeEntered = std::move(entered);
            sensor->onEdgeExited = std::move(exited);
            sensor->orderFrontRegardless();
            return sensor;
        };
        DockContainerFullscreenTest::SetUp();
    }
    SensorRecord m_record;
};

TEST_F(DockContainerEdgeSensorTest, TheEdgeSensorIsDisconnectedOrderedOutAndClosedWhenTheFullScreenWindowLeaves) {
    const platform::WindowId window = m_desktop.addWindow(
        {.ownerPid = otherApp, .title = QStringLiteral("Document"), .frame = {100, 100, 800, 600}, .isOnScreen = true});
    ASSERT_TRUE(m_desktop.advance(1s));
    setFullScreen(window, true);
    ASSERT_TRUE(m_desktop.advance(2s));
    ASSERT_EQ(m_container->controller().fullscreen().phase(), FullscreenDockPhase::hidden);
    ASSERT_TRUE(m_record.created);
    EXPECT_TRUE(m_container->controller().fullscreen().hasEdgeSensor());

    setFullScreen(window, false);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_FALSE(m_container->controller().fullscreen().hasEdgeSensor());
    EXPECT_TRUE(m_record.gone);
    EXPECT_TRUE(m_record.callbacksCleared) << "nothing it reports on the way out reaches the dock";
    EXPECT_TRUE(m_record.hidden);
    EXPECT_TRUE(m_record.closed);
}

// Without a compositing manager the window is cut to the rounded bar, wherever the bar is while it slides.
class DockContainerOpaqueTest : public DockContainerFullscreenTest {
protected:
    void SetUp() override {
        m_desktop.overlayLayer().setCompositingManager(false);
        DockContainerFullscreenTest::SetUp();
    }
    QRegion region(const std::optional<QList<QRect>>& rects) const {
        QRegion result;
        for (const QRect& rect : rects.value_or(QList<QRect>{}))
            result += rect;
        return result;
    }
    QRegion bounding() const {
        return region(m_desktop.overlayLayer().boundingRegion(platform::WindowId(m_window->winId())));
    }
    QRegion input() const {
        return region(m_desktop.overlayLayer().inputRegion(platform::WindowId(m_window->winId())));
    }
};

TEST_F(DockContainerOpaqueTest, TheBoundingShapeIsTheRoundedBarAndFollowsTheSlide) {
    ASSERT_FALSE(m_window->isTranslucent());
    DockContainerView& view = *m_container;
    const QRect bar = view.restingBarRect().toRect();
    ASSERT_GT(view.dockSettings().dockBackgroundRadius, 2);
    ASSERT_TRUE(m_desktop.advance(1s));
    ASSERT_FALSE(view.isSlideTicking());
    EXPECT_EQ(bounding().boundingRect(), bar) << "not the band along the screen";
    EXPECT_TRUE(bounding().contains(bar.center()));
    // At rest the hit rectangle starts at the icons; it takes in more only while they are magnified.
    const auto* tracker = qobject_cast<WindowMouseTracker*>(m_window->contentView());
    ASSERT_TRUE(tracker);
    const int hitTop = int(std::ceil(tracker->hitRect().top()));
    for (const QPoint corner : {bar.topLeft(), bar.topRight(), bar.bottomLeft(), bar.bottomRight()}) {
        EXPECT_FALSE(bounding().contains(corner)) << corner.x() << "," << corner.y();
        const QPoint inHit(corner.x(), std::max(corner.y(), hitTop));
        EXPECT_TRUE(input().contains(inHit)) << "the pointer still counts on the whole hit rectangle";
    }

    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_TRUE(m_desktop.advance(100ms));
    // Part way: the shape has moved down with the bar and is cut at the window's edge.
    EXPECT_GT(bounding().boundingRect().top(), bar.top());
    EXPECT_LT(bounding().boundingRect().top(), 200);
    EXPECT_LE(bounding().boundingRect().bottom(), 199);
    ASSERT_TRUE(m_desktop.advance(1s));
    ASSERT_FALSE(view.isSlideTicking());
    const auto strip = view.hoverStripRect();
    ASSERT_TRUE(strip);
    EXPECT_EQ(bounding(), QRegion(strip->toAlignedRect())) << "only the reveal strip is left";
}

// The window spans the screen: beside the bar, also along the screen's edge, the pointer reaches the windows there;
// under the bar, down to the edge, it is the dock's.
TEST_F(DockContainerOpaqueTest, ClicksBesideTheBarPassThroughAndThoseUnderItDoNot) {
    const QRect bar = m_container->restingBarRect().toRect();
    ASSERT_TRUE(m_desktop.advance(1s));
    const int edge = m_window->height() - 1;
    EXPECT_TRUE(input().contains(bar.center()));
    EXPECT_TRUE(input().contains(QPoint(bar.center().x(), edge)));
    for (const QPoint beside : {QPoint(bar.left() - 40, bar.center().y()), QPoint(bar.right() + 40, bar.center().y()),
                                QPoint(bar.left() - 40, edge), QPoint(bar.right() + 40, edge), QPoint(5, edge)})
        EXPECT_FALSE(input().contains(beside)) << beside.x() << "," << beside.y();
}

// A compositing manager that stops under a running dock: from then on it is cut to the rounded bar, as one
// made without a manager is.
class DockContainerCompositorStopsTest : public DockContainerOpaqueTest {
protected:
    void SetUp() override { DockContainerFullscreenTest::SetUp(); }
};

TEST_F(DockContainerCompositorStopsTest, TheWindowIsCutToTheRoundedBarOnceTheManagerStops) {
    ASSERT_TRUE(m_window->isTranslucent());
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_EQ(m_desktop.overlayLayer().boundingRegion(platform::WindowId(m_window->winId())), std::nullopt);
    m_desktop.overlayLayer().setCompositingManager(false);
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_FALSE(m_window->isTranslucent());
    const QRect bar = m_container->restingBarRect().toRect();
    EXPECT_EQ(bounding().boundingRect(), bar);
    EXPECT_FALSE(bounding().contains(bar.topLeft())) << "rounded";
    // Cut to the bar, the bar is drawn opaque: no translucent fill inside the cut.
    const auto alphaAtCentre = [this, &bar] {
        QImage image(m_container->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_container->render(&image, QPoint(), QRegion(), QWidget::RenderFlags()); // the background alone
        return qAlpha(image.pixel(bar.center()));
    };
    EXPECT_EQ(alphaAtCentre(), 255);
    m_desktop.overlayLayer().setCompositingManager(true);
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_EQ(m_desktop.overlayLayer().boundingRegion(platform::WindowId(m_window->winId())), std::nullopt);
    EXPECT_LT(alphaAtCentre(), 255) << "translucent again";
}

// The bar's background stretches with the magnified row past the row's ends: there every pixel it draws takes its
// click, at the bar's height and in its bottom rows below the faces, and a pixel or two beyond it does not; with and
// without a compositing manager.
class DockContainerStretchedHitTest : public DockContainerOpaqueTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SettingsStore::write(SettingsKeys::enableMagnification(), true);
        SettingsStore::write(SettingsKeys::magnificationScale(), 3.0);
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(),
                                       {DockItem::folder(QDir::homePath(), QStringLiteral("A")),
                                        DockItem::folder(QDir::tempPath(), QStringLiteral("B"))});
        DockProfileManager::setShared(m_profiles.get());
        m_desktop.overlayLayer().setCompositingManager(GetParam());
        DockContainerFullscreenTest::SetUp();
    }
    void TearDown() override {
        DockContainerFullscreenTest::TearDown();
        DockProfileManager::setShared(nullptr);
    }
    std::unique_ptr<DockProfileManager> m_profiles;
};

TEST_P(DockContainerStretchedHitTest, every_pixel_the_stretched_background_draws_past_the_row_takes_its_click) {
    ASSERT_EQ(m_window->isTranslucent(), GetParam());
    auto* tracker = qobject_cast<WindowMouseTracker*>(m_window->contentView());
    ASSERT_TRUE(tracker);
    MagnificationCoordinator* magnification = m_container->dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    ASSERT_FALSE(magnification->slots().empty());
    const QRectF bar = m_container->restingBarRect();
    // The pointer on the last icon, as the window hands it on.
    const QRectF content = tracker->dockContentRect();
    const QPointF last(content.left() + magnification->slots().back().centerAxis, content.center().y());
    m_desktop.input().setPointerPosition(tracker->mapToGlobal(last));
    tracker->pointerMoved(last);
    ASSERT_TRUE(m_desktop.advance(1s));
    ASSERT_TRUE(tracker->magnificationActive());
    ASSERT_GT(magnification->smoothedTrailingExpansion(), 20);
    ASSERT_TRUE(m_container->elasticBackground().isStretched());

    // The container's own pixels (background and icons), in the window: where each row ends, counting those at
    // least `alpha` opaque.
    QImage image(m_container->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    m_container->render(&image);
    const QPoint origin = m_container->mapTo(m_window.get(), QPoint(0, 0));
    const auto drawnEnd = [&](int y, int alpha) {
        for (int x = image.width() - 1; x > 0; --x)
            if (qAlpha(image.pixel(x, y - origin.y())) >= alpha) return x + origin.x();
        return -1;
    };
    const int top = int(bar.top()) + origin.y();
    const int bottom = int(std::ceil(bar.bottom())) + origin.y() - 1;
    ASSERT_GT(drawnEnd(int(bar.center().y()) + origin.y(), 1), bar.right() + origin.x() + 20)
        << "the background is not drawn past the bar's end";
    // Every row of the bar, its rounded ends too; of those only the faint fringe that resampling the stretched
    // layer leaves (less than an eighth opaque) may lie a pixel outside.
    for (int y = top; y <= bottom; ++y) {
        const int end = drawnEnd(y, 32);
        EXPECT_TRUE(input().contains(QPoint(end, y))) << "drawn at " << end << ", " << y;
        EXPECT_FALSE(input().contains(QPoint(drawnEnd(y, 1) + 2, y))) << "beside the drawn " << end << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DockContainerStretchedHitTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "composited" : "opaque"; });

// With the liquid crest drawn, the ordinary background does not follow the magnification; once the manager stops
// the crest goes and the ordinary background stretches with the row again.
class DockContainerCrestCompositorStopsTest : public DockContainerCompositorStopsTest {
protected:
    void SetUp() override {
        m_glass.installPrivateGlassRuntime();
        for (const auto& variant : LiquidGlass::variants())
            if (variant.flavor == DockLiquidGlassFlavor::controlCenter) m_glass.addSymbol(variant.symbol);
        LiquidGlass::install(&m_glass);
        SettingsStore::write(SettingsKeys::dockLiquidCrestEnabled(), true);
        SettingsStore::write(SettingsKeys::dockBackgroundStyle(), DockBackgroundStyle::liquidGlass);
        SettingsStore::write(SettingsKeys::magnificationStyle(), MagnificationStyle::scale);
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(),
                                       {DockItem::folder(QDir::homePath(), QStringLiteral("Home")),
                                        DockItem::folder(QDir::tempPath(), QStringLiteral("Temporary"))});
        DockProfileManager::setShared(m_profiles.get());
        DockContainerCompositorStopsTest::SetUp();
    }
    void TearDown() override {
        DockContainerCompositorStopsTest::TearDown();
        DockProfileManager::setShared(nullptr);
        LiquidGlass::install(nullptr);
    }
    platform::sim::SimGlassVariants m_glass;
    std::unique_ptr<DockProfileManager> m_profiles;
};

TEST_F(DockContainerCrestCompositorStopsTest, TheOrdinaryBackgroundStretchesAgainOnceTheCrestGoes) {
    ASSERT_NE(m_container->crestBackground(), nullptr);
    m_desktop.overlayLayer().setCompositingManager(false);
    ASSERT_TRUE(m_desktop.advance(100ms));
    ASSERT_EQ(m_container->crestBackground(), nullptr);
    MagnificationCoordinator* magnification = m_container->dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    ASSERT_FALSE(magnification->slots().empty());
    magnification->updatePointerPosition(magnification->slots().back().centerAxis);
    ASSERT_TRUE(m_desktop.advance(1s));
    ASSERT_GT(magnification->smoothedTrailingExpansion(), 6);
    EXPECT_TRUE(m_container->elasticBackground().isStretched());
}

// The name pill stands above the bar, outside the rounded shape: while it shows, the shape takes it in.
class DockContainerNamePillTest : public DockContainerOpaqueTest {
protected:
    void SetUp() override {
        SettingsStore::write(SettingsKeys::enableTooltips(), true);
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(),
                                       {DockItem::folder(QDir::homePath(), QStringLiteral("Home"))});
        DockProfileManager::setShared(m_profiles.get());
        DockContainerOpaqueTest::SetUp();
    }
    void TearDown() override {
        DockContainerOpaqueTest::TearDown();
        DockProfileManager::setShared(nullptr);
    }
    // What shows of the bar and its icons: the topmost row the container paints at least half opaque (what a window
    // without compositing can show of a pixel drawn over nothing), in the window; only in the column of the
    // container's `column` when one is given.
    int paintedTop(std::optional<int> column = std::nullopt) const {
        QImage image(m_container->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_container->render(&image);
        const int originY = m_container->mapTo(m_window.get(), QPoint(0, 0)).y();
        const int first = column ? std::clamp(*column, 0, image.width() - 1) : 0;
        const int last = column ? first : image.width() - 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = first; x <= last; ++x)
                if (qAlpha(image.pixel(x, y)) >= 128) return y + originY;
        return originY + image.height();
    }
    std::unique_ptr<DockProfileManager> m_profiles;
};

TEST_F(DockContainerNamePillTest, TheNamePillOfAHoveredIconIsPartOfTheBoundingShape) {
    DockView& bar = m_container->dockView();
    QRectF icon;
    QStringList kinds;
    for (const auto& cell : bar.cellSnapshots()) {
        kinds << cell.kind;
        if (icon.isEmpty() && (cell.kind == QLatin1String("app") || cell.kind == QLatin1String("folder") ||
                               cell.kind == QLatin1String("runningApp")))
            icon = cell.frame;
    }
    ASSERT_FALSE(icon.isEmpty()) << kinds.join(u',').toStdString();
    QMouseEvent move(QEvent::MouseMove, icon.center(), icon.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    ASSERT_TRUE(m_desktop.advance(1s));
    const QRectF pill = bar.tooltipPillRect();
    ASSERT_FALSE(pill.isEmpty());
    const QPoint pillInWindow = (pill.center() + QPointF(bar.mapTo(m_window.get(), QPoint(0, 0)))).toPoint();
    EXPECT_FALSE(QRectF(m_container->restingBarRect()).contains(pillInWindow));
    EXPECT_TRUE(bounding().contains(pillInWindow));
}

// The container drives its display's magnification: it holds it still while the row slides to a new layout and
// starts it over when another profile shows.
using DockContainerMagnificationTest = DockContainerNamePillTest;

TEST_F(DockContainerMagnificationTest, a_change_that_lays_the_row_out_again_slides_it_with_the_magnification_still) {
    MagnificationCoordinator* magnification = m_container->dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    ASSERT_FALSE(magnification->isStructuralSlideActive());
    SettingsStore::write(SettingsKeys::magnificationScale(), 2.0); // the same row, grown further
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_FALSE(magnification->isStructuralSlideActive());
    SettingsStore::write(SettingsKeys::iconSpacing(), 10.0);
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_TRUE(magnification->isStructuralSlideActive());
    EXPECT_TRUE(magnification->hasPauseReason(MagnificationCoordinator::PauseReason::structuralSlide));
    ASSERT_TRUE(m_desktop.advance(400ms));
    EXPECT_FALSE(magnification->isStructuralSlideActive());
    EXPECT_FALSE(magnification->isPaused());
}

TEST_F(DockContainerMagnificationTest, another_profile_on_the_display_starts_the_magnification_over_from_rest) {
    MagnificationCoordinator* magnification = m_container->dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    ASSERT_FALSE(magnification->slots().empty());
    magnification->updatePointerPosition(magnification->slots().front().centerAxis);
    magnification->setScrollOffset(30);
    magnification->pause(MagnificationCoordinator::PauseReason::fileDrag);
    ASSERT_TRUE(m_desktop.advance(300ms));
    const DockProfile other = m_profiles->createProfile(QStringLiteral("Other"), DockConfiguration{});
    const double switched = magnification->now();
    m_profiles->setActiveProfileId(other.id);
    QCoreApplication::processEvents();
    EXPECT_FALSE(magnification->isPaused()) << "every pause is dropped";
    EXPECT_EQ(magnification->scrollOffset(), 0);
    EXPECT_DOUBLE_EQ(magnification->pointerInput().deadZoneSuppressedUntil(), switched + 1);
    EXPECT_FALSE(magnification->state().contentPosition());
}

// The icons grow and bounce past the rounded bar: the shape takes in where they show, on every frame they move.
struct ShapeCase {
    const char* name;
    MagnificationStyle style;
};

class DockContainerMagnifiedShapeTest : public DockContainerNamePillTest,
                                        public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        SettingsStore::write(SettingsKeys::magnificationStyle(), GetParam().style);
        DockContainerNamePillTest::SetUp();
        SettingsStore::write(SettingsKeys::enableTooltips(), false);
        ASSERT_TRUE(m_desktop.settle());
    }
};

TEST_P(DockContainerMagnifiedShapeTest, follows_the_icons_on_every_frame_while_they_move_and_ease_back) {
    MagnificationCoordinator* magnification = m_container->dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    ASSERT_FALSE(magnification->slots().empty());
    const int barTop = bounding().boundingRect().top();
    magnification->updatePointerPosition(magnification->slots().front().centerAxis);
    int framesAbove = 0;
    int distinctTops = 0;
    int lastTop = barTop;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(m_desktop.advance(16ms));
            const int top = bounding().boundingRect().top();
            ASSERT_LE(top, paintedTop()) << "frame " << i << ": the shape covers all that is painted";
            if (top < barTop) ++framesAbove;
            if (top != lastTop) ++distinctTops;
            lastTop = top;
        }
    };
    frames(40);
    EXPECT_GT(framesAbove, 10) << "the icon shows past the bar";
    // The pointer goes: the icons go back to rest, and the shape with them.
    magnification->state().setContentPosition(std::nullopt);
    magnification->recalculateTargets();
    frames(60);
    EXPECT_EQ(bounding().boundingRect().top(), barTop);
    EXPECT_FALSE(magnification->isDisplayLinkRunning());

    // Eased to rest at once, the icons' layers spring back on their own: the shape follows them too. (The pointer
    // comes back a little beside where it left: the same position again would not recalculate the targets.)
    magnification->updatePointerPosition(magnification->slots().front().centerAxis + 4);
    framesAbove = 0;
    frames(40);
    ASSERT_GT(framesAbove, 10) << "magnified again";
    magnification->easeToRest();
    distinctTops = 0;
    frames(60);
    // A hop has no scale to ease: it lands at once.
    if (GetParam().style == MagnificationStyle::scale) EXPECT_GT(distinctTops, 3) << "not in one jump";
    EXPECT_EQ(bounding().boundingRect().top(), barTop);
}

// A launch bounce is added on top of the magnification, with no spring of its own: once the magnified icon has
// settled, the shape follows the bounce alone.
TEST_F(DockContainerNamePillTest, TheBoundingShapeFollowsALaunchBounceToTheTopOfItsHop) {
    ASSERT_TRUE(m_desktop.advance(1s));
    ASSERT_FALSE(m_container->isSlideTicking());
    MagnificationCoordinator* magnification = m_container->dockView().magnificationCoordinator();
    ASSERT_TRUE(magnification);
    const IconSlot* slot = nullptr;
    for (const IconSlot& s : magnification->slots())
        if (!slot && s.magnifies && s.region == SlotRegion::content) slot = &s;
    ASSERT_TRUE(slot);
    const QString id = slot->id;
    DockIcon* icon = nullptr;
    const std::function<void(DockNode&)> find = [&](DockNode& node) {
        if (auto* found = dynamic_cast<DockIcon*>(&node); found && found->inputs().id == id) icon = found;
        for (const std::unique_ptr<DockNode>& child : node.children())
            find(*child);
    };
    find(m_container->dockView().contentNode());
    ASSERT_TRUE(icon) << id.toStdString();
    const int barTop = bounding().boundingRect().top();
    magnification->updatePointerPosition(slot->centerAxis);
    for (int i = 0; i < 120 && magnification->isDisplayLinkRunning(); ++i)
        ASSERT_TRUE(m_desktop.advance(16ms));
    ASSERT_TRUE(m_desktop.advance(500ms));
    ASSERT_FALSE(MagnificationLayerHostView::anyAnimating(m_container->dockView().contentNode()));
    // The icon's own column: a magnified neighbour may stand as high.
    const int column =
        int(icon->rootFrame().center().x()) + m_container->dockView().mapTo(m_container, QPoint(0, 0)).x();
    const int magnifiedTop = paintedTop(column);
    ASSERT_LE(bounding().boundingRect().top(), magnifiedTop);
    ASSERT_LT(magnifiedTop, barTop) << "magnified past the bar";

    DockIcon::Inputs in = icon->inputs();
    in.state = DockIconState::launching;
    in.enableBounceAnimation = true;
    icon->setInputs(in);
    int highest = magnifiedTop;
    int highestShape = bounding().boundingRect().top();
    // Frame by frame, as the window is drawn.
    const std::chrono::nanoseconds frame = magnification->frameClock().period();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(m_desktop.advance(frame));
        const int painted = paintedTop(column);
        ASSERT_LE(bounding().boundingRect().top(), paintedTop()) << "frame " << i;
        highest = std::min(highest, painted);
        highestShape = std::min(highestShape, bounding().boundingRect().top());
    }
    EXPECT_LT(highest, magnifiedTop - 4) << "the bounce lifts the icon further";
    EXPECT_LE(highestShape, highest);
    // Landed and the pointer gone, the shape is the bar again.
    in.state = DockIconState::idle;
    icon->setInputs(in);
    magnification->state().setContentPosition(std::nullopt);
    magnification->recalculateTargets();
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(m_desktop.advance(16ms));
    EXPECT_EQ(bounding().boundingRect().top(), barTop);
}

INSTANTIATE_TEST_SUITE_P(Styles, DockContainerMagnifiedShapeTest,
                         ::testing::Values(ShapeCase{"Scale", MagnificationStyle::scale},
                                           ShapeCase{"Bounce", MagnificationStyle::bounce}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
