#include "app/MenuHandler.h"

#include "core/SymbolCatalog.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPalette>

namespace {

TEST(MenuHandler, builds_a_new_status_menu_on_every_call) {
    platform::sim::SimDesktop desktop;
    quayline::MenuHandler handler(desktop.platform());
    const std::unique_ptr<QMenu> first = handler.makeStatusMenu();
    const std::unique_ptr<QMenu> second = handler.makeStatusMenu();
    EXPECT_NE(first.get(), second.get());

    const QList<QAction*> actions = first->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Settings..."));
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Check for Updates..."));
    EXPECT_TRUE(actions[1]->shortcut().isEmpty());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Restart"));
    // Its symbol is the catalogue's, in the menu's text colour.
    ASSERT_TRUE(quayline::SymbolCatalog::has(QStringLiteral("arrow.clockwise")));
    EXPECT_EQ(actions[3]->icon().pixmap(16, 16).toImage(),
              quayline::SymbolCatalog::icon(QStringLiteral("arrow.clockwise"), first->palette().color(QPalette::Text))
                  .pixmap(16, 16)
                  .toImage());
    EXPECT_EQ(actions[4]->text(), QStringLiteral("Quit Quayline Pro"));
    EXPECT_EQ(actions[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST(MenuHandler, the_item_commands_do_nothing_until_they_are_set) {
    platform::sim::SimDesktop desktop;
    quayline::MenuHandler handler(desktop.platform());
    handler.toggleMenuBarIconAction();
    handler.showMenuBarIconAction();
    int hides = 0;
    handler.setToggleMenuBarIcon([&] { ++hides; });
    handler.toggleMenuBarIconAction();
    EXPECT_EQ(hides, 1);
}

} // namespace
