/*
 * Checks which recorded shortcut a key press resolves to, and which key chords are taken from the
 * system, given the stored settings and the state of the dock. Each test fills a temporary
 * settings store and the shortcut registry, builds a simulated desktop, and then a router and a
 * navigation controller on top of it. DockNavShortcutDispatch::matchingAction turns a key event
 * into an optional action, whose shortcut name is compared and which one test also performs.
 * interceptedChords is asked alongside it, because a chord should be grabbed under the same
 * conditions under which it is matched.
 */
#include "dock/bar/DockNavShortcutDispatch.h"

#include "dock/bar/DockNavController.h"
#include "dock/bar/KeyboardInputRouter.h"

#include "dock/bar/InitializerShortcutDefinition.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimWindowStash.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Mod = platform::KeyTapModifier;

// Bits that tell the left key from the right one. They are combined with the general Mod flag, as
// in Mod::option | leftOption; the cases that accept both sides leave them out, so matching must
// work without them there.
constexpr quint64 leftOption = 0x20, rightOption = 0x40, leftCommand = 0x8;

struct MatchCase {
    const char* name;
    quint32 keyCode;
    quint64 flags;
    ModifierKeySide side;
    KeyboardInitializerModifier initializer;
    QString expected; // registry name of the matching shortcut; empty for none
};

class ShortcutMatchTest : public ::testing::TestWithParam<MatchCase> {
protected:
    // The initializer modifier has to be written before applyInitializerModifierToAll, which puts
    // the initializer shortcuts on the stored modifier. Router and controller already exist by
    // now, being members, so matching has to see registry changes made after they were built.
    void SetUp() override {
        SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), GetParam().initializer);
        InitializerShortcuts::applyInitializerModifierToAll();
        InitializerShortcuts::ensureControlPanelDrawerShortcut();
        // Command-Shift-K hides the active app's windows.
        KeyboardShortcutRegistry::setShortcut(InitializerShortcuts::hideActiveWindowName(),
                                              KeyboardShortcut{40, Mod::command | Mod::shift});
        KeyboardShortcutRegistry::setModifierSide(GetParam().side);
        // A bar with a control panel drawer, so that its shortcut is in force.
        navigation.registerScreenNavData(QStringLiteral("A"), QUuid::createUuid(), {.openControlPanelDrawer = [] {}});
    }
    // The side is set through a static call and would otherwise reach the tests that run after a
    // left-only or right-only case.
    void TearDown() override { KeyboardShortcutRegistry::setModifierSide(ModifierKeySide::both); }

    // Declaration order matters here: the temporary store is in place before anything that may
    // read settings, and the desktop and router exist before the objects that take them by
    // reference. Destruction runs the other way round.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    KeyboardInputRouter router{desktop.platform()};
    DockNavController navigation{desktop.platform(), router};
};

TEST_P(ShortcutMatchTest, FindsTheAction) {
    const MatchCase& match = GetParam();
    const platform::KeyTapEvent event{platform::KeyTapEventType::keyDown, match.keyCode, match.flags, false};
    const auto action = DockNavShortcutDispatch::matchingAction(event, navigation);
    // No action becomes a null QString, which compares equal to the empty name that stands for
    // "none" in the table.
    EXPECT_EQ(action ? action->shortcut.name : QString(), match.expected);
}

using KIM = KeyboardInitializerModifier;
using Side = ModifierKeySide;

