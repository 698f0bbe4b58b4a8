/*
 * Exercises a simulated tray item: installing and removing it, clicking it, and showing a menu in
 * which a test has picked an action beforehand. The item keeps counts and the texts of the last
 * menu, which the tests read back.
 */
#include "platform/sim/SimStatusItem.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>

using platform::sim::SimStatusItem;

namespace {

TEST(SimStatusItem, clicks_reach_only_an_installed_item_and_no_tray_means_no_item) {
    SimStatusItem item;
    QSignalSpy clicks(&item, &SimStatusItem::clicked);
    item.click();
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_TRUE(item.install());
    // Installing again succeeds but is not counted, and the same holds for the second remove
    // below.
    EXPECT_TRUE(item.install());
    item.click();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(item.installCount(), 1);

    item.remove();
    item.remove();
    EXPECT_EQ(item.removeCount(), 1);
    item.setAvailable(false);
    EXPECT_FALSE(item.install());
    EXPECT_FALSE(item.isInstalled());
}

TEST(SimStatusItem, a_shown_menu_is_recorded_and_the_chosen_action_runs_once) {
    SimStatusItem item;
    QMenu menu;
    int settings = 0, quits = 0;
    QObject::connect(menu.addAction(QStringLiteral("Settings...")), &QAction::triggered, [&] { ++settings; });
    menu.addSeparator();
    QAction* disabled = menu.addAction(QStringLiteral("Quit"));
    disabled->setEnabled(false);
    QObject::connect(disabled, &QAction::triggered, [&] { ++quits; });

    // The choice is made before the menu is shown, because showMenu runs the chosen action before
    // it returns.
    item.chooseOnNextMenu(QStringLiteral("Settings..."));
    item.showMenu(&menu);
    EXPECT_EQ(settings, 1);
    // The separator appears as an empty text, so positions match the menu's own.
    EXPECT_EQ(item.lastMenuActionTexts(),
              (QStringList{QStringLiteral("Settings..."), QString(), QStringLiteral("Quit")}));

    item.showMenu(&menu); // the choice was for one menu only
    item.chooseOnNextMenu(QStringLiteral("Quit"));
    item.showMenu(&menu); // a disabled action cannot be chosen
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(item.menusShown(), 3);
}

} // namespace
