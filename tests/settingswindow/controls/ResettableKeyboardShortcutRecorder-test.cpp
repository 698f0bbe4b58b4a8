/*
 * Drives the shortcut control of the settings page through recording, clearing and resetting, and
 * checks the stored shortcut, the badge and the reset button after each step. A control is built
 * for a kind, which decides the stored name, the default and whether a bare key gains the
 * initializer modifier. Recorded values go to the shortcut registry and, for some kinds, also to
 * settings. Setting changes reach the control through the event loop, so most steps call settle()
 * before they look. The registry hooks and the recording flag are shared by the whole process and
 * are put back after each test.
 */
#include "settingswindow/controls/ResettableKeyboardShortcutRecorder.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "model/WindowCycleKeyCodes.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/KeyboardShortcutRecorder.h"
#include "settingswindow/controls/KeyboardShortcutStatusBadge.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Settings changes reach their observers on the next turn of the event loop.
void settle() {
    QCoreApplication::processEvents();
}

namespace Modifier = platform::KeyTapModifier;
using Kind = ResettableKeyboardShortcutKind;
using Definition = InitializerShortcutDefinition;

// Reads the registry directly, so a test can tell what was saved from what the control reports.
std::optional<KeyboardShortcut> stored(const QString& name) {
    return KeyboardShortcutRegistry::shortcut(name);
}

class ResettableRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counts change notifications, so that a test can show that a redundant write sends none.
        setShortcutsDidChange([this] { ++hookCalls; });
        // Answers key-code queries by name from the same registry the tests write to. A name
        // without a shortcut yields nothing, not key code 0.
        setRecordedShortcutKeyCodeLookup([](const QString& name) -> std::optional<std::uint16_t> {
            const auto shortcut = KeyboardShortcutRegistry::shortcut(name);
            return shortcut ? std::optional<std::uint16_t>(shortcut->keyCode) : std::nullopt;
        });
    }
    // The first hook captures this and would be called on a destroyed fixture if it stayed
    // installed. The recording flag is cleared for a test that ends in the middle of a recording.
    void TearDown() override {
        setShortcutsDidChange({});
        setRecordedShortcutKeyCodeLookup({});
        KeyboardShortcutRegistry::setRecording(false);
    }
    // A control as the page shows it.
    ResettableKeyboardShortcutRecorder& shown(Kind kind) {
        // The new control is built before the old one is destroyed by the assignment. References
        // returned by an earlier call are dangling after that.
        recorder = std::make_unique<ResettableKeyboardShortcutRecorder>(&desktop.platform().keyTap(), kind);
        recorder->show();
        return *recorder;
    }
    static void useModifier(KeyboardInitializerModifier modifier) {
        SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), modifier);
    }
    // A hidden badge reads as an empty string, so one comparison covers both its visibility and
    // its title. isVisibleTo() asks about the badge within the control, whether or not the window
    // itself is on screen.
    QString badge() const {
        return recorder->badge().isVisibleTo(recorder.get()) ? recorder->badge().title() : QString();
    }
    bool showsReset() const { return recorder->resetButton().isVisibleTo(recorder.get()); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after the desktop and so destroyed before it, since the control was given the
    // address of the desktop's key tap.
    std::unique_ptr<ResettableKeyboardShortcutRecorder> recorder;
    int hookCalls = 0;
};

TEST_F(ResettableRecorderTest, a_bare_key_takes_the_initializer_key_another_modifier_overrides_until_they_match) {
    auto& control = shown(Kind::initializer(Definition::altTabWindowSwitcher));
    EXPECT_EQ(stored(QStringLiteral("altTabWindowSwitcher")), (KeyboardShortcut{48, Modifier::option}));
    EXPECT_FALSE(showsReset());

    // No modifier was recorded, so the initializer's modifier is added. It is Option here, which
    // makes the result equal to the default, and there is nothing to mark as overridden.
    control.applyRecordedShortcut(KeyboardShortcut{48, 0});
    settle();
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{48, Modifier::option}));
    EXPECT_EQ(badge(), QString());

    // An explicit modifier is kept as recorded. It differs from the initializer's, which is what
    // the badge and the reset button report.
    control.applyRecordedShortcut(KeyboardShortcut{48, Modifier::control});
    settle();
    EXPECT_EQ(badge(), QStringLiteral("Overridden"));
    EXPECT_TRUE(showsReset());

    // The recorded shortcut does not change here; the default moves to it. Being overridden is
    // therefore decided by comparing the two values, not by remembering that something was
    // recorded.
    useModifier(KeyboardInitializerModifier::control);
    settle();
    EXPECT_EQ(badge(), QString()) << "the initializer key caught up with it";
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{48, Modifier::control}));
    EXPECT_FALSE(showsReset());
}

