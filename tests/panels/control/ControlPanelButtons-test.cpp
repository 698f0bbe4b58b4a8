/*
 * Checks the grid that lays out a control panel's buttons, and the icon button itself. The grid is
 * tested first through its static arithmetic, where the column count feeds the cell width and the
 * rows, and then as a real widget filled by a factory function. The buttons are built from
 * different inputs, driven through setHovered() or the settings store, and read back as symbol,
 * card and pin toggle. Which inputs are present, such as an action, a count or a pin callback,
 * decides how a button reacts.
 */
#include "panels/control/ActionIconButton.h"
#include "panels/control/ControlPanelButtonGrid.h"

#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QRegion>

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct GridCase {
    double width;
    int items;
    int columns;
    double cellWidth;
    int rows;
};

class ButtonGridGeometry : public ::testing::TestWithParam<GridCase> {};

TEST_P(ButtonGridGeometry, cells_share_the_width_equally) {
    const GridCase c = GetParam();
    const int columns = ControlPanelButtonGrid::columnCount(c.width, c.items);
    EXPECT_EQ(columns, c.columns);
    EXPECT_NEAR(ControlPanelButtonGrid::cellWidth(c.width, columns), c.cellWidth, 0.01);
    EXPECT_EQ(int(ControlPanelButtonGrid::rows(c.items, columns).size()), c.rows);
}

