#include "tunewell/SettingsItemList.h"

#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemRow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

struct Move {
    std::set<int> source;
    int destination;
    bool operator==(const Move&) const = default;
};

// A list of fixed-height rows that records what it reports.
class SettingsItemListTest : public ::testing::Test {
protected:
    SettingsItemListTest()
        : list(SettingsItemListSizing::fitToRows,
               [this](const std::set<int>& source, int destination) { moves.push_back({source, destination}); },
               [](const QString& identifier) -> QWidget* {
                   auto* row = new SettingsItemRow(identifier, std::nullopt, false,
                                                   SettingsItemIcon::symbol(QStringLiteral("power"), Qt::black));
                   row->setFixedHeight(30);
                   return row;
               }) {
        list.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        list.resize(300, 200);
        list.show();
    }

    // Presses on one row and lets go over another, as a drag does.
    void drag(int from, int to, int offsetInRow = 0) {
        QWidget* source = list.rowContent(from)->parentWidget();
        QWidget* target = list.rowContent(to)->parentWidget();
        const QPoint start = source->rect().center();
        const QPoint end = source->mapFromGlobal(target->mapToGlobal(target->rect().center() + QPoint(0, offsetInRow)));
        send(source, QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(source, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        send(source, QEvent::MouseMove, end, Qt::LeftButton);
        send(source, QEvent::MouseButtonRelease, end, Qt::NoButton);
    }
    static void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    std::vector<Move> moves;
    SettingsItemList list;
};

TEST_F(SettingsItemListTest, dragging_a_row_reports_its_offset_and_the_offset_it_goes_in_front_of) {
    drag(0, 2, 8); // below the middle of "c": after it
    drag(3, 0, -8); // above the middle of "a": first
    drag(1, 1);     // back onto itself
    EXPECT_EQ(moves, (std::vector<Move>{{{0}, 3}, {{3}, 0}}));
    // The list itself changes nothing until the owner passes the new order.
    EXPECT_EQ(list.items(), (QStringList{"a", "b", "c", "d"}));
}

TEST_F(SettingsItemListTest, removal_reports_the_offset_of_a_listed_item_only_with_a_delete_handler) {
    std::vector<std::set<int>> deletions;
    list.removeItem(QStringLiteral("b"));
    EXPECT_TRUE(deletions.empty());
    list.setDeleteHandler([&](const std::set<int>& offsets) { deletions.push_back(offsets); });
    list.removeItem(QStringLiteral("c"));
    list.removeItem(QStringLiteral("gone"));
    EXPECT_EQ(deletions, (std::vector<std::set<int>>{{2}}));
}

TEST_F(SettingsItemListTest, clicks_select_only_when_selection_is_offered) {
    std::vector<std::optional<QString>> selections;
    QObject::connect(&list, &SettingsItemList::selectionChanged,
                     [&](const std::optional<QString>& identifier) { selections.push_back(identifier); });
    QTest::mouseClick(list.rowContent(1)->parentWidget(), Qt::LeftButton);
    EXPECT_FALSE(list.selection().has_value());
    list.setSelectionEnabled(true);
    QTest::mouseClick(list.rowContent(1)->parentWidget(), Qt::LeftButton);
    EXPECT_EQ(list.selection(), QStringLiteral("b"));
    EXPECT_EQ(selections, (std::vector<std::optional<QString>>{QStringLiteral("b")}));
}

TEST(SettingsItemListHeightTest, fitting_rows_estimate_unmeasured_rows_from_the_measured_ones) {
    SettingsItemList list(SettingsItemListSizing::fitToRows, {}, {});
    list.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Rows without content report no height.
    EXPECT_DOUBLE_EQ(list.estimatedHeight(), 3 * 52 + 8);
    list.recordRowHeight(QStringLiteral("a"), 40);
    list.recordRowHeight(QStringLiteral("b"), 60);
    list.recordRowHeight(QStringLiteral("c"), 0.5);
    EXPECT_DOUBLE_EQ(list.estimatedHeight(), 40 + 60 + 50 + 8);
    // A measured item that leaves no longer counts.
    list.setItems({QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_DOUBLE_EQ(list.estimatedHeight(), 60 + 60 + 8);

    SettingsItemList filling(SettingsItemListSizing::fill, {}, {});
    filling.setItems({QStringLiteral("a")});
    filling.recordRowHeight(QStringLiteral("a"), 40);
    EXPECT_DOUBLE_EQ(filling.estimatedHeight(), 52 + 8);
}

TEST(SettingsItemListHeightTest, an_empty_fitting_list_shows_only_its_add_control) {
    SettingsItemList list(SettingsItemListSizing::fitToRows, {}, {});
    auto* add = new QWidget;
    add->setFixedHeight(24);
    list.setAddControl(add);
    list.show();
    EXPECT_TRUE(add->isVisible());
    EXPECT_LE(list.sizeHint().height(), 24 + 2);
    auto* empty = new QWidget;
    list.setEmptyState(empty);
    EXPECT_TRUE(empty->isVisible());
    list.setItems({QStringLiteral("a")});
    EXPECT_FALSE(empty->isVisible());
}

} // namespace
} // namespace tunewell