TEST_F(ResettableRecorderTest, an_untouched_shortcut_follows_the_initializer_key_and_stays_at_its_default) {
    auto& control = shown(Kind::initializer(Definition::previewNavigator));
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{13, Modifier::option}));
    // Nothing was recorded for this shortcut, so its modifier is taken from the setting at the
    // time: 13 with Option becomes 13 with Shift, and it still counts as the default.
    useModifier(KeyboardInitializerModifier::shift);
    settle();
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{13, Modifier::shift}));
    EXPECT_FALSE(showsReset());
}

TEST_F(ResettableRecorderTest, a_shortcut_without_default_reads_disabled_until_recorded_and_reset_clears_it) {
    auto& control = shown(Kind::initializer(Definition::currentAppAltTabWindowSwitcher));
    EXPECT_EQ(badge(), QStringLiteral("Disabled"));
    EXPECT_FALSE(showsReset());
    // Any recorded value differs from having none, so reset is offered even though the modifier is
    // the initializer's own.
    control.applyRecordedShortcut(KeyboardShortcut{50, Modifier::option});
    settle();
    EXPECT_EQ(badge(), QString());
    EXPECT_TRUE(showsReset());
    // With no default to return to, reset leaves no shortcut at all, and the control is back in
    // its first state.
    control.reset();
    settle();
    EXPECT_EQ(control.currentShortcut(), std::nullopt);
    EXPECT_EQ(badge(), QStringLiteral("Disabled"));
}

TEST_F(ResettableRecorderTest, the_confirm_key_is_a_bare_key_clearing_disables_it_and_reset_brings_return_back) {
    auto& control = shown(Kind::confirmKey());
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{36, 0})) << "the setting and the registry agree on show";
    // The Command modifier is dropped and only key 49 is kept. It is saved in two places, the
    // registry and the key-code setting, which have to agree.
    control.applyRecordedShortcut(KeyboardShortcut{49, Modifier::command});
    settle();
    EXPECT_EQ(stored(windowCycleConfirmKeyName()), (KeyboardShortcut{49, 0}));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::windowCycleConfirmKeyCode()), 49);

    // An absent shortcut means clearing. The disabled setting records it, so that it can be told
    // apart from never having chosen a key, which would give the default of 36.
    control.applyRecordedShortcut(std::nullopt);
    settle();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::windowCycleConfirmKeyDisabled()));
    EXPECT_EQ(badge(), QStringLiteral("Disabled"));
    EXPECT_EQ(control.badge().help(),
              QStringLiteral("This shortcut is disabled. Reset it to restore the default keybind."));
    EXPECT_EQ(control.resetButton().toolTip(), QStringLiteral("Reset to default"));

    // Reset has to lift the disabled setting as well as restore the key; otherwise the control
    // would go on reading Disabled.
    control.reset();
    settle();
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::windowCycleConfirmKeyDisabled()));
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{36, 0}));
    EXPECT_FALSE(showsReset());
}

TEST_F(ResettableRecorderTest, the_back_key_refuses_keys_the_switcher_and_initializer_shortcuts_use) {
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("cycleDockSet"), KeyboardShortcut{35, Modifier::command});
    // A copy taken after the registry write above. Later changes to the registry do not show in
    // it, which is why the last expectation asks for a new set.
    const std::set<std::uint16_t> refused = Kind::backKey().conflictingKeyCodes();
    for (const std::uint16_t code : {53, 123, 124, 51, 48, 36, 76, 58, 61, 55, 54, 12, 46, 3})
        EXPECT_TRUE(refused.contains(code)) << code;
    EXPECT_FALSE(refused.contains(60)) << "right Shift is free for the back key";
    EXPECT_FALSE(refused.contains(126));
    // The back key may be a modifier key pressed alone, such as the right Shift allowed above, so
    // its recorder has to capture those. The confirm key does not accept them.
    EXPECT_TRUE(Kind::backKey().capturesModifierKeys());
    EXPECT_FALSE(Kind::confirmKey().capturesModifierKeys());

    // Written straight to the registry, with no control involved. The check runs in both
    // directions: 36, the confirm key's default, is refused for the back key in the list above,
    // and here the back key is refused for the confirm key.
    KeyboardShortcutRegistry::setShortcut(windowCycleBackKeyName(), KeyboardShortcut{60, 0});
    EXPECT_TRUE(Kind::confirmKey().conflictingKeyCodes().contains(60)) << "the confirm key refuses the back key";
}

