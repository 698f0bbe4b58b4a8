/*
 * Tests the options pane of the quick actions widget: pinning, unpinning and reordering buttons,
 * and the hover, spacing and compact controls. Most tests write a button configuration first,
 * build the pane over it, act through its widgets or handlers and read the result back from the
 * settings. The settings hold a change at once, while the pane's own widgets catch up only after
 * settle().
 */
#include "settingswindow/pages/QuickActionsWidgetOptions.h"

#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonKeys.h"
#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The order and the pinned state are set independently, so a test can build an unpinned button
// that still carries an order.
ActionButtonItem quickButton(const QString& id, std::optional<std::int64_t> order, bool pinned,
                             ActionButtonAction action = ActionButtonAction::openSettings()) {
    ActionButtonItem item;
    item.id = id;
    item.action = std::move(action);
    item.sfSymbol = QStringLiteral("gearshape");
    item.isPriority = pinned;
    item.priorityOrder = order;
    return item;
}

ActionButtonConfiguration storedQuickActions() {
    return SettingsStore::read(SettingsKeys::actionButtonConfiguration());
}

QStringList pinnedIds() {
    QStringList ids;
    for (const ActionButtonItem& item : storedQuickActions().priorityButtons())
        ids << item.id;
    return ids;
}

// An unknown id and a button without an order both give nullopt.
std::optional<std::int64_t> orderOf(const QString& id) {
    for (const ActionButtonItem& item : storedQuickActions().buttons)
        if (item.id == id) return item.priorityOrder;
    return std::nullopt;
}

class QuickActionsOptionsTest : public testing::Test {
protected:
    // Replaces the whole configuration, so everything but the buttons returns to its default.
    void store(std::vector<ActionButtonItem> buttons) {
        ActionButtonConfiguration config;
        config.buttons = std::move(buttons);
        SettingsStore::write(SettingsKeys::actionButtonConfiguration(), config);
    }
    void settle() {
        QCoreApplication::processEvents();
        // processEvents() called outside a running event loop leaves objects passed to
        // deleteLater() alive. Sending their events here makes sure replaced rows are gone before
        // a test fetches the new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    test::TemporarySettingsStore m_store;
};

TEST_F(QuickActionsOptionsTest, a_fourth_pin_fills_the_widget_and_dims_the_rest) {
    // "s" still holds a stale order above the pinned ones.
    store({quickButton("p0", 0, true), quickButton("p1", 1, true), quickButton("p2", 2, true),
           quickButton("s", 7, false), quickButton("t", std::nullopt, false),
           quickButton("e", std::nullopt, false, ActionButtonAction::none())});
    QuickActionsWidgetOptions pane;
    EXPECT_EQ(pane.pinnedHeader()->text(), QStringLiteral("Pinned Actions (3/4)"));
    ASSERT_EQ(pane.pinButtons().size(), 2u); // the empty slot is in neither list
    for (QPushButton* pin : pane.pinButtons())
        EXPECT_TRUE(pin->isEnabled());

    pane.pinButtons()[1]->click(); // "t"
    settle();
    EXPECT_EQ(pinnedIds(), (QStringList{"p0", "p1", "p2", "t"}));
    // The new order is one above the highest of all buttons, pinned or not. The stale 7 of "s"
    // therefore gives 8, where counting only the pinned ones would give 3.
    EXPECT_EQ(orderOf(QStringLiteral("t")), 8);
    EXPECT_EQ(pane.pinnedHeader()->text(), QStringLiteral("Pinned Actions (4/4)"));
    // Only "s" is left to pin. Rows and buttons are fetched again because the pane has changed
    // since the click.
    ASSERT_EQ(pane.availableRows().size(), 1u);
    EXPECT_FALSE(pane.pinButtons()[0]->isEnabled());
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(pane.availableRows()[0]->graphicsEffect());
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.5);

    // Its button is disabled and would swallow a click, so the limit of four is tried on the
    // handler directly.
    pane.pinQuickAction(QStringLiteral("s")); // refused by the handler itself
    EXPECT_EQ(pinnedIds().size(), 4);
}

TEST_F(QuickActionsOptionsTest, unpinning_and_dragging_renumber_the_pinned_list) {
    store({quickButton("a", 0, true), quickButton("b", 1, true), quickButton("c", 2, true), quickButton("d", 3, true)});
    QuickActionsWidgetOptions pane;
    // Index 1 is "b". Index 9 lies beyond the four rows and is ignored.
    pane.unpinQuickActions({1, 9});
    EXPECT_EQ(pinnedIds(), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(orderOf("a"), 0);
    EXPECT_EQ(orderOf("c"), 1);
    EXPECT_EQ(orderOf("d"), 2);
    // Unpinning clears the order instead of leaving a stale one.
    EXPECT_FALSE(orderOf("b"));

    // Index 2 of a, c, d is "d". Moved to the front it gives d, a, c, numbered from 0 again.
    pane.movePinnedQuickActions({2}, 0);
    EXPECT_EQ(pinnedIds(), (QStringList{"d", "a", "c"}));
    EXPECT_EQ(orderOf("d"), 0);
    EXPECT_EQ(orderOf("a"), 1);
    EXPECT_EQ(orderOf("c"), 2);
    // The stored order was already right above. The list widget needs the events to follow it.
    settle();
    EXPECT_EQ(pane.pinnedList()->items(), (QStringList{"d", "a", "c"}));
}

TEST_F(QuickActionsOptionsTest, empty_lists_hover_and_spacing) {
    store({});
    QuickActionsWidgetOptions pane;
    // isVisible() is true only inside a shown window, so the visibility checks need this.
    pane.show();
    EXPECT_FALSE(pane.availableBlock()->isVisible());
    EXPECT_TRUE(pane.pinnedList()->items().isEmpty());

    // Two separate settings: hoverToActivate decides whether the toggle is visible,
    // controlPanelHoverToActivate is the value it shows. Hiding and showing the toggle must leave
    // that value at false.
    SettingsStore::write(SettingsKeys::controlPanelHoverToActivate(), false);
    SettingsStore::write(SettingsKeys::hoverToActivate(), false);
    settle();
    EXPECT_FALSE(pane.hoverToggle()->isVisible());
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::controlPanelHoverToActivate()));
    SettingsStore::write(SettingsKeys::hoverToActivate(), true);
    settle();
    EXPECT_TRUE(pane.hoverToggle()->isVisible());
    EXPECT_FALSE(pane.hoverToggle()->isChecked());

    // The slider keeps whole points: 3.4 is stored as 3, and the label reads the rounded value.
    pane.spacingSlider()->slideTo(3.4);
    EXPECT_DOUBLE_EQ(SettingsStore::read(SettingsKeys::actionButtonSpacing()), 3);
    EXPECT_EQ(pane.spacingSlider()->valueText(), QStringLiteral("3pt"));
    pane.compactToggle()->click();
    EXPECT_TRUE(storedQuickActions().slimLayout);
}

} // namespace
} // namespace quayline