// With a gap of 8 and a least cell width of 36, seven cells take 7 * 36 + 6 * 8 = 300, so eight
// items wrap to two rows. At 264 six fit and share the rest: (264 - 5 * 8) / 6 = 37.33. Three
// items use three columns, (300 - 16) / 3 = 94.67. A width of 20 still gives one column of 36, and
// no items give one column and no rows.
INSTANTIATE_TEST_SUITE_P(Widths, ButtonGridGeometry,
                         ::testing::Values(GridCase{300, 8, 7, 36, 2}, GridCase{300, 3, 3, 94.67, 1},
                                           GridCase{20, 5, 1, 36, 5}, GridCase{300, 0, 1, 300, 0},
                                           GridCase{264, 12, 6, 37.33, 2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class ControlPanelButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }
    test::TemporarySettingsStore store;
};

TEST_F(ControlPanelButtonsTest, the_grid_places_equal_cells_and_leaves_a_short_last_row_left_aligned) {
    const std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    ControlPanelButtonGrid grid(items, 300, std::function<QWidget*(const int&)>([](const int&) {
                                    auto* cell = new QWidget;
                                    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                                    return cell;
                                }));
    ASSERT_EQ(grid.cells().size(), 8u);
    EXPECT_EQ(grid.cells()[0]->geometry(), QRect(0, 0, 36, 36));
    EXPECT_EQ(grid.cells()[6]->geometry(), QRect(264, 0, 36, 36));
    // One row down is 36 + 8 = 44, and two rows end at 44 + 36 = 80. The eighth cell keeps the
    // width of the full row instead of stretching.
    EXPECT_EQ(grid.cells()[7]->geometry(), QRect(0, 44, 36, 36));
    EXPECT_EQ(grid.size(), QSize(300, 80));

    // Calling an empty std::function throws, so with no items the grid must not call its factory.
    ControlPanelButtonGrid empty(std::vector<int>{}, 300, std::function<QWidget*(const int&)>());
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
}

TEST_F(ControlPanelButtonsTest, corner_radius_and_content_scale_follow_the_size) {
    EXPECT_DOUBLE_EQ(ActionIconButton::cornerRadius(10, 40), 10);
    // Without an explicit radius it is 0.18 of the size, 40 * 0.18 = 7.2, but not under 4: 20 *
    // 0.18 = 3.6 becomes 4. With no size either, it is 12.
    EXPECT_DOUBLE_EQ(ActionIconButton::cornerRadius(std::nullopt, 40), 7.2);
    EXPECT_DOUBLE_EQ(ActionIconButton::cornerRadius(std::nullopt, 20), 4);
    EXPECT_DOUBLE_EQ(ActionIconButton::cornerRadius(std::nullopt, std::nullopt), 12);
    EXPECT_DOUBLE_EQ(ActionIconButton::contentScale(14), 14.0 / 18);
    EXPECT_DOUBLE_EQ(ActionIconButton::contentScale(18), 1);
    EXPECT_DOUBLE_EQ(ActionIconButton::contentScale(std::nullopt), 1);
}

TEST_F(ControlPanelButtonsTest, a_count_replaces_the_symbol_while_hovered) {
    ActionIconButton counting({.icon = QString(), .size = 36, .infoCount = 3, .action = [] {}});
    EXPECT_EQ(counting.symbolName(), "questionmark");
    EXPECT_EQ(counting.symbolOpacity(), 1);
    counting.setHovered(true);
    EXPECT_TRUE(counting.showsCount());
    EXPECT_EQ(counting.symbolOpacity(), 0);
    counting.setHovered(false);
    EXPECT_EQ(counting.symbolOpacity(), 1);

    ActionIconButton plain({.icon = QStringLiteral("gear"), .size = 36, .action = [] {}});
    plain.setHovered(true);
    EXPECT_FALSE(plain.showsCount());
    EXPECT_EQ(plain.symbolOpacity(), 1);
}

TEST_F(ControlPanelButtonsTest, hover_focuses_the_card_only_for_buttons_that_do_something) {
    ActionIconButton passive({.icon = QStringLiteral("gear"), .size = 36});
    passive.setHovered(true);
    EXPECT_FALSE(passive.cardIsFocused());
    ActionIconButton counting({.icon = QStringLiteral("gear"), .size = 36, .infoCount = 1});
    // A count alone is enough for the card to take the focus; no action is set here.
    counting.setHovered(true);
    EXPECT_TRUE(counting.cardIsFocused());
    EXPECT_EQ(counting.cardFocus(), 1); // at once at this animation speed
    EXPECT_EQ(passive.cardFocus(), 0);

    // Without backgrounds the symbol turns to the accent on hover, and only for a button with an action.
    SettingsStore::write(SettingsKeys::showActionButtonBackgrounds(), false);
    const QColor tint(1, 2, 3);
    ActionIconButton acting({.icon = QStringLiteral("gear"), .size = 36, .action = [] {}, .tint = tint});
    ActionIconButton still({.icon = QStringLiteral("gear"), .size = 36, .tint = tint});
    EXPECT_FALSE(acting.showBackgrounds());
    acting.setHovered(true);
    still.setHovered(true);
    EXPECT_NE(acting.iconColor(), tint);
    EXPECT_EQ(still.iconColor(), tint);
    // The setting is followed while the button lives.
    SettingsStore::write(SettingsKeys::showActionButtonBackgrounds(), true);
    // The button learns of the changed setting through the event loop, so events must run before
    // the check. It is still hovered, yet goes back to its tint, since the accent applies only
    // without backgrounds.
    QApplication::processEvents();
    EXPECT_TRUE(acting.showBackgrounds());
    EXPECT_EQ(acting.iconColor(), tint);
}

TEST_F(ControlPanelButtonsTest, the_pin_toggle_shows_only_with_its_action) {
    int toggles = 0;
    ActionIconButton pinnable({.icon = QStringLiteral("gear"), .size = 36, .onTogglePin = [&] { ++toggles; }});
    ASSERT_NE(pinnable.pinToggle(), nullptr);
    EXPECT_EQ(pinnable.pinToggle()->toolTip(), "Pin to dock");
    // pinToggle() hands out a plain widget and static_cast checks nothing, so this line relies on
    // the toggle being a QAbstractButton.
    static_cast<QAbstractButton*>(pinnable.pinToggle())->click();
    EXPECT_EQ(toggles, 1);
    ActionIconButton pinned({.icon = QStringLiteral("gear"), .isPinned = true, .onTogglePin = [] {}});
    EXPECT_EQ(pinned.pinToggle()->toolTip(), "Unpin from dock");
    EXPECT_EQ(ActionIconButton({.icon = QStringLiteral("gear")}).pinToggle(), nullptr);
}

TEST_F(ControlPanelButtonsTest, the_pin_toggle_is_drawn_whole_past_the_buttons_corner_and_follows_the_button) {
    QWidget host;
    host.resize(120, 120);
    auto* button = new ActionIconButton({.icon = QStringLiteral("gear"), .size = 36, .onTogglePin = [] {}});
    button->setParent(&host);
    button->move(20, 20);
    host.show();
    // QPointer turns null when its widget is destroyed, which the last check reads; a raw pointer
    // would dangle there.
    QPointer<QWidget> pin = button->pinToggle();
    ASSERT_TRUE(pin);
    ASSERT_TRUE(pin->isVisible());
    // Three points in from the bottom-trailing corner, then three right and three down.
    const QRect expected(QPoint(20 + 36 - pin->width() + 3, 20 + 36 - pin->height() + 3), pin->size());
    EXPECT_EQ(pin->geometry().translated(pin->parentWidget()->mapTo(&host, QPoint())), expected);
    EXPECT_FALSE(button->geometry().contains(expected)) << "it reaches past the button";
    EXPECT_EQ(pin->visibleRegion(), QRegion(pin->rect())) << "nothing of it is clipped";

    // No events are processed from here to the end, so the toggle has to follow the button within
    // each call. Its own geometry is compared with host coordinates, which needs a parent whose
    // origin is the host's.
    button->move(50, 40);
    EXPECT_EQ(pin->geometry().topLeft(), QPoint(50 + 36 - pin->width() + 3, 40 + 36 - pin->height() + 3));
    button->hide();
    EXPECT_FALSE(pin->isVisible());
    button->show();
    EXPECT_TRUE(pin->isVisible());
    delete button;
    EXPECT_FALSE(pin) << "it goes with its button";
}

} // namespace
} // namespace quayline