TEST_F(ResettableRecorderTest,
       a_cleared_drawer_shortcut_stays_cleared_and_reset_stores_option_c_under_any_initializer) {
    auto& control = shown(Kind::controlPanelDrawer());
    EXPECT_EQ(control.currentShortcut(), (KeyboardShortcut{8, Modifier::option}));
    control.applyRecordedShortcut(std::nullopt);
    settle();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled()));

    // A second control stands for the page being opened again: the cleared state has to come from
    // the settings and not from the old control. That one is destroyed here, so the code below
    // uses recorder and no longer control.
    shown(Kind::controlPanelDrawer());
    EXPECT_EQ(recorder->currentShortcut(), std::nullopt);
    EXPECT_EQ(badge(), QStringLiteral("Disabled"));

    // The initializer is changed first, so the reset would give Command if the drawer followed it.
    // It returns to 8 with Option, a default of its own.
    useModifier(KeyboardInitializerModifier::command);
    settle();
    recorder->reset();
    settle();
    EXPECT_EQ(recorder->currentShortcut(), (KeyboardShortcut{8, Modifier::option}));
}

TEST_F(ResettableRecorderTest, a_direct_profile_row_asks_for_a_recording_and_then_offers_to_clear_it) {
    auto& control = shown(Kind::directProfile(QStringLiteral("work")));
    EXPECT_EQ(badge(), QStringLiteral("Disabled"));
    EXPECT_EQ(control.badge().help(),
              QStringLiteral("Record a shortcut to enable this direct profile switch, or remove this row."));
    EXPECT_FALSE(showsReset());
    // The key stays bare: unlike the initializer shortcuts, a profile switch gains no modifier.
    // The profile's id is part of the stored name, so each profile has an entry of its own.
    control.applyRecordedShortcut(KeyboardShortcut{18, 0});
    settle();
    EXPECT_EQ(stored(QStringLiteral("directDockProfile-work")), (KeyboardShortcut{18, 0}));
    EXPECT_TRUE(showsReset());
    EXPECT_EQ(control.resetButton().toolTip(), QStringLiteral("Clear shortcut"));
    control.reset();
    settle();
    // Reset removes the entry altogether instead of storing an empty or disabled one.
    EXPECT_FALSE(KeyboardShortcutRegistry::hasStoredEntry(QStringLiteral("directDockProfile-work")));
}

TEST_F(ResettableRecorderTest, storing_the_stored_value_again_writes_nothing_and_calls_no_hook) {
    auto& control = shown(Kind::hideActiveWindow());
    control.applyRecordedShortcut(KeyboardShortcut{4, Modifier::control});
    settle();
    // The count is taken after the first write has settled, so only calls caused by the repeated
    // value could raise it.
    const int calls = hookCalls;
    control.applyRecordedShortcut(KeyboardShortcut{4, Modifier::control});
    settle();
    EXPECT_EQ(hookCalls, calls);
}

TEST_F(ResettableRecorderTest, a_chord_the_desktop_refused_us_reads_in_use) {
    // The platform hands out its key tap as an interface; the cast reaches the simulated one,
    // which can play a desktop that refuses a key. The refusal is set before the control exists,
    // so this covers the state read on construction.
    static_cast<platform::sim::SimKeyTap&>(desktop.platform().keyTap())
        .setRefusedKeys({platform::KeyChord{48, Modifier::option}});
    shown(Kind::initializer(Definition::altTabWindowSwitcher));
    EXPECT_EQ(badge(), QStringLiteral("In Use"));
}

TEST_F(ResettableRecorderTest, the_in_use_badge_follows_the_desktop_taking_and_letting_go_of_the_key_at_once) {
    auto& keyTap = static_cast<platform::sim::SimKeyTap&>(desktop.platform().keyTap());
    shown(Kind::initializer(Definition::altTabWindowSwitcher));
    EXPECT_EQ(badge(), QString());
    // No settle() follows: the key tap reports the change directly, and the badge must be right as
    // soon as the call returns.
    keyTap.setRefusedKeys({platform::KeyChord{48, Modifier::option}});
    EXPECT_EQ(badge(), QStringLiteral("In Use"));
    keyTap.setRefusedKeys({});
    EXPECT_EQ(badge(), QString());
    // A control gone stops listening.
    recorder.reset();
    // The reset above belongs to the unique_ptr and destroys the control; it is not the control's
    // own reset(). There is nothing left to compare: the test passes if this notification does not
    // reach the destroyed control.
    keyTap.setRefusedKeys({platform::KeyChord{48, Modifier::option}});
}

