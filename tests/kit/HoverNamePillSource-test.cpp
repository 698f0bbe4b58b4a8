/*
 * Sends synthetic enter and leave events to two cells stacked in a panel and checks what the hover
 * source attached to a cell makes available through the panel's collector. The fixture counts the
 * collector's change signals, so the tests can check both what is published and how often
 * listeners are told.
 */
#include "kit/HoverNamePillSource.h"
#include "kit/TooltipAnchorCollector.h"

#include <QApplication>
#include <QEnterEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

void send(QWidget* widget, QEvent::Type type) {
    // Qt's widgets treat an Enter event as a QEnterEvent, so this type cannot be sent as a plain
    // QEvent.
    if (type == QEvent::Enter) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    }
}

class HoverNamePillSourceTest : public ::testing::Test {
protected:
    // The margins and spacing put the first cell at (10, 20) and the second at (10, 55).
    HoverNamePillSourceTest() {
        auto* column = new QVBoxLayout(&panel);
        column->setContentsMargins(10, 20, 10, 10);
        column->setSpacing(5);
        for (QWidget*& cell : cells) {
            cell = new QWidget;
            cell->setFixedSize(40, 30);
            column->addWidget(cell);
        }
        panel.show();
        QApplication::processEvents();
        // Connected last, so the count starts at zero once the panel is shown.
        QObject::connect(&collector, &TooltipAnchorCollector::tooltipChanged, [this] { ++changes; });
    }

    QWidget panel;
    QWidget* cells[2] = {};
    TooltipAnchorCollector collector{&panel};
    int changes = 0;
};

TEST_F(HoverNamePillSourceTest, publishes_the_name_and_bounds_while_hovered_and_nothing_after) {
    new HoverNamePillSource(cells[1], QStringLiteral("Wi-Fi"));
    send(cells[1], QEvent::Enter);
    ASSERT_TRUE(collector.tooltip());
    const TooltipData& data = *collector.tooltip();
    EXPECT_EQ(data.name, QStringLiteral("Wi-Fi"));
    EXPECT_EQ(data.anchorId, QStringLiteral("Wi-Fi"));
    EXPECT_EQ(data.anchor, QRectF(10, 20 + 30 + 5, 40, 30)); // in the panel's coordinates
    EXPECT_FALSE(data.isFocused);
    EXPECT_FALSE(data.isMagnified);
    EXPECT_FALSE(data.isSubdued);
    EXPECT_FALSE(data.mediaInfo);
    EXPECT_EQ(data.iconSize, 0);
    EXPECT_EQ(data.maxScale, 1);
    EXPECT_EQ(data.animationStyle, TooltipAnimationStyle::dockEdge);
    send(cells[1], QEvent::Leave);
    EXPECT_FALSE(collector.tooltip());
    // One change for the enter and one for the leave.
    EXPECT_EQ(changes, 2);
}

TEST_F(HoverNamePillSourceTest, repeated_hover_reports_notify_nobody) {
    auto* source = new HoverNamePillSource(cells[0], QStringLiteral("Mail"));
    int hoverChanges = 0;
    QObject::connect(&source->hoverState(), &DockIconHoverState::isHoveredChanged, [&] { ++hoverChanges; });
    // Three reports of the same hover make a single change, both in the source's own state and at
    // the collector.
    send(cells[0], QEvent::Enter);
    send(cells[0], QEvent::HoverEnter);
    send(cells[0], QEvent::Enter);
    EXPECT_EQ(hoverChanges, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(HoverNamePillSourceTest, views_of_one_name_share_the_anchor_id_and_the_first_hovered_wins) {
    auto* first = new HoverNamePillSource(cells[0], QStringLiteral("Trash"));
    auto* second = new HoverNamePillSource(cells[1], QStringLiteral("Trash"));
    // The lower cell is entered first, so the check below can tell tree order from hover order:
    // the winner has its top at 20, not at 55.
    send(cells[1], QEvent::Enter);
    send(cells[0], QEvent::Enter);
    EXPECT_EQ(first->tooltip()->anchorId, second->tooltip()->anchorId);
    ASSERT_TRUE(collector.tooltip());
    EXPECT_EQ(collector.tooltip()->anchor.top(), 20); // the first of the tree
}

} // namespace
} // namespace quayline
