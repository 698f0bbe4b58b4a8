#include "dock/bar/ScrollableDockIconsRow.h"

#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockScrollEdgeStore.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockScrollVisibilityModifier.h"
#include "dock/bar/FloatingOverflowMaskView.h"
#include "dock/magnification/DockMagnificationState.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPauses.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "support/PartialRepaint.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// A 48-point icon stand-in: an opaque square that records what the row says about its visibility.
class SquareCell final : public DockNode, public DockScrollVisibilityTarget {
public:
    SquareCell(int index, DockPosition position)
        : DockNode(QStringLiteral("cell-%1").arg(index))
        , m_visibility(position, 0.01, [this](bool visible) { reports.push_back(visible); }) {
        setFrame(QRectF(0, 0, 48, 48));
    }
    void paint(QPainter& painter) const override { painter.fillRect(bounds(), QColor(200, 40, 40)); }
    DockScrollVisibilityModifier& dockScrollVisibility() override { return m_visibility; }

    std::vector<bool> reports;

private:
    DockScrollVisibilityModifier m_visibility;
};

// Twenty icons (1188 points of content) in a 300-point bottom row at (50, 60) of a 400 × 140 bar.
class ScrollableDockIconsRowTest : public ::testing::Test {
protected:
    ScrollableDockIconsRowTest() {
        SettingsStore::write(SettingsKeys::enableMagnification(), false);
        SettingsStore::write(SettingsKeys::enableBounceAnimation(), false);
        root.setFrame(QRectF(0, 0, 400, 140));
        ScrollableDockIconsRow::Inputs inputs;
        inputs.position = DockPosition::bottom;
        inputs.spacing = 12;
        inputs.iconSize = 48;
        inputs.allowsScroll = true;
        inputs.scrollRouter = &scrollRouter;
        inputs.onScrollEdgesChange = [this](const DockScrollEdges& edges) { edgeStore.setEdges(edges); };
        inputs.onScrollOffsetChange = [this] { ++offsetChanges; };
        row = &root.emplaceChild<ScrollableDockIconsRow>(desktop.platform(), inputs);
        FloatingOverflowMaskView::Fields fields;
        fields.iconSize = 48;
        row->setOverflowMask(
            std::make_unique<FloatingOverflowMaskView>(desktop.platform(), fields, nullptr, &edgeStore));
        for (int i = 0; i < 20; ++i)
            cells.push_back(&static_cast<SquareCell&>(
                row->content().addChild(std::make_unique<SquareCell>(i, DockPosition::bottom))));
        row->place(QRectF(50, 60, 300, 48));
    }

    QImage render(const char* artefact) {
        QImage image(400, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            root.paintTree(painter);
        }
        image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(artefact));
        return image;
    }

    // The alpha at a point along the row's middle, `x` in row coordinates.
    static int alphaAt(const QImage& image, int x) { return qAlpha(image.pixel(50 + x, 84)); }

    void wheel(QPoint angleDelta) {
        const QWheelEvent event(QPointF(200, 84), QPointF(200, 84), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
        EXPECT_TRUE(pointer.wheel(event));
    }

    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    std::unique_ptr<DockIconHoverSuppression::Installation> suppression =
        DockIconHoverSuppression::install(desktop.platform().clock(), desktop.platform().scheduler());
    DockScrollRouter scrollRouter{desktop.platform().clock()};
    DockScrollEdgeStore edgeStore;
    DockNode root;
    DockNodePointerRouter pointer{root};
    ScrollableDockIconsRow* row = nullptr;
    std::vector<SquareCell*> cells;
    int offsetChanges = 0;
};

