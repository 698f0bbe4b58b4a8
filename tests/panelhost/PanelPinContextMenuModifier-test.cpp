/*
 * Checks which pin entries a panel's menu offers and what choosing them does, on a simulated
 * desktop. The entries are tested first with recording callbacks in place of a manager, row by row
 * from a table. The fixture then joins modifiers to a pin manager whose pins are looked up by
 * panel id, so one modifier can see what another has pinned. Tests change a pin and build a fresh
 * menu to read the new state, while a counter tells how often the floating panel was asked to
 * hide.
 */
#include "panelhost/PanelPinContextMenuModifier.h"

#include "paneforge/OverlayManager.h"
#include "paneforge/ScreenLockObserver.h"
#include "panelhost/PanelPinMenuItems.h"
#include "panelhost/PinnedPanelChrome.h"
#include "panelhost/PinnedPanelManager.h"
#include "panelhost/PinnedPanelWindow.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace quayline {
namespace {

// The menu as plain strings, with "-" for a separator, so that one comparison covers entries,
// order and separators.
QStringList titles(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Gives the first entry with exactly this title, or null. The action belongs to the menu, so the
// menu has to outlive its use.
QAction* entry(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

// One row of the table: the pin a panel has now, and the menu that must follow from it.
struct MenuCase {
    const char* name;
    // Empty when the panel is not pinned.
    std::optional<PanelPinDestination> current;
    bool offersLockScreen;
    QStringList titles;
    // What the first and the second entry do: "unpin" or the destination pinned.
    QStringList effects;
};

class PanelPinMenuItemsTest : public ::testing::TestWithParam<MenuCase> {};

// Runs the entries without a manager: the callbacks only note what was asked for, so a row tests
// the choice of entries and their wiring alone.
TEST_P(PanelPinMenuItemsTest, offers_the_entries_of_the_current_pin) {
    const MenuCase& row = GetParam();
    QStringList effects;
    PanelPinActions actions;
    actions.current = row.current;
    actions.offersLockScreen = row.offersLockScreen;
    actions.pin = [&](PanelPinDestination destination) {
        effects.append(destination == PanelPinDestination::screen ? QStringLiteral("screen")
                                                                  : QStringLiteral("lockScreen"));
    };
    actions.unpin = [&] { effects.append(QStringLiteral("unpin")); };
    QMenu menu;
    PanelPinMenuItems{actions}.addTo(menu);
    EXPECT_EQ(titles(menu), row.titles);
    // Triggers the entries from top to bottom, so the effects come in menu order. In the
    // "on_screen" row, "Unpin from Screen" adds "unpin" and "Pin to Lock Screen" adds
    // "lockScreen". An entry wired to the wrong callback fails here even when its title is right.
    for (QAction* action : menu.actions()) {
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        action->trigger();
    }
    EXPECT_EQ(effects, row.effects);
}

// The name of a row becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, PanelPinMenuItemsTest,
    ::testing::Values(
        MenuCase{"not_pinned", std::nullopt, true, {"Pin on Screen", "Pin to Lock Screen"}, {"screen", "lockScreen"}},
        MenuCase{"on_screen",
                 PanelPinDestination::screen,
                 true,
                 {"Unpin from Screen", "Pin to Lock Screen"},
                 {"unpin", "lockScreen"}},
        MenuCase{"on_lock_screen",
                 PanelPinDestination::lockScreen,
                 true,
                 {"Unpin from Lock Screen", "Pin on Screen"},
                 {"unpin", "screen"}},
        MenuCase{"not_pinned_without_lock_screen", std::nullopt, false, {"Pin on Screen"}, {"screen"}},
        MenuCase{
            "on_screen_without_lock_screen", PanelPinDestination::screen, false, {"Unpin from Screen"}, {"unpin"}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// The members are destroyed in reverse order, so the modifiers go before the manager they point
// to, and the manager before the desktop. Keep that order when adding one.
class PanelPinContextMenuModifierTest : public ::testing::Test {
protected:
    PanelPinContextMenuModifierTest() {
        platform::DisplayInfo screen;
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1000, 800};
        screen.visibleFrame = {0, 0, 1000, 780};
        screen.isMain = true;
        desktop.addDisplay(screen);
    }

    // The content is made by a function, so a new widget comes out each time it is asked for. Its
    // fixed size of 200 by 120 is the size expected of the pinned window.
    PinnablePanel panel(const QString& id) {
        return {id, [] {
                    auto* content = new QWidget;
                    content->setFixedSize(200, 120);
                    return content;
                }};
    }

    // The panel's content as the floating panel shows it, with a view inside that builds its own menu.
    PanelPinContextMenuModifier* shown(std::optional<PinnablePanel> pinnable) {
        inner = new QWidget;
        modifiers.push_back(std::make_unique<PanelPinContextMenuModifier>(std::move(pinnable), &pins, inner));
        return modifiers.back().get();
    }

    // Builds a new menu on every call and so shows the pins as they are now; a menu filled earlier
    // keeps its old entries.
    QStringList menuOf(const PanelPinContextMenuModifier& modifier) {
        QMenu menu;
        modifier.fillContextMenu(menu);
        return titles(menu);
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // The overlays are not passed to the pin manager, yet a lock screen pin shows in isEnabled().
    // This gives the tests a second view of it besides the manager's answer.
    paneforge::ScreenLockObserver lockObserver{desktop.platform().sessionMonitor()};
    paneforge::OverlayManager overlays{desktop.platform(), lockObserver};
    int panelHides = 0;
    // Stands in for the floating panel: a fixed rectangle it occupies, an empty second answer, and
    // a hide request that is only counted.
    PinnedPanelManager pins{
        desktop.platform(),
        {[] { return QRectF(300, 200, 400, 300); }, [] { return std::nullopt; }, [this] { ++panelHides; }}};
    // Keeps earlier modifiers alive when shown() is called again, so their menus can still be
    // read. The member inner follows the latest call only.
    std::vector<std::unique_ptr<PanelPinContextMenuModifier>> modifiers;
    QWidget* inner = nullptr;
};

TEST_F(PanelPinContextMenuModifierTest, content_shown_without_a_pinnable_panel_has_no_pin_entries) {
    PanelPinContextMenuModifier* modifier = shown(std::nullopt);
    EXPECT_TRUE(menuOf(*modifier).isEmpty());
    EXPECT_FALSE(panelPinActions(inner));
    QMenu own;
    own.addAction(QStringLiteral("Open"));
    // Without a pinnable panel the menu gets no separator either and stays as it was.
    PanelPinMenuSection::addTo(own, inner);
    EXPECT_EQ(titles(own), QStringList{QStringLiteral("Open")});

    // A widget outside any modifier gives an empty answer as well.
    QWidget bare;
    EXPECT_FALSE(panelPinActions(&bare));
}

TEST_F(PanelPinContextMenuModifierTest, a_menu_of_the_content_ends_with_the_pin_entries) {
    // The result is not needed: the fixture keeps the modifier, and the pin entries are found from
    // the inner widget.
    shown(panel(QStringLiteral("agenda")));
    QMenu own;
    own.addAction(QStringLiteral("Open"));
    PanelPinMenuSection::addTo(own, inner);
    EXPECT_EQ(titles(own), (QStringList{QStringLiteral("Open"), QStringLiteral("-"), QStringLiteral("Pin on Screen"),
                                        QStringLiteral("Pin to Lock Screen")}));
}

TEST_F(PanelPinContextMenuModifierTest,
       unpinning_from_the_floating_panel_removes_the_window_and_leaves_the_panel_open) {
    PanelPinContextMenuModifier* modifier = shown(panel(QStringLiteral("agenda")));
    PanelPinContextMenuModifier::pinFromPanel(pins, *modifier->panel(), PanelPinDestination::screen);
    ASSERT_TRUE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_EQ(panelHides, 1);

    // Opened again in the floating panel.
    PanelPinContextMenuModifier* again = shown(panel(QStringLiteral("agenda")));
    // This modifier never pinned anything itself; it finds the pin through the shared id "agenda".
    EXPECT_EQ(menuOf(*again), (QStringList{QStringLiteral("Unpin from Screen"), QStringLiteral("Pin to Lock Screen")}));
    QMenu menu;
    again->fillContextMenu(menu);
    entry(menu, QStringLiteral("Unpin from Screen"))->trigger();
    EXPECT_FALSE(pins.screenWindow(QStringLiteral("agenda")));
    EXPECT_FALSE(pins.destination(QStringLiteral("agenda")));
    // Still 1 from the pinning: the unpin must not ask the panel to hide.
    EXPECT_EQ(panelHides, 1);
    EXPECT_EQ(menuOf(*again), (QStringList{QStringLiteral("Pin on Screen"), QStringLiteral("Pin to Lock Screen")}));
}

// Takes one panel from no pin to the lock screen and then to the screen, with a newly filled menu
// for each step.
TEST_F(PanelPinContextMenuModifierTest, pinning_on_screen_what_is_on_the_lock_screen_moves_it_and_hides_the_panel) {
    PanelPinContextMenuModifier* modifier = shown(panel(QStringLiteral("agenda")));
    QMenu first;
    modifier->fillContextMenu(first);
    entry(first, QStringLiteral("Pin to Lock Screen"))->trigger();
    EXPECT_EQ(pins.lockScreenPinID(), QStringLiteral("agenda"));
    EXPECT_TRUE(overlays.isEnabled());

    QMenu second;
    modifier->fillContextMenu(second);
    EXPECT_EQ(titles(second), (QStringList{QStringLiteral("Unpin from Lock Screen"), QStringLiteral("Pin on Screen")}));
    entry(second, QStringLiteral("Pin on Screen"))->trigger();
    EXPECT_FALSE(overlays.isEnabled());
    EXPECT_FALSE(pins.lockScreenPinID());
    EXPECT_EQ(pins.destination(QStringLiteral("agenda")), PanelPinDestination::screen);
    ASSERT_TRUE(pins.screenWindow(QStringLiteral("agenda")));
    // The rectangle (300, 200, 400, 300) has its middle at x = 500, so a width of 200 starts at
    // 400. Its far edge is y = 500, and a height of 120 ending there starts at 380.
    EXPECT_EQ(pins.screenWindow(QStringLiteral("agenda"))->frame(), QRectF(400, 380, 200, 120));
    // One hide for each of the two pinnings.
    EXPECT_EQ(panelHides, 2);
}

TEST_F(PanelPinContextMenuModifierTest, the_first_lock_screen_panel_offers_both_pins_again_once_replaced) {
    PanelPinContextMenuModifier* agenda = shown(panel(QStringLiteral("agenda")));
    PanelPinContextMenuModifier::pinFromPanel(pins, *agenda->panel(), PanelPinDestination::lockScreen);
    PanelPinContextMenuModifier* clipboard = shown(panel(QStringLiteral("clipboard")));
    PanelPinContextMenuModifier::pinFromPanel(pins, *clipboard->panel(), PanelPinDestination::lockScreen);
    // The lock screen holds one pin. Pinning "clipboard" drops "agenda" without moving it to the
    // screen, so the older modifier offers both destinations again.
    EXPECT_EQ(menuOf(*agenda), (QStringList{QStringLiteral("Pin on Screen"), QStringLiteral("Pin to Lock Screen")}));
    EXPECT_EQ(menuOf(*clipboard),
              (QStringList{QStringLiteral("Unpin from Lock Screen"), QStringLiteral("Pin on Screen")}));
}

TEST_F(PanelPinContextMenuModifierTest, a_pinned_panel_offers_its_own_pin_entries_inside_and_in_its_menu) {
    PanelPinContextMenuModifier::pinFromPanel(pins, panel(QStringLiteral("agenda")), PanelPinDestination::screen);
    auto* chrome = qobject_cast<PinnedPanelChrome*>(pins.screenWindow(QStringLiteral("agenda"))->contentView());
    ASSERT_TRUE(chrome);
    QMenu own;
    PanelPinMenuSection::addTo(own, chrome->content());
    // The separator is there although the menu was empty before.
    EXPECT_EQ(titles(own), (QStringList{QStringLiteral("-"), QStringLiteral("Unpin from Screen"),
                                        QStringLiteral("Pin to Lock Screen")}));
    QMenu menu;
    chrome->fillContextMenu(menu);
    // This moves the pin and removes the screen window the chrome was taken from, so the chrome is
    // not used after it.
    entry(menu, QStringLiteral("Pin to Lock Screen"))->trigger();
    EXPECT_EQ(pins.destination(QStringLiteral("agenda")), PanelPinDestination::lockScreen);
    EXPECT_FALSE(pins.screenWindow(QStringLiteral("agenda")));
    // The one hide comes from the pinning at the start of the test.
    EXPECT_EQ(panelHides, 1) << "moving a pin leaves the floating panel alone";

    // Builds a lock screen chrome by hand, with an id and destination that match what the manager
    // holds at this point.
    PinnedPanelChrome::Inputs inputs;
    inputs.pinID = QStringLiteral("agenda");
    inputs.destination = PanelPinDestination::lockScreen;
    inputs.manager = &pins;
    PinnedPanelChrome lockScreen(desktop.platform(), inputs, new QWidget);
    QMenu lockMenu;
    lockScreen.fillContextMenu(lockMenu);
    EXPECT_EQ(titles(lockMenu),
              (QStringList{QStringLiteral("Unpin from Lock Screen"), QStringLiteral("Pin on Screen")}));
    // A chrome on the lock screen has no grip.
    EXPECT_FALSE(lockScreen.grip());
}

} // namespace
} // namespace quayline