TEST_F(ResettableRecorderTest, keys_typed_into_the_recorder_are_stored_with_their_modifiers) {
    auto& control = shown(Kind::initializer(Definition::toggleDockHidden));
    KeyboardShortcutRecorder& editor = *control.shortcutRecorder();
    // Recording is a flag of the whole registry, not of this editor. It has to be off again once a
    // key has been accepted.
    editor.beginRecording();
    ASSERT_TRUE(KeyboardShortcutRegistry::isRecording());
    // Qt's Control and Alt arrive as the control and option modifiers, and K as key code 40. Both
    // modifiers were typed, so the initializer adds none, and the result differs from the default
    // with Option alone.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("k"));
    QApplication::sendEvent(&editor, &event);
    EXPECT_FALSE(KeyboardShortcutRegistry::isRecording());
    EXPECT_EQ(stored(QStringLiteral("toggleDockHidden")), (KeyboardShortcut{40, Modifier::control | Modifier::option}));
    EXPECT_EQ(editor.text(), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_EQ(badge(), QStringLiteral("Overridden"));
}

// What each control holds on first showing with fresh preferences, and after a reset: the built-in defaults where
// unrecorded shortcuts may take keys (sim), none for the letters and the drawer where they may not (x11).
struct DefaultCase {
    const char* name;
    Kind kind;
    // False leaves the window switcher as the only row in the table that still has a default.
    bool unrecordedDefaults;
    // No value means that the control reads Disabled, both at first and after a reset.
    std::optional<KeyboardShortcut> shown;
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the control tests' setup with one more process-wide switch. It is set before the test body
// builds the control, and put back to true afterwards so that the other tests keep their defaults.
class FreshDefaults : public ResettableRecorderTest, public ::testing::WithParamInterface<DefaultCase> {
protected:
    void SetUp() override {
        ResettableRecorderTest::SetUp();
        InitializerShortcuts::setUnrecordedDefaults(GetParam().unrecordedDefaults);
    }
    void TearDown() override {
        InitializerShortcuts::setUnrecordedDefaults(true);
        ResettableRecorderTest::TearDown();
    }
};

TEST_P(FreshDefaults, show_the_default_or_disabled_and_reset_brings_back_the_same) {
    auto& control = shown(GetParam().kind);
    EXPECT_EQ(control.currentShortcut(), GetParam().shown);
    EXPECT_EQ(badge(), GetParam().shown ? QString() : QStringLiteral("Disabled"));
    EXPECT_FALSE(showsReset());
    // This shortcut differs from the expected value of every row, so the reset button must appear
    // whichever row runs.
    control.applyRecordedShortcut(KeyboardShortcut{40, Modifier::control | Modifier::option});
    settle();
    EXPECT_TRUE(showsReset());
    control.reset();
    settle();
    EXPECT_EQ(control.currentShortcut(), GetParam().shown);
    EXPECT_FALSE(showsReset());
}

// Shortens the table below, where nearly every default uses this modifier.
constexpr quint64 option = Modifier::option;

// Hiding the active window has no default even where defaults are allowed, so its row expects none
// with the switch on. The other rows with no value have the switch off.
INSTANTIATE_TEST_SUITE_P(
    Table, FreshDefaults,
    ::testing::Values(
        DefaultCase{"switcher", Kind::initializer(Definition::altTabWindowSwitcher), true,
                    KeyboardShortcut{48, option}},
        DefaultCase{"navigator", Kind::initializer(Definition::previewNavigator), true, KeyboardShortcut{13, option}},
        DefaultCase{"cycling", Kind::initializer(Definition::cycleDockSet), true, KeyboardShortcut{35, option}},
        DefaultCase{"hiding", Kind::initializer(Definition::toggleDockHidden), true, KeyboardShortcut{4, option}},
        DefaultCase{"drawer", Kind::controlPanelDrawer(), true, KeyboardShortcut{8, option}},
        DefaultCase{"hide_window", Kind::hideActiveWindow(), true, std::nullopt},
        DefaultCase{"x11_switcher", Kind::initializer(Definition::altTabWindowSwitcher), false,
                    KeyboardShortcut{48, option}},
        DefaultCase{"x11_navigator", Kind::initializer(Definition::previewNavigator), false, std::nullopt},
        DefaultCase{"x11_cycling", Kind::initializer(Definition::cycleDockSet), false, std::nullopt},
        DefaultCase{"x11_hiding", Kind::initializer(Definition::toggleDockHidden), false, std::nullopt},
        DefaultCase{"x11_drawer", Kind::controlPanelDrawer(), false, std::nullopt},
        DefaultCase{"x11_current_app", Kind::initializer(Definition::currentAppAltTabWindowSwitcher), false,
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
