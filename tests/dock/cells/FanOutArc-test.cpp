/*
 * Checks the fan of icons that opens from a dock tile, from pure geometry up to the animated
 * stack. The layout turns a slot count, a dock side and an icon size into a frame, a base point
 * and a place for each slot. The stack puts its buttons at those places, springs them out when
 * expand() is called, and shows a label pill for the hovered slot. The layout tests need no
 * desktop, while the stack tests run on simulated time and send pointer events straight to the
 * buttons.
 */
#include "dock/cells/FanOutArcLayout.h"
#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "dock/cells/FanOutLabelPill.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The icon size of 40 is behind most numbers below: half an icon is 20 points, and an icon with a
// gap of 8 is 48. Fields not set here keep their defaults.
FanOutArcLayout arc(int slots, DockPosition position = DockPosition::bottom, bool labels = true) {
    FanOutArcLayout layout;
    layout.dockPosition = position;
    layout.iconSize = 40;
    layout.slotCount = slots;
    layout.hasLabels = labels;
    return layout;
}

struct FrameCase {
    const char* name;
    int slots;
    DockPosition position;
    bool labels;
    // The expected size in points, compared to within 0.01 because the arc gives uneven numbers.
    QSizeF size;
};

class FanOutFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FanOutFrame, depends_only_on_slots_position_icon_size_and_labels) {
    const QSizeF size = arc(GetParam().slots, GetParam().position, GetParam().labels).frameSize();
    EXPECT_NEAR(size.width(), GetParam().size.width(), 0.01);
    EXPECT_NEAR(size.height(), GetParam().size.height(), 0.01);
}

