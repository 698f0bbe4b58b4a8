/*
 * Checks the status menu that MenuHandler builds and the commands it forwards, on a simulated
 * desktop. Each menu takes its enabled states from the shared UpdaterState when it is made, so the
 * update test builds a fresh one after each change. That shared state is a plain pointer to a
 * local object, which the test sets and clears itself.
 */
#include "app/MenuHandler.h"

#include "core/SymbolCatalog.h"
#include "core/UpdaterState.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimUpdater.h"
#include "support/TemporarySettingsStore.h"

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
    // Both menus are still alive here, so different addresses prove different objects; had the
    // first been destroyed, its address could have been reused.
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
    // QIcon has no comparison of its own, so both icons are rendered at 16 by 16 and compared as
    // images.
    EXPECT_EQ(actions[3]->icon().pixmap(16, 16).toImage(),
              quayline::SymbolCatalog::icon(QStringLiteral("arrow.clockwise"), first->palette().color(QPalette::Text))
                  .pixmap(16, 16)
                  .toImage());
    EXPECT_EQ(actions[4]->text(), QStringLiteral("Quit Quayline Pro"));
    EXPECT_EQ(actions[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// "Check for Updates..." is offered as About's Check Now is: not without an update feed (the updater never
// started), nor while a check runs.
TEST(MenuHandler, check_for_updates_is_enabled_only_while_the_update_state_can_check) {
    platform::sim::SimDesktop desktop;
    quayline::test::TemporarySettingsStore store;
    quayline::MenuHandler handler(desktop.platform());
    // The menu is a temporary that owns its actions. It lives until the end of the expression,
    // long enough to ask the entry at index 1, "Check for Updates...", whether it is enabled.
    auto checkEntry = [&] { return handler.makeStatusMenu()->actions().at(1)->isEnabled(); };
    EXPECT_FALSE(checkEntry()) << "no update state at all";

    quayline::UpdaterState state(desktop.platform());
    quayline::UpdaterState::setShared(&state);
    EXPECT_FALSE(checkEntry()) << "no updater was started";

    auto& updater = static_cast<platform::sim::SimUpdater&>(desktop.platform().updater());
    // Clears the simulated start error so that the start on the next line succeeds.
    updater.setStartError(std::nullopt);
    ASSERT_TRUE(updater.start(nullptr));
    state.setUpdater(&updater);
    // The state is asked about the updater once the desktop has settled; the same holds after the
    // change further down.
    desktop.settle();
    ASSERT_TRUE(state.canCheckForUpdates());
    EXPECT_TRUE(checkEntry());
    updater.setCanCheckForUpdates(false);
    desktop.settle();
    EXPECT_FALSE(checkEntry());
    // The state is a local of this test, so the shared pointer is cleared before it goes out of
    // scope.
    quayline::UpdaterState::setShared(nullptr);
}

TEST(MenuHandler, the_item_commands_do_nothing_until_they_are_set) {
    platform::sim::SimDesktop desktop;
    quayline::MenuHandler handler(desktop.platform());
    // No command has been set yet, so both calls must return without invoking an empty function.
    handler.toggleMenuBarIconAction();
    handler.showMenuBarIconAction();
    int hides = 0;
    handler.setToggleMenuBarIcon([&] { ++hides; });
    handler.toggleMenuBarIconAction();
    EXPECT_EQ(hides, 1);
}

} // namespace