// Extra Shift is tolerated for the navigator on W but not for the cycle on P, so the tolerance
// belongs to the shortcut and is no general rule. With Control as the initializer, W is registered
// as 13 with Control and Option-W finds nothing. The side setting limits the initializer
// shortcuts: Option with the left bit fails under rightOnly, yet Command-Shift-K with the left
// Command bit still matches there. That recorded shortcut also wants its exact modifiers: dropping
// Shift or adding Option gives no match.
INSTANTIATE_TEST_SUITE_P(
    Dock, ShortcutMatchTest,
    ::testing::Values(
        MatchCase{"OptionW", 13, Mod::option, Side::both, KIM::option, QStringLiteral("previewNavigator")},
        MatchCase{"ShiftOptionWStillTheNavigator", 13, Mod::option | Mod::shift, Side::both, KIM::option,
                  QStringLiteral("previewNavigator")},
        MatchCase{"ControlOptionWNoMatch", 13, Mod::option | Mod::control, Side::both, KIM::option, QString()},
        MatchCase{"ShiftOptionPNoMatch", 35, Mod::option | Mod::shift, Side::both, KIM::option, QString()},
        MatchCase{"OptionP", 35, Mod::option, Side::both, KIM::option, QStringLiteral("cycleDockSet")},
        MatchCase{"OptionH", 4, Mod::option, Side::both, KIM::option, QStringLiteral("toggleDockHidden")},
        MatchCase{"OptionC", 8, Mod::option, Side::both, KIM::option, QStringLiteral("openControlPanelDrawer")},
        MatchCase{"BareWNoMatch", 13, 0, Side::both, KIM::option, QString()},
        MatchCase{"ControlWWithControlInitializer", 13, Mod::control, Side::both, KIM::control,
                  QStringLiteral("previewNavigator")},
        MatchCase{"OptionWAfterTheModifierMoved", 13, Mod::option, Side::both, KIM::control, QString()},
        MatchCase{"RightOnlyRejectsLeftOption", 13, Mod::option | leftOption, Side::rightOnly, KIM::option, QString()},
        MatchCase{"RightOnlyTakesRightOption", 13, Mod::option | rightOption, Side::rightOnly, KIM::option,
                  QStringLiteral("previewNavigator")},
        MatchCase{"LeftOnlyTakesLeftOption", 4, Mod::option | leftOption, Side::leftOnly, KIM::option,
                  QStringLiteral("toggleDockHidden")},
        MatchCase{"StandardCommandShortcut", 40, Mod::command | Mod::shift | leftCommand, Side::rightOnly, KIM::option,
                  QStringLiteral("hideActiveWindow")},
        MatchCase{"StandardNeedsShiftAsRecorded", 40, Mod::command, Side::both, KIM::option, QString()},
        MatchCase{"StandardRejectsExtraOption", 40, Mod::command | Mod::shift | Mod::option, Side::both, KIM::option,
                  QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// Direct profile shortcuts of the enabled profiles chosen in the settings come before the table.
TEST(DirectProfileShortcuts, OnlyChosenEnabledProfilesMatchAndWinOverTheTable) {
    test::TemporarySettingsStore store;
    CustomIconManager::reset();
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}});
    DockProfileManager manager(desktop.platform());
    // The shared manager is a local of this test, so the pointer has to be cleared before the test
    // ends, or later code would reach a destroyed object.
    DockProfileManager::setShared(&manager);
    const QString work = manager.createProfile(QStringLiteral("Work"), DockConfiguration{}).id;
    const QString play = manager.createProfile(QStringLiteral("Play"), DockConfiguration{}).id;
    // Puts cycleDockSet on Option-P, which creates the clash with Work's shortcut that this test
    // is about.
    InitializerShortcuts::applyInitializerModifierToAll();
    // Work on Option-P, the profile cycle's own key; Play on Control-2 but not chosen.
    KeyboardShortcutRegistry::setShortcut(InitializerShortcuts::directDockProfileName(work),
                                          KeyboardShortcut{35, Mod::option});
    KeyboardShortcutRegistry::setShortcut(InitializerShortcuts::directDockProfileName(play),
                                          KeyboardShortcut{19, Mod::control});
    SettingsStore::write(SettingsKeys::directProfileShortcutProfileIds(), {work});
    KeyboardInputRouter router(desktop.platform());
    DockNavController navigation(desktop.platform(), router);
    // Reads the navigation state anew on each call, so the same key can be tried before and after
    // a profile is switched off.
    const auto nameFor = [&navigation](quint32 keyCode, quint64 flags) {
        const auto action = DockNavShortcutDispatch::matchingAction(
            platform::KeyTapEvent{platform::KeyTapEventType::keyDown, keyCode, flags, false}, navigation);
        return action ? action->shortcut.name : QString();
    };
    EXPECT_EQ(nameFor(35, Mod::option), InitializerShortcuts::directDockProfileName(work));
    // Play is enabled and has a recorded key, but its id is missing from the chosen list, and that
    // alone keeps it from matching.
    EXPECT_EQ(nameFor(19, Mod::control), QString());
    // Work stays chosen and keeps its recorded key; being disabled is enough to drop it, and
    // Option-P falls through to the table's cycleDockSet.
    manager.toggleProfileEnabled(work);
    EXPECT_EQ(nameFor(35, Mod::option), QStringLiteral("cycleDockSet"));
    DockProfileManager::setShared(nullptr);
    CustomIconManager::reset();
}

// A shortcut that nothing can carry out is left to the other applications: not taken, not grabbed.
TEST(ControlPanelDrawerShortcut, IsTakenAndGrabbedOnlyWhileABarHasADrawer) {
    test::TemporarySettingsStore store;
    InitializerShortcuts::applyInitializerModifierToAll();
    InitializerShortcuts::ensureControlPanelDrawerShortcut();
    platform::sim::SimDesktop desktop;
    KeyboardInputRouter router(desktop.platform());
    DockNavController navigation(desktop.platform(), router);
    const platform::KeyTapEvent optionC{platform::KeyTapEventType::keyDown, 8, Mod::option, false};
    const platform::KeyChord chord{8, Mod::option};
    const auto plainBar = QUuid::createUuid();
    // This bar sets an item count and no drawer callback. A registered bar is therefore not
    // enough: the callback is what brings the shortcut into force.
    navigation.registerScreenNavData(QStringLiteral("A"), plainBar, {.itemCount = 2});
    EXPECT_FALSE(DockNavShortcutDispatch::matchingAction(optionC, navigation).has_value());
    EXPECT_FALSE(DockNavShortcutDispatch::interceptedChords(navigation).contains(chord));

    int opened = 0;
    const auto drawerBar = QUuid::createUuid();
    // The callback refers to the local counter, so it must not be called once this test body has
    // ended.
    navigation.registerScreenNavData(QStringLiteral("B"), drawerBar,
                                     {.openControlPanelDrawer = [&opened] { ++opened; }});
    const auto action = DockNavShortcutDispatch::matchingAction(optionC, navigation);
    ASSERT_TRUE(action.has_value());
    EXPECT_TRUE(DockNavShortcutDispatch::interceptedChords(navigation).contains(chord));
    // Performing the action has to find the bar with the drawer by itself, since neither the event
    // nor the call names bar B; the counter shows that its callback ran exactly once.
    action->perform(navigation, optionC);
    EXPECT_EQ(opened, 1);

    // Bar A is still registered, so the chord has to go because the last bar with a drawer went,
    // not because no bars are left.
    navigation.unregisterScreenNavData(QStringLiteral("B"), drawerBar);
    EXPECT_FALSE(DockNavShortcutDispatch::interceptedChords(navigation).contains(chord));
}

