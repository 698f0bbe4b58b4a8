#pragma once

#include "settings/store/ControlPanelPinnedStyle.h"
#include "settings/store/DirectProfileShortcutTarget.h"
#include "settings/store/DrawerAppSortOrder.h"
#include "settings/store/KeyboardInitializerModifier.h"
#include "settings/store/ModifierKeySide.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/WindowCycleActivationMode.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// Window cycling, keyboard shortcut, Control Center and RovOzuvi keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(WindowCycleActivationMode, windowCycleActivationMode, WindowCycleActivationMode::onKeyRelease)
// Virtual key code; 36 is Return. Used when no confirm shortcut is recorded.
QUAYLINE_SETTINGS_KEY(std::uint16_t, windowCycleConfirmKeyCode, 36)
QUAYLINE_SETTINGS_KEY(bool, windowCycleConfirmKeyDisabled, false)
QUAYLINE_SETTINGS_KEY(KeyboardInitializerModifier, keyboardInitializerModifier, KeyboardInitializerModifier::option)
// Registry names of initializer-based shortcuts recorded with another modifier.
QUAYLINE_SETTINGS_KEY(std::set<QString>, keyboardInitializerShortcutOverrides, {})
QUAYLINE_SETTINGS_KEY(ModifierKeySide, modifierKeySide, ModifierKeySide::both)
QUAYLINE_SETTINGS_KEY(std::vector<QString>, directProfileShortcutProfileIds, {})
QUAYLINE_SETTINGS_KEY(DirectProfileShortcutTarget, directProfileShortcutTarget,
                      DirectProfileShortcutTarget::screenUnderMouse)
// Set while the user keeps the Control Center shortcut cleared, so it is not restored to its default.
QUAYLINE_SETTINGS_KEY(bool, controlPanelDrawerShortcutDisabled, false)
QUAYLINE_SETTINGS_KEY(bool, enableLetterNav, false)
QUAYLINE_SETTINGS_KEY(DrawerAppSortOrder, drawerAppSortOrder, DrawerAppSortOrder::alphabetical)
QUAYLINE_SETTINGS_KEY(ControlPanelPinnedStyle, controlPanelPinnedStyle, ControlPanelPinnedStyle::grid)
QUAYLINE_SETTINGS_KEY(bool, controlPanelPinnedCollapsed, false)
// Column widths the user set; absent until then.
QUAYLINE_SETTINGS_KEY(std::optional<double>, controlPanelLeadingWidth, std::nullopt)
QUAYLINE_SETTINGS_KEY(std::optional<double>, controlPanelTrailingWidth, std::nullopt)
QUAYLINE_SETTINGS_KEY(bool, enableRovOzuvi, false)
QUAYLINE_SETTINGS_KEY(bool, enableRovOzuviReturn, false)
// Absent: return to the profile that was active before the switch.
QUAYLINE_SETTINGS_KEY(std::optional<QString>, rovOzuviReturnProfileId, std::nullopt)
QUAYLINE_SETTINGS_KEY(bool, rovOzuviReturnWaitForLinkedApps, false)
// Seconds before switching back.
QUAYLINE_SETTINGS_RANGED_KEY(double, rovOzuviReturnDelay, 3.0, 0, 30)

} // namespace quayline::SettingsKeys
