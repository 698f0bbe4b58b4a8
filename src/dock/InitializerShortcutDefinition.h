#pragma once

#include "settings/store/KeyboardInitializerModifier.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quayline {

// The global shortcuts that all share the one initializer modifier the user picks.
enum class InitializerShortcutDefinition {
    altTabWindowSwitcher,
    currentAppAltTabWindowSwitcher,
    previewNavigator,
    cycleDockSet,
    toggleDockHidden,
};

namespace InitializerShortcuts {

// The registry name of the definition.
QString name(InitializerShortcutDefinition definition);
// Tab, none, W, P, H.
std::optional<std::uint16_t> defaultKeyCode(InitializerShortcutDefinition definition);
// The modifier flag of the setting's case (KeyTapModifier bits).
quint64 modifierFlag(KeyboardInitializerModifier modifier);
// The flag of the current `keyboardInitializerModifier`.
quint64 currentModifierFlag();

// Keeps one shortcut on the initializer modifier, unless the user recorded it with another one.
void applyInitializerModifier(const QString& name, std::optional<std::uint16_t> defaultKeyCode);
void applyInitializerModifierToAll();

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
// Makes the drawer shortcut follow `controlPanelDrawerShortcutDisabled`: cleared while it is on, Option-C
// when it is off and nothing is recorded.
void ensureControlPanelDrawerShortcut();

} // namespace InitializerShortcuts

} // namespace quayline
