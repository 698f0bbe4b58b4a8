/*
 * Checks how a panel's content is measured, clamped, clipped, scrolled and resized, and which
 * values views find by looking up their parents. The fixture plays the host: the wrapper reports a
 * size through onSizeChange, the callback records it and resizes the wrapper, and settle() or
 * advance() drives the simulated desktop until the result can be read. Shape and fill are judged
 * from rendered pixels, animation from the height of panelView() at chosen moments. The last test
 * builds its wrapper by hand around a DismissalContainer and moves the simulated pointer.
 */
#include "panelhost/PanelContentWrapper.h"

#include "panelhost/DismissalContainer.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/OpenPanelRegistry.h"
#include "panelhost/PanelEnvironment.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <chrono>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Content of a given size that paints itself red, so that a render shows where it lies.
class SizedContent final : public QWidget {
public:
    // With paints false the widget draws nothing, so a render shows what the wrapper itself puts
    // behind it.
    explicit SizedContent(QSize size, bool paints = true)
        : m_size(size)
        , m_paints(paints) {}
    QSize sizeHint() const override { return m_size; }
    void setSize(QSize size) {
        m_size = size;
        // Tells the parent's layout that the size hint has changed; without it the new size would
        // go unnoticed and no report would follow.
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_paints) QPainter(this).fillRect(rect(), Qt::red);
    }

private:
    QSize m_size;
    bool m_paints;
};

class PanelContentWrapperTest : public ::testing::Test {
protected:
    PanelContentWrapperTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1000, 800}, .isMain = true});
    }

    // A wrapper shown on its own, sized by its reports as the host sizes its window.
    PanelContentWrapper& make(SizedContent* content, QSizeF maxSize, bool allowsScrolling = true,
                              bool showsBackground = false) {
        PanelContentWrapper::Inputs inputs;
        inputs.maxSize = maxSize;
        inputs.allowsScrolling = allowsScrolling;
        inputs.showsBackground = showsBackground;
        // Uses the wrapper member, which is assigned once the constructor has returned, so the
        // first report must not come from inside the constructor.
        inputs.onSizeChange = [this](const QSizeF& size) {
            reports.append(size);
            // Read before the resize below, so it holds the size the wrapper had taken when it
            // made the report; empty for the first one.
            displayedWhenReported.append(wrapper->displaySize());
            wrapper->resize(size.toSize());
        };
        inputs.onPresented = [this] { ++presentedCount; };
        wrapper = std::make_unique<PanelContentWrapper>(desktop.platform(), std::move(inputs), content);
        wrapper->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        wrapper->setAttribute(Qt::WA_TranslucentBackground);
        wrapper->show();
        // Lets the first report and the entrance finish, so that callers start with a panel that
        // is sized and presented.
        EXPECT_TRUE(desktop.settle());
        return *wrapper;
    }

    QImage render(QImage::Format format = QImage::Format_ARGB32_Premultiplied) const {
        QImage image(wrapper->size(), format);
        // A new QImage holds arbitrary bytes, and the corner checks rely on untouched pixels
        // having alpha 0.
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the window's own background out of the
        // picture, which would otherwise fill the corners.
        wrapper->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after desktop and store, so it is destroyed before the platform and settings it was
    // made with.
    std::unique_ptr<PanelContentWrapper> wrapper;
    QList<QSizeF> reports;
    QList<std::optional<QSizeF>> displayedWhenReported;
    int presentedCount = 0;
};

class LargeContent : public PanelContentWrapperTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LargeContent, content_larger_than_the_screen_is_clamped_clipped_and_scrolls_only_when_allowed) {
    const bool allowsScrolling = GetParam();
    auto* content = new SizedContent({800, 2000});
    auto* lastRow = new QWidget(content);
    // Ends at y 1990, far below the 500 visible points, so it cannot be made visible without
    // scrolling.
    lastRow->setGeometry(0, 1950, 100, 40);
    PanelContentWrapper& panel = make(content, {400, 500}, allowsScrolling);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), QSizeF(400, 500));
    EXPECT_EQ(panel.sizeHint(), QSize(400, 500));
    EXPECT_EQ(panel.panelView()->size(), QSize(400, 500));
    EXPECT_EQ(panel.displaySize(), QSizeF(400, 500));

    // Filled from the top, inside the rounded shape only.
    const QImage image = render();
    image.save(QStringLiteral("panel-content-clamped.png"));
    EXPECT_EQ(image.pixelColor(200, 10), QColor(Qt::red));
    // Red both 10 from the top and 10 from the bottom: the content starts at the top and reaches
    // through the whole clamped height.
    EXPECT_EQ(image.pixelColor(200, 490), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "outside the corner";
    const int edge = image.pixelColor(6, 6).alpha(); // where the corner's arc crosses the diagonal
    EXPECT_GT(edge, 0);
    // A hard mask would give 0 or 255 here; a value between them shows that the corner is
    // antialiased.
    EXPECT_LT(edge, 255) << "a soft edge";

    QScrollBar* bar = panel.scrollView()->verticalScrollBar();
    EXPECT_FALSE(bar->isVisible()) << "no scrollers";
    // 2000 of content less 500 visible. The range is the same when scrolling is not allowed, so it
    // is not a missing range that keeps the panel still.
    EXPECT_EQ(bar->maximum(), 1500);
    // An angle delta of -120 is one notch of an ordinary wheel, turned downward.
    QWheelEvent wheel(QPointF(200, 250), panel.mapToGlobal(QPointF(200, 250)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panel.scrollView()->viewport(), &wheel);
    // Comparing with the parameter checks both directions: the bar must move when scrolling is
    // allowed and must stay at 0 when it is not.
    EXPECT_EQ(bar->value() > 0, allowsScrolling) << "the wheel";

    // Back to the top, or the movement left by the wheel would satisfy the next check as well.
    bar->setValue(0);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.scrollView(), &pageDown);
    EXPECT_EQ(bar->value() > 0, allowsScrolling) << "a key";

    bar->setValue(0);
    panel.scrollView()->ensureWidgetVisible(lastRow);
    EXPECT_EQ(bar->value() > 0, allowsScrolling) << "a row made visible";
    // Scrolled content sits at a negative y, so this proves that the picture moved and not just
    // the bar's value.
    EXPECT_EQ(content->y() < 0, allowsScrolling) << "where the content shows";
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeContent, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "scrolling" : "not_scrolling"; });