TEST_F(ScrollableDockIconsRowTest, an_overflowing_row_fades_where_icons_continue_and_scrolls_on_wheel_input) {
    EXPECT_DOUBLE_EQ(row->contentExtent(), 20 * 48 + 19 * 12);
    EXPECT_DOUBLE_EQ(row->viewportExtent(), 300);
    EXPECT_EQ(cells[1]->frame(), QRectF(60, 0, 48, 48));
    // At the leading end only the trailing end fades.
    EXPECT_EQ(edgeStore.edges(), (DockScrollEdges{false, true, 0, 896, 0, 0}));
    EXPECT_EQ(scrollRouter.iconRowScrollEdges, edgeStore.edges());
    EXPECT_EQ(scrollRouter.iconRowViewportFrame, QRectF(50, 60, 300, 48));
    QImage image = render("overflow-at-rest");
    EXPECT_EQ(alphaAt(image, 1), 255);
    EXPECT_EQ(alphaAt(image, 144), 255);
    EXPECT_EQ(alphaAt(image, 287), 255);
    EXPECT_EQ(alphaAt(image, 295), 0); // between two icons
    // Past the trailing end the next icons show, fading out over a fifth of an icon.
    EXPECT_GT(alphaAt(image, 304), 100);
    EXPECT_LT(alphaAt(image, 308), 60);
    EXPECT_EQ(alphaAt(image, 311), 0);
    EXPECT_EQ(alphaAt(image, -5), 0); // nothing beyond the free leading end

    // A plain wheel turned towards the user moves the row on by half a point per unit (60 per notch).
    wheel(QPoint(0, -200));
    EXPECT_DOUBLE_EQ(row->scrollOffset(), 100);
    EXPECT_EQ(row->content().frame().x(), -100);
    EXPECT_EQ(edgeStore.edges(), (DockScrollEdges{true, true, 128, 800, 0, 0}));
    EXPECT_GT(offsetChanges, 0);
    // Hover is held off for a moment while the icons slide under the pointer.
    EXPECT_TRUE(DockIconHoverSuppression::isSuppressed());
    EXPECT_NEAR(DockIconHoverSuppression::suppressUntil() - DockIconHoverSuppression::mediaNow(), 0.16, 1e-6);
    ASSERT_TRUE(desktop.advance(1s)); // the fades ease in
    EXPECT_FALSE(DockIconHoverSuppression::isSuppressed());
    image = render("overflow-scrolled");
    EXPECT_EQ(alphaAt(image, 150), 255);
    // Cell 1 now reaches back to -40: it shows before the leading end, fading out.
    EXPECT_EQ(alphaAt(image, 2), 255);
    EXPECT_GT(alphaAt(image, -5), 100);
    EXPECT_LT(alphaAt(image, -9), 60);
    EXPECT_EQ(alphaAt(image, -12), 0);
    EXPECT_LT(alphaAt(image, 308), 60);
    EXPECT_EQ(alphaAt(image, 311), 0);
    // Cell 0 went out of view; cell 1 (-40…8) still shows enough of itself to count as visible.
    EXPECT_EQ(cells[0]->reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(cells[1]->reports, std::vector<bool>{true});
    EXPECT_EQ(cells[19]->reports, std::vector<bool>{false});

    // A horizontal swipe to the left runs into the trailing end and stops there.
    wheel(QPoint(-4000, 0));
    EXPECT_DOUBLE_EQ(row->scrollOffset(), 888);
    EXPECT_EQ(edgeStore.edges(), (DockScrollEdges{true, false, 896, 0, 0, 0}));
    ASSERT_TRUE(desktop.advance(1s));
    image = render("overflow-at-end");
    EXPECT_LT(alphaAt(image, -9), 60);
    EXPECT_EQ(alphaAt(image, 299), 255);
    EXPECT_EQ(alphaAt(image, 302), 0);
    EXPECT_EQ(cells[19]->reports, (std::vector<bool>{false, true}));
}

// Paints nothing, but answers that it may draw anywhere: the masked row then draws its icons through a clip.
class MayDrawAnywhere final : public DockNode {
public:
    void paint(QPainter&) const override {}
};

// Icons kept as layers go through the faded ends' kept images, and only the icons that reach an end; the picture is
// the one the row draws through a clip, also where a repaint covers only part of an end.
TEST_F(ScrollableDockIconsRowTest, icons_kept_as_layers_fade_as_those_drawn_through_a_clip) {
    for (SquareCell* cell : cells)
        cell->setCachesLayer(true);
    wheel(QPoint(0, -200));
    ASSERT_TRUE(desktop.advance(1s));
    const QImage kept = render("overflow-kept-ends");
    EXPECT_EQ(alphaAt(kept, 150), 255);
    EXPECT_GT(alphaAt(kept, -5), 100);
    EXPECT_LT(alphaAt(kept, -9), 60);
    EXPECT_LT(alphaAt(kept, 308), 60);
    // Again, once for a repaint of part of the leading end and the icons beside it.
    const QRect part(30, 50, 60, 70);
    QImage partly(kept.size(), QImage::Format_ARGB32_Premultiplied);
    partly.fill(Qt::transparent);
    {
        QPainter painter(&partly);
        painter.setClipRect(part);
        root.paintTree(painter);
    }
    row->content().emplaceChild<MayDrawAnywhere>();
    const QImage clipped = render("overflow-clipped-ends");
    int worst = 0;
    int worstInPart = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) {
            const QRgb a = kept.pixel(x, y);
            const QRgb b = clipped.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            worst = std::max(worst, difference);
            if (part.contains(x, y)) {
                const QRgb c = partly.pixel(x, y);
                worstInPart = std::max(worstInPart, std::abs(qAlpha(a) - qAlpha(c)) + std::abs(qRed(a) - qRed(c)));
            }
        }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(worstInPart, 0);
}