// Where windows cannot be stashed (x11) a recorded or imported Hide Active Window key is left to the others.
TEST(HideActiveWindowShortcut, IsTakenAndGrabbedOnlyWhereWindowsCanBeStashed) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "stash available" : "no stash");
        test::TemporarySettingsStore store;
        platform::sim::SimDesktop desktop;
        // Set before the router and the controller are built, so that whatever they hand to the
        // key tap during construction already reflects it.
        desktop.windowStash().setAvailable(available);
        KeyboardShortcutRegistry::setShortcut(InitializerShortcuts::hideActiveWindowName(),
                                              KeyboardShortcut{40, Mod::command | Mod::shift});
        KeyboardInputRouter router(desktop.platform());
        DockNavController navigation(desktop.platform(), router);
        const platform::KeyTapEvent commandShiftK{platform::KeyTapEventType::keyDown, 40, Mod::command | Mod::shift,
                                                  false};
        const platform::KeyChord chord{40, Mod::command | Mod::shift};
        EXPECT_EQ(DockNavShortcutDispatch::matchingAction(commandShiftK, navigation).has_value(), available);
        EXPECT_EQ(DockNavShortcutDispatch::interceptedChords(navigation).contains(chord), available);
        // Looks at the tap itself, not at the computed set: the chord must actually have been
        // handed to the platform, although nothing in this test asks for that explicitly.
        EXPECT_EQ(desktop.keyTap().interceptedKeys().contains(chord), available);
    }
}

TEST(InitializerShortcuts, FollowTheModifierUnlessRecordedWithAnother) {
    test::TemporarySettingsStore store;
    InitializerShortcuts::applyInitializerModifierToAll();
    // Nothing has written a modifier to the fresh store, so this also fixes Option as the default.
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("previewNavigator")),
              (KeyboardShortcut{13, Mod::option}));
    EXPECT_FALSE(KeyboardShortcutRegistry::shortcut(QStringLiteral("currentAppAltTabWindowSwitcher")).has_value());
    // The user recorded the profile cycle on Command and emptied the dock toggle.
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("cycleDockSet"), KeyboardShortcut{35, Mod::command});
    // Being listed here is what protects the cycle: the next apply moves 13 from Option to Control
    // for the navigator but leaves 35 on Command.
    SettingsStore::write(SettingsKeys::keyboardInitializerShortcutOverrides(), {QStringLiteral("cycleDockSet")});
    // Storing nullopt differs from never having stored anything. The entry remains, without a key,
    // and that is how applying the modifier knows not to bring the default back; the last two
    // checks cover both halves.
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("toggleDockHidden"), std::nullopt);
    SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), KeyboardInitializerModifier::control);
    InitializerShortcuts::applyInitializerModifierToAll();
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("previewNavigator")),
              (KeyboardShortcut{13, Mod::control}));
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("cycleDockSet")), (KeyboardShortcut{35, Mod::command}));
    EXPECT_FALSE(KeyboardShortcutRegistry::shortcut(QStringLiteral("toggleDockHidden")).has_value());
    EXPECT_TRUE(KeyboardShortcutRegistry::hasStoredEntry(QStringLiteral("toggleDockHidden")));
}

TEST(InitializerShortcuts, DrawerShortcutFollowsItsSwitch) {
    test::TemporarySettingsStore store;
    // Called without applyInitializerModifierToAll before it, so the call has to supply the key
    // and the default modifier on its own.
    InitializerShortcuts::ensureControlPanelDrawerShortcut();
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("openControlPanelDrawer")),
              (KeyboardShortcut{8, Mod::option}));
    SettingsStore::write(SettingsKeys::controlPanelDrawerShortcutDisabled(), true);
    // The same call works both ways: with the switch set it takes away the shortcut that it
    // registered above.
    InitializerShortcuts::ensureControlPanelDrawerShortcut();
    EXPECT_FALSE(KeyboardShortcutRegistry::shortcut(QStringLiteral("openControlPanelDrawer")).has_value());
}

} // namespace
} // namespace quayline