// A size change after the entrance, at a global animation speed, and how long it takes (none: at once).
struct ResizeCase {
    const char* name;
    double speed;
    // In microseconds because 350 ms at speed 2 is 350 / 4 = 87.5 ms, which whole milliseconds
    // cannot hold.
    std::optional<std::chrono::microseconds> duration;
};

class ResizeAfterEntrance : public PanelContentWrapperTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeAfterEntrance, sizes_apply_at_once_before_the_entrance_and_animate_at_speed_squared_after_it) {
    // Written before the wrapper is made, so the speed holds from its first size on.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    auto* content = new SizedContent({200, 100});
    PanelContentWrapper& panel = make(content, {400, 500});
    EXPECT_EQ(panel.displaySize(), QSizeF(200, 100));
    EXPECT_FALSE(panel.isResizeAnimating()) << "the first size applies at once";
    EXPECT_EQ(presentedCount, 1);
    EXPECT_TRUE(panel.hasAppeared());
    EXPECT_EQ(displayedWhenReported.value(0), std::nullopt) << "reported before the wrapper takes it";

    // The height alone changes, from 100 to 300, so the height of panelView() tells how far the
    // animation has come.
    content->setSize({200, 300});
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(reports.last(), QSizeF(200, 300));
    EXPECT_EQ(displayedWhenReported.last(), QSizeF(200, 100));
    // displaySize() is already the target while panelView() is still on its way; the two agree
    // again once the animation ends.
    EXPECT_EQ(panel.displaySize(), QSizeF(200, 300));
    const auto expected = GetParam().duration;
    if (!expected) {
        EXPECT_FALSE(panel.isResizeAnimating());
        EXPECT_EQ(panel.panelView()->height(), 300);
        return;
    }
    const double seconds = std::chrono::duration<double>(*expected).count();
    // An empty duration becomes 0 and fails the comparison, so no separate check is needed.
    EXPECT_NEAR(PanelContentWrapper::resizeAnimationDuration(GetParam().speed).value_or(0), seconds, 1e-9);
    EXPECT_TRUE(panel.isResizeAnimating());
    ASSERT_TRUE(desktop.advance(*expected / 4));
    EXPECT_GT(panel.panelView()->height(), 100);
    EXPECT_LT(panel.panelView()->height(), 300);
    // A quarter plus three quarters less 2 ms stops just before the end: 85.5 of 87.5 ms at speed
    // 2. The 20 ms that follow pass the end by 18.
    ASSERT_TRUE(desktop.advance(*expected * 3 / 4 - 2ms));
    EXPECT_TRUE(panel.isResizeAnimating());
    ASSERT_TRUE(desktop.advance(20ms));
    EXPECT_FALSE(panel.isResizeAnimating());
    EXPECT_EQ(panel.panelView()->height(), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeAfterEntrance,
                         ::testing::Values(ResizeCase{"designed_speed", 1, 350ms},
                                           ResizeCase{"twice_the_speed_plays_four_times_as_fast", 2, 87500us},
                                           ResizeCase{"at_four_nothing_animates", 4, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

class PanelOutline : public PanelContentWrapperTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PanelOutline, the_outline_is_filled_with_or_without_the_background) {
    const bool showsBackground = GetParam();
    make(new SizedContent({200, 100}, /*paints=*/false), {400, 500}, true, showsBackground);
    // Deep enough to keep an opacity of 0.001.
    const QImage image = render(QImage::Format_RGBA64_Premultiplied);
    if (showsBackground) image.save(QStringLiteral("panel-content-background.png"));
    const QColor centre = image.pixelColor(100, 50);
    EXPECT_EQ(image.pixelColor(0, 0).alphaF(), 0) << "outside the rounded corner";
    if (showsBackground) {
        EXPECT_GT(centre.alphaF(), 0.1);
    } else {
        EXPECT_GT(centre.alphaF(), 0);
        // The lower bound shows that the outline is filled at all, the upper one that the fill is
        // practically invisible. The content paints nothing, so neither comes from it.
        EXPECT_LT(centre.alphaF(), 0.002);
        EXPECT_EQ(centre.redF(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelOutline, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "background" : "no_background"; });

// The expansion controller of a dock, a QObject as the dock's is.
class ExpansionController final : public QObject, public OpenPanelRegistry {
public:
    // Stubs that keep no state: the test compares the controller's address and calls none of
    // these.
    QUuid registerOpenPopover() override { return QUuid::createUuid(); }
    void unregisterOpenPopover(const QUuid&) override {}
    void beginDismissalGrace(double) override {}
};

TEST_F(PanelContentWrapperTest, content_finds_the_nearest_values_up_its_parents_within_its_window) {
    auto* content = new SizedContent({200, 100});
    auto* row = new QWidget(content);
    PanelContentWrapper& panel = make(content, {400, 500});
    // The limit is the height of maxSize, 500, and not the content's own height of 100.
    EXPECT_EQ(PanelEnvironment::panelMaxContentHeight(row), 500);
    EXPECT_EQ(PanelEnvironment::panelScrollProxy(row), panel.scrollView());

    QWidget outside;
    EXPECT_EQ(PanelEnvironment::panelMaxContentHeight(&outside), std::nullopt) << "outside any panel";
    EXPECT_EQ(PanelEnvironment::panelScrollProxy(&outside), nullptr);
    // Still a child object of row, but a window, and the search for values stops at a window's
    // edge.
    auto* ownWindow = new QWidget(row, Qt::Window);
    EXPECT_EQ(PanelEnvironment::panelMaxContentHeight(ownWindow), std::nullopt) << "a window of its own";

    // A dock's container sets its values for the dock's views; a nearer setting wins for what lies inside it.
    QWidget dock;
    auto* bar = new QWidget(&dock);
    auto* icon = new QWidget(bar);
    DockFrameRegistry registry(desktop.platform());
    // Held by pointer so that the test can destroy it while the dock still refers to it.
    auto controller = std::make_unique<ExpansionController>();
    platform::DisplayInfo screen{.name = QStringLiteral("Built-in")};
    PanelEnvironment::setFrameRegistry(dock, &registry);
    PanelEnvironment::setPanelScreen(dock, screen);
    PanelEnvironment::setPanelExpansionController(dock, controller.get());
    // An empty value set on purpose counts as a setting and ends the search at the bar. Values the
    // bar does not set, such as the registry, are still found on the dock.
    PanelEnvironment::setPanelScreen(*bar, std::nullopt);
    EXPECT_EQ(PanelEnvironment::frameRegistry(icon), &registry);
    EXPECT_EQ(PanelEnvironment::panelScreen(icon), std::nullopt) << "the bar's own setting";
    EXPECT_EQ(PanelEnvironment::panelScreen(&dock), screen);
    EXPECT_EQ(PanelEnvironment::panelExpansionController(icon), controller.get());
    controller.reset();
    EXPECT_EQ(PanelEnvironment::panelExpansionController(icon), nullptr) << "held weakly";
    // The dock's settings belong to its own widget tree; the panel's row is not under it and finds
    // nothing.
    EXPECT_EQ(PanelEnvironment::frameRegistry(row), nullptr);
}

// The host's composition: the dismissal container as the wrapper's content, whose tracking takes the frame of the
// window the wrapper fills, also while the content scrolls inside it.
TEST_F(PanelContentWrapperTest, a_dismissal_container_inside_the_wrapper_tracks_the_panel_window) {
    // Declared before the panel, so the callback's reference stays valid until the container is
    // gone.
    int dismissals = 0;
    auto* inner = new SizedContent({200, 900});
    auto* container = new DismissalContainer(desktop.platform(), {.onDismiss = [&dismissals] { ++dismissals; }}, inner);
    PanelContentWrapper::Inputs inputs;
    inputs.maxSize = {400, 300};
    inputs.allowsScrolling = true;
    PanelContentWrapper panel(desktop.platform(), std::move(inputs), container);
    panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Set by hand, because these inputs have no onSizeChange to resize the window. It covers y 100
    // to 400.
    panel.setGeometry(100, 100, 200, 300);
    panel.show();
    ASSERT_TRUE(desktop.settle());
    // Found through the container between them, so an extra layer does not hide the wrapper's
    // values.
    EXPECT_EQ(PanelEnvironment::panelMaxContentHeight(inner), 300);
    panel.scrollView()->verticalScrollBar()->setValue(400);
    desktop.input().setPointerPosition({150, 380}); // near the window's bottom, the container's middle
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(dismissals, 0);
    // 50 below the window but still within the scrolled container, which spans y -300 to 600.
    // Tracking the container's own frame would take this for inside and never dismiss.
    desktop.input().setPointerPosition({150, 450});
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(dismissals, 1);
}

} // namespace
} // namespace quayline