TEST_F(ScrollableDockIconsRowTest, a_row_that_fits_or_is_blocked_leaves_the_wheel_alone) {
    scrollRouter.setOverlayBlocksScroll(true);
    const QWheelEvent event(QPointF(200, 84), QPointF(200, 84), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    EXPECT_FALSE(pointer.wheel(event));
    scrollRouter.setOverlayBlocksScroll(false);
    EXPECT_TRUE(pointer.wheel(event));

    // Most icons gone: the row fits, its edges clear and it keeps its offset at 0.
    while (row->content().children().size() > 4)
        row->content().takeChild(row->content().children().back().get());
    row->relayout();
    EXPECT_DOUBLE_EQ(row->scrollOffset(), 0);
    EXPECT_EQ(edgeStore.edges(), DockScrollEdges{});
    EXPECT_FALSE(pointer.wheel(event));
    const QImage image = render("overflow-fits");
    EXPECT_EQ(alphaAt(image, 1), 255);
    EXPECT_EQ(alphaAt(image, 4 * 48 + 3 * 12 - 1), 255);
}

TEST_F(ScrollableDockIconsRowTest, content_that_shrinks_at_the_trailing_end_follows_it_without_holding_hover_off) {
    row->scrollTo(888);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_FALSE(DockIconHoverSuppression::isSuppressed());
    // Two icons fewer: the offset follows the new maximum without holding hover off.
    row->content().takeChild(row->content().children().back().get());
    row->content().takeChild(row->content().children().back().get());
    row->relayout();
    EXPECT_DOUBLE_EQ(row->scrollOffset(), 888 - 120);
    EXPECT_FALSE(DockIconHoverSuppression::isSuppressed());
    EXPECT_EQ(edgeStore.edges().canScrollTrailing, false);
}

TEST_F(ScrollableDockIconsRowTest, a_parked_hover_resumes_after_the_row_stops_moving) {
    int resumed = 0;
    wheel(QPoint(0, -120));
    DockIconHoverSuppression::deferResume(QStringLiteral("dockIconVisual"), QStringLiteral("cell-3"),
                                          [&] { ++resumed; });
    ASSERT_TRUE(desktop.advance(100ms));
    // Still scrolling: the hold is pushed on, and the resume waits for it.
    wheel(QPoint(0, -120));
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_EQ(resumed, 0);
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(DockIconHoverSuppression::hasPendingResumes());
}

TEST_F(ScrollableDockIconsRowTest, scrolling_tells_magnification_its_offset_and_pauses_it_until_the_row_rests) {
    using Reason = MagnificationCoordinator::PauseReason;
    MagnificationCoordinator coordinator(desktop.platform());
    coordinator.configure({});
    ScrollableDockIconsRow::Inputs inputs = row->inputs();
    inputs.magnificationCoordinator = &coordinator;
    inputs.reportsMagnificationScrollOffset = true;
    row->setInputs(inputs);

    wheel(QPoint(0, -200));
    EXPECT_DOUBLE_EQ(coordinator.scrollOffset(), 100);
    EXPECT_TRUE(coordinator.hasPauseReason(Reason::scroll));
    EXPECT_FALSE(coordinator.pauses().scrollEndedPinnedToEdge());
    // A hair's move is not worth telling, nor pausing for.
    ASSERT_TRUE(desktop.advance(100ms));
    row->scrollTo(100.04);
    EXPECT_DOUBLE_EQ(coordinator.scrollOffset(), 100);
    ASSERT_TRUE(desktop.advance(60ms));
    EXPECT_FALSE(coordinator.isPaused());

    // Running into the trailing end: the scroll ends pinned there.
    wheel(QPoint(-4000, 0));
    EXPECT_DOUBLE_EQ(coordinator.scrollOffset(), 888);
    EXPECT_TRUE(coordinator.pauses().scrollEndedPinnedToEdge());
    ASSERT_TRUE(desktop.advance(160ms));
    EXPECT_FALSE(coordinator.isPaused());

    // A row that keeps its offset to itself tells 0.
    inputs.reportsMagnificationScrollOffset = false;
    row->setInputs(inputs);
    row->scrollTo(500);
    EXPECT_DOUBLE_EQ(coordinator.scrollOffset(), 0);
}

TEST_F(ScrollableDockIconsRowTest, a_short_centred_row_tells_its_inset_only_when_it_reports_its_offset) {
    MagnificationCoordinator coordinator(desktop.platform());
    while (row->content().children().size() > 5)
        row->content().takeChild(row->content().children().back().get());
    for (const bool reports : {true, false}) {
        SCOPED_TRACE(reports ? "reports" : "keeps it");
        ScrollableDockIconsRow::Inputs inputs = row->inputs();
        inputs.centersContent = true;
        inputs.magnificationCoordinator = &coordinator;
        inputs.reportsMagnificationScrollOffset = reports;
        row->setInputs(inputs);
        // Five icons (288 points) in 291.
        row->place(QRectF(50, 60, 291, 48));
        EXPECT_DOUBLE_EQ(row->centeringInset(), 1.5);
        EXPECT_DOUBLE_EQ(coordinator.contentCenteringInset(), reports ? 1.5 : 0);
        row->place(QRectF(50, 60, 300, 48));
    }
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

TEST(ScrollableDockIconsRowRoutingTest,
     on_a_left_dock_the_router_lets_a_wheel_step_through_to_the_row_while_it_can_scroll) {
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::enableMagnification(), false);
    SettingsStore::write(SettingsKeys::enableBounceAnimation(), false);
    DockScrollRouter scrollRouter(desktop.platform().clock());
    DockNode root;
    root.setFrame(QRectF(0, 0, 80, 400));
    ScrollableDockIconsRow::Inputs inputs;
    inputs.position = DockPosition::left;
    inputs.spacing = 12;
    inputs.allowsScroll = true;
    inputs.scrollRouter = &scrollRouter;
    // The bar stands 10 points into its window.
    inputs.rootToWindow = [](const QRectF& rect) { return rect.translated(10, 10); };
    auto& row = root.emplaceChild<ScrollableDockIconsRow>(desktop.platform(), inputs);
    for (int i = 0; i < 10; ++i)
        row.content().addChild(std::make_unique<SquareCell>(i, DockPosition::left));
    row.place(QRectF(16, 20, 48, 300));
    EXPECT_EQ(scrollRouter.iconRowViewportFrame, QRectF(26, 30, 48, 300));

    // A wheel step towards the trailing end over the row, in a 420-point window (origin at the bottom left).
    ScrollEvent step;
    step.scrollingDeltaY = -1;
    step.windowHeight = 420;
    step.locationInWindow = QPointF(50, 420 - 200);
    int fallbacks = 0;
    const auto fallback = [&](const ScrollInput&) { ++fallbacks; };
    EXPECT_FALSE(scrollRouter.route(step, DockPosition::left, fallback));
    EXPECT_EQ(fallbacks, 0);
    DockNodePointerRouter pointer(root);
    const QWheelEvent wheel(QPointF(40, 190), QPointF(40, 190), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    EXPECT_TRUE(pointer.wheel(wheel));
    EXPECT_DOUBLE_EQ(row.scrollOffset(), 60);

    // At the trailing end the same step goes on to the shelf.
    row.scrollTo(1000);
    desktop.advance(1s);
    EXPECT_TRUE(scrollRouter.route(step, DockPosition::left, fallback));
    EXPECT_EQ(fallbacks, 1);
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

// A row that fits under a magnification that widens it: a move of the mask's ends repaints only the strips they
// moved across, and a scroll edge that starts a fade repaints its end with the band, never the whole row.
TEST(ScrollableDockIconsRowMaskTest, the_live_expansion_repaints_only_the_ends_it_moves) {
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::enableMagnification(), false);
    SettingsStore::write(SettingsKeys::enableBounceAnimation(), false);
    DockMagnificationState state;
    DockScrollEdgeStore edges;
    DockNode root;
    root.setFrame(QRectF(0, 0, 400, 140));
    std::vector<QRectF> repaints;
    root.setUpdateHook([&](const QRectF& area) { repaints.push_back(area); });
    ScrollableDockIconsRow::Inputs inputs;
    inputs.spacing = 12;
    auto& row = root.emplaceChild<ScrollableDockIconsRow>(desktop.platform(), inputs);
    FloatingOverflowMaskView::Fields fields;
    fields.iconSize = 48;
    row.setOverflowMask(std::make_unique<FloatingOverflowMaskView>(desktop.platform(), fields, &state, &edges));
    for (int i = 0; i < 4; ++i)
        row.content().addChild(std::make_unique<SquareCell>(i, DockPosition::bottom));
    row.place(QRectF(50, 60, 300, 48));
    const auto whole = [&] {
        QImage image(400, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        root.paintTree(painter);
        return image;
    };
    // The window's pixels, drawn again only where the row asked: they must show what a whole repaint draws.
    QImage window = whole();
    const auto repaintedDifference = [&] {
        QRegion asked;
        for (const QRectF& area : repaints)
            asked += DockNode::repaintRect(area);
        test::repaintInto(window, asked, [&](QPainter& painter) { root.paintTree(painter); });
        return test::largestDifference(window, whole());
    };

    // In root coordinates: `from` to `to` along x, the row's height across.
    const auto within = [&](double from, double to) {
        for (const QRectF& area : repaints)
            if (area.left() < from - 1 || area.right() > to + 1 || area.top() < 59 || area.bottom() > 109) return false;
        return !repaints.empty();
    };
    repaints.clear();
    state.setLeadingExpansion(20);
    EXPECT_TRUE(within(30, 50));
    EXPECT_LE(repaintedDifference(), 2);
    repaints.clear();
    state.setTrailingExpansion(6);
    EXPECT_TRUE(within(350, 356));
    EXPECT_LE(repaintedDifference(), 2);
    repaints.clear();
    state.setLeadingExpansion(12);
    EXPECT_TRUE(within(30, 38));
    EXPECT_LE(repaintedDifference(), 2);

    // Content beyond the trailing end: its fade eases in, each frame repainting that end only.
    repaints.clear();
    edges.setEdges({false, true, 0, 64, 0, 0});
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(within(356 - 9.6 - 6 * 9.6 / 300, 356 + 9.6));
    EXPECT_LE(repaintedDifference(), 2);
}

} // namespace
} // namespace quayline
