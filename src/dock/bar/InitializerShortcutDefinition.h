#pragma once

#include "settings/store/KeyboardInitializerModifier.h"
#include "settings/store/KeyboardShortcutRegistry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <set>

namespace quayline {

// The global shortcuts that all share the one initializer modifier the user picks.
enum class InitializerShortcutDefinition {
    altTabWindowSwitcher,
    currentAppAltTabWindowSwitcher,
    previewNavigator,
    cycleDockSet,
    toggleDockHidden,
};

// Reading, recording and resetting the named shortcuts of the dock's keyboard handling. Every write of a
// stored shortcut is followed by shortcutsDidChange(). Main thread only; nothing is cached, every call reads
// the registry and the settings as they are.
namespace InitializerShortcuts {

// In this order.
const std::array<InitializerShortcutDefinition, 5>& allDefinitions();
// The registry name of the definition.
QString name(InitializerShortcutDefinition definition);
// Whether the letter shortcuts and the drawer's Option-C have their default keys (true until set). Without,
// they hold only what the user records, and resetting empties them; the switcher keeps Tab, which it takes
// only while it is on.
void setUnrecordedDefaults(bool defaults);
bool hasUnrecordedDefaults();
// Tab, none, W, P, H; none for the letters without unrecorded defaults.
std::optional<std::uint16_t> defaultKeyCode(InitializerShortcutDefinition definition);
// Option-C; none without unrecorded defaults.
std::optional<KeyboardShortcut> controlPanelDrawerDefault();
// The modifier flag of the setting's case (KeyTapModifier bits).
quint64 modifierFlag(KeyboardInitializerModifier modifier);
// The flag of the current `keyboardInitializerModifier`.
quint64 currentModifierFlag();

// Declares the names that have a default shortcut to the registry (the initializer shortcuts on Option,
// the drawer on Option-C); a name is filled once, when it has no stored entry yet.
void declareShortcutNames();

// Keeps one shortcut on the initializer modifier, unless the user recorded it with another one.
void applyInitializerModifier(const QString& name, std::optional<std::uint16_t> defaultKeyCode);
void applyInitializerModifierToAll();
// A shortcut the user recorded on the settings page: a key without modifiers takes the initializer modifier,
// one with another modifier joins the overrides. Clearing empties it.
void recordInitializerShortcut(const QString& name, std::uint16_t keyCode, quint64 modifierFlags, bool clear);
void resetInitializerShortcut(const QString& name, std::optional<std::uint16_t> defaultKeyCode);
bool isInitializerShortcutAtDefault(const QString& name, std::optional<std::uint16_t> defaultKeyCode);
// Whether the registry holds an entry for the definition, an emptied one included.
bool hasStoredEntry(InitializerShortcutDefinition definition);
// The recorded key, else the default key, else 0.
std::uint16_t keyCode(InitializerShortcutDefinition definition);
// Adds the name to `keyboardInitializerShortcutOverrides` or removes it; writes only on a change.
void setInitializerShortcutOverride(bool overridden, const QString& name);

// Registry names of the dock's other shortcuts.
inline QString openControlPanelDrawerName() {
    return QStringLiteral("openControlPanelDrawer");
}
inline QString hideActiveWindowName() {
    return QStringLiteral("hideActiveWindow");
}
inline QString directDockProfileName(const QString& profileId) {
    return QStringLiteral("directDockProfile-") + profileId;
}
// "previewKeyboardAction" and the binding's number.
QString previewKeyboardActionShortcutName(int number);

// Makes the drawer shortcut follow `controlPanelDrawerShortcutDisabled`: cleared while it is on, its default
// when it is off and nothing is recorded.
void ensureControlPanelDrawerShortcut();
// Clearing switches the drawer shortcut off; a new one switches it on again.
void setControlPanelDrawerShortcut(std::uint16_t keyCode, quint64 modifierFlags, bool clear);
void resetControlPanelDrawerShortcut();
bool isControlPanelDrawerShortcutAtDefault();

// The window-cycling keys, without modifiers. Clearing the confirm key leaves cycling without one.
void setWindowCycleConfirmKey(std::uint16_t keyCode, bool clear);
void setWindowCycleBackKey(std::uint16_t keyCode, bool clear);
// Any named shortcut; nothing is written when it equals the recorded one.
void storeShortcut(const QString& name, std::uint16_t keyCode, quint64 modifierFlags, bool clear);

// The key codes of the modifiers among the flags (left and right key of each).
std::set<std::uint16_t> modifierKeyCodes(quint64 modifierFlags);
// The older style of modifier values: control 0x1000, option 0x800, shift 0x200, command 0x100.
quint32 carbonModifierFlags(quint64 modifierFlags);

} // namespace InitializerShortcuts

} // namespace quayline