// One labelled slot needs 428 x 62. Ten slots add the last slot's offset, on both sides across the
// fan and once along it: 428 + 2 x 54.84 = 537.68 and 62 + 446.65 = 508.65. Opposite dock sides
// give equal sizes. Without labels the width for one slot falls from 428 to 68.
INSTANTIATE_TEST_SUITE_P(
    Arc, FanOutFrame,
    ::testing::Values(FrameCase{"OneSlotOnABottomDock", 1, DockPosition::bottom, true, {428, 62}},
                      FrameCase{"TenSlotsOnABottomDock", 10, DockPosition::bottom, true, {537.68, 508.65}},
                      FrameCase{"TenSlotsOnATopDock", 10, DockPosition::top, true, {537.68, 508.65}},
                      FrameCase{"TenSlotsOnALeftDock", 10, DockPosition::left, true, {508.65, 249.68}},
                      FrameCase{"TenSlotsOnARightDock", 10, DockPosition::right, true, {508.65, 249.68}},
                      FrameCase{"NoLabelsNoAllowance", 1, DockPosition::bottom, false, {68, 62}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FanOutArcLayout, ten_slots_bend_from_the_base_point_outward) {
    const FanOutArcLayout layout = arc(10);
    const QPointF base = layout.basePoint(0);
    EXPECT_NEAR(base.x(), 537.68 / 2, 0.01);
    // The base point is the centre of the first icon: up from the bottom edge by the gap of 8 and
    // half an icon.
    EXPECT_NEAR(base.y(), 508.65 - 8 - 20, 0.01);
    // The arguments are the slot's index, the shift along the dock, the pixels per point and the
    // hovered index, where -1 stands for none.
    const auto first = layout.slot(0, 0, 1, -1);
    EXPECT_EQ(first.config.offset, QSizeF(0, 0));
    EXPECT_NEAR(first.config.rotation, -4.9, 1e-9);
    EXPECT_EQ(first.entryDelay, 0);
    const auto last = layout.slot(9, 0, 1000, -1);
    EXPECT_NEAR(last.config.offset.width(), 54.84, 0.01);
    // y grows downwards, so a fan that rises from a bottom dock has negative heights.
    EXPECT_NEAR(last.config.offset.height(), -446.65, 0.01);
    EXPECT_NEAR(last.config.rotation, 4.9, 1e-9);
    EXPECT_NEAR(last.config.scale, 0.94, 1e-9);
    EXPECT_NEAR(last.config.opacity, 0.9, 1e-9);
    EXPECT_NEAR(last.entryDelay, 0.08, 1e-9);
    // Inner slots cover outer ones; the hovered one covers all.
    EXPECT_GT(first.zIndexValue, last.zIndexValue);
    // The hovered slot gets the slot count plus one, here 10 + 1, which puts it above the others
    // whatever its index is.
    EXPECT_EQ(layout.slot(9, 0, 1, 9).zIndexValue, 11);
    // Collapsed: 8 points towards the dock edge.
    EXPECT_EQ(first.collapsedPosition - QPointF(std::round(base.x()), std::round(base.y())), QPointF(0, 8));
    EXPECT_EQ(first.labelAlignment, FanOutLabelAlignment::leading);
    EXPECT_EQ(first.labelOffset, QSizeF(48, 0));
}

TEST(FanOutArcLayout, one_slot_sits_on_the_base_point_unturned_at_full_size) {
    const auto only = arc(1).slot(0, 0, 2, -1);
    // A single slot has no span over which to spread turn, shrinking, fading or delay, so each
    // stays at its rest value.
    EXPECT_EQ(only.config, (FanOutItemConfiguration{{0, 0}, 0, 1, 1}));
    EXPECT_EQ(only.entryDelay, 0);
    // Half of the 428-point width, and 62 - 8 - 20 = 34 from the top.
    EXPECT_EQ(only.expandedPosition, QPointF(214, 34));
}

TEST(FanOutArcLayout, on_a_left_dock_slots_leave_to_the_right_with_pills_below) {
    const FanOutArcLayout layout = arc(10, DockPosition::left);
    const auto last = layout.slot(9, 0, 1, -1);
    EXPECT_NEAR(last.config.offset.width(), 446.65, 0.01);
    EXPECT_EQ(last.labelAlignment, FanOutLabelAlignment::top);
    EXPECT_EQ(last.labelOffset, QSizeF(0, 48));
    // The mirror of the bottom dock: the gap of 8 plus half an icon, measured from the left edge.
    EXPECT_EQ(layout.basePoint(0).x(), 28);
    const auto right = arc(10, DockPosition::right).slot(9, 0, 1, -1);
    EXPECT_LT(right.config.offset.width(), -446);
}

TEST(FanOutArcLayout, a_large_shift_moves_the_base_only_until_the_icon_touches_the_edge) {
    const FanOutArcLayout layout = arc(3);
    const double width = layout.frameSize().width();
    EXPECT_EQ(layout.basePoint(10).x(), width / 2 + 10);
    // The centre stops half an icon, 20 points, before the edge. On a left dock the same limit
    // holds for y, because the shift runs along the dock.
    EXPECT_EQ(layout.basePoint(10000).x(), width - 20);
    EXPECT_EQ(layout.basePoint(-10000).x(), 20);
    EXPECT_EQ(arc(3, DockPosition::left).basePoint(-10000).y(), 20);
}

TEST(FanOutArcLayout, positions_snap_to_the_pixel_grid_rounding_halves_away_from_zero) {
    // 10.25 x 2 = 20.5 rounds to 21, and 21 / 2 = 10.5. The negative value mirrors this, so a fan
    // looks the same in both directions.
    EXPECT_EQ(FanOutArcLayout::snapped(10.25, 2), 10.5);
    EXPECT_EQ(FanOutArcLayout::snapped(-10.25, 2), -10.5);
    // A scale of 0 gives the result of a scale of 1 instead of a division by zero.
    EXPECT_EQ(FanOutArcLayout::snapped(10.5, 0), 11);
    EXPECT_EQ(FanOutArcLayout::snapped(10.4, 1), 10);
}

TEST(FanOutLabelPill, shows_short_texts_whole_and_long_ones_by_their_ends) {
    const QString short34(34, QLatin1Char('a'));
    EXPECT_EQ(FanOutLabelPill::shownText(short34), short34);
    // 35 characters is the first length that is cut: the first 16 and the last 16 stay, and the
    // three in the middle give way to one ellipsis.
    const QString long35 = QStringLiteral("0123456789abcdefXYZ") + QStringLiteral("ghijklmnopqrstuv");
    ASSERT_EQ(long35.size(), 35);
    EXPECT_EQ(FanOutLabelPill::shownText(long35), QStringLiteral("0123456789abcdef…ghijklmnopqrstuv"));
}

class FanOutStackTest : public ::testing::Test {
protected:
    // Builds a stack whose slots are all FanOutIconButton objects. The stack passes in the hover
    // callback, which the button must call so that the stack learns which slot is under the
    // pointer.
    FanOutArcStack::Inputs inputs(int slots) {
        FanOutArcStack::Inputs in;
        for (int i = 0; i < slots; ++i)
            in.slotIDs.push_back(QStringLiteral("s%1").arg(i));
        in.label = [](int i) -> std::optional<QString> { return QStringLiteral("Slot %1").arg(i); };
        in.content = [this](int i, std::function<void(bool)> onHover) -> std::unique_ptr<DockNode> {
            FanOutIconButton::Inputs b;
            b.onHoverChanged = std::move(onHover);
            b.action = [this, i] { clicked.push_back(i); };
            // Only slot 0 can be dragged, which leaves slot 1 as the plain button for the click
            // test.
            if (i == 0) b.dragURL = QUrl::fromLocalFile(QStringLiteral("/tmp/a"));
            // Stands in for the system drag, which would otherwise take over the event loop. The
            // data is destroyed when the function returns, so its URLs are copied out.
            b.dragStarter = [this](std::unique_ptr<QMimeData> data) { dragged = data->urls(); };
            return std::make_unique<FanOutIconButton>(std::move(b), std::make_unique<DockNode>());
        };
        return in;
    }
    static FanOutIconButton& button(const FanOutArcStack& stack, int i) {
        // The cast is valid only because inputs() fills each slot with this button type.
        return static_cast<FanOutIconButton&>(*stack.placements()[std::size_t(i)]->content());
    }
    static void send(DockNode& node, DockPointerEvent::Kind kind, QPointF at = {20, 20}) {
        DockPointerEvent e;
        e.kind = kind;
        // One field names the button that changed, so a move has none. The next holds the buttons
        // still down, so a release has none.
        e.button = kind == DockPointerEvent::Kind::move ? Qt::NoButton : Qt::LeftButton;
        e.buttons = kind == DockPointerEvent::Kind::release ? Qt::NoButton : Qt::LeftButton;
        e.position = at;
        node.pointerEvent(e);
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    std::vector<int> clicked;
    QList<QUrl> dragged;
};

TEST_F(FanOutStackTest, springs_each_slot_out_after_its_delay_and_stays_open) {
    FanOutArcStack stack(desktop.platform(), inputs(10));
    EXPECT_EQ(stack.placements()[9]->opacity(), 0) << "collapsed until shown";
    EXPECT_EQ(stack.placements()[9]->drawnScale(), 0.5);
    stack.expand();
    EXPECT_TRUE(stack.isAnimating());
    desktop.advance(60ms);
    // After 60 ms the last slot, with its delay of 0.08 s, has not caught up with the first, which
    // has none.
    EXPECT_GT(stack.placements()[0]->progress(), stack.placements()[9]->progress()) << "the outer slots start later";
    desktop.advance(2s);
    EXPECT_FALSE(stack.isAnimating());
    const FanOutSlotPlacement& outer = *stack.placements()[9];
    // Compared exactly: the spring must end on 1 and not merely come near it.
    EXPECT_EQ(outer.progress(), 1);
    EXPECT_NEAR(outer.opacity(), 0.9, 1e-9);
    EXPECT_NEAR(outer.drawnRotation(), 4.9, 1e-9);
    EXPECT_EQ(outer.frame().center(), outer.geometry().expandedPosition);
}

TEST_F(FanOutStackTest, opens_at_once_when_animations_are_off) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    FanOutArcStack stack(desktop.platform(), inputs(3));
    stack.expand();
    EXPECT_FALSE(stack.isAnimating());
    EXPECT_EQ(stack.placements()[2]->progress(), 1);
}

TEST_F(FanOutStackTest, a_late_leave_of_one_slot_keeps_the_next_one_hovered_with_its_pill) {
    FanOutArcStack stack(desktop.platform(), inputs(3));
    stack.slotHoverChanged(QStringLiteral("s0"), true);
    stack.slotHoverChanged(QStringLiteral("s1"), true);
    // The pointer has already entered s1 when the leave of s0 arrives. A leave may clear the hover
    // only if it comes from the slot that holds it.
    stack.slotHoverChanged(QStringLiteral("s0"), false);
    EXPECT_EQ(stack.hoveredSlotID(), QStringLiteral("s1"));
    ASSERT_NE(stack.placements()[1]->pill(), nullptr);
    EXPECT_EQ(stack.placements()[1]->pill()->text(), "Slot 1");
    EXPECT_EQ(stack.placements()[0]->pill(), nullptr);
    EXPECT_FALSE(stack.placements()[1]->pill()->acceptsPointer()) << "the pill leaves the slots beneath their hover";
    // Three slots plus one, the layout's value for the hovered slot.
    EXPECT_EQ(stack.placements()[1]->zValue(), 4);
    stack.slotHoverChanged(QStringLiteral("s1"), false);
    EXPECT_FALSE(stack.hoveredSlotID());
}

TEST_F(FanOutStackTest, a_click_runs_the_action_and_a_drag_carries_the_url_instead) {
    FanOutArcStack stack(desktop.platform(), inputs(2));
    FanOutIconButton& plain = button(stack, 1);
    send(plain, DockPointerEvent::Kind::enter);
    EXPECT_EQ(plain.pressScale(), 1.06);
    send(plain, DockPointerEvent::Kind::press);
    EXPECT_EQ(plain.pressScale(), 0.92);
    send(plain, DockPointerEvent::Kind::release);
    EXPECT_EQ(clicked, std::vector<int>({1}));

    FanOutIconButton& draggable = button(stack, 0);
    send(draggable, DockPointerEvent::Kind::press);
    // Five points beyond the distance at which Qt takes a press and move for a drag.
    send(draggable, DockPointerEvent::Kind::move, QPointF(20 + QApplication::startDragDistance() + 5, 20));
    send(draggable, DockPointerEvent::Kind::release);
    QCoreApplication::sendPostedEvents(); // the drag starts once the move's handler returned
    EXPECT_EQ(dragged, QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/tmp/a"))}));
    EXPECT_EQ(clicked, std::vector<int>({1})) << "the drag is no click";
}

} // namespace
} // namespace quayline
