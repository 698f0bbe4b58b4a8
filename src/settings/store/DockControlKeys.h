#pragma once

#include "settings/store/ProfileButtonMode.h"
#include "settings/store/RightClickMenuStyle.h"
#include "settings/store/SettingsKey.h"

// Menu, panel timing, corner radius and dock control keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(RightClickMenuStyle, rightClickMenuStyle, RightClickMenuStyle::native)
QUAYLINE_SETTINGS_RANGED_KEY(double, panelDismissDelay, 0.3, 0, 1)
QUAYLINE_SETTINGS_RANGED_KEY(double, dockBackgroundRadius, 14, 0, 40)
QUAYLINE_SETTINGS_RANGED_KEY(double, panelCornerRadius, 22, 0, 40)
QUAYLINE_SETTINGS_RANGED_KEY(double, cardCornerRadiusExtra, 0, 0, 16)
QUAYLINE_SETTINGS_KEY(bool, showProfileButton, true)
QUAYLINE_SETTINGS_KEY(ProfileButtonMode, profileButtonMode, ProfileButtonMode::panel)
QUAYLINE_SETTINGS_KEY(bool, compactProfileButton, true)
QUAYLINE_SETTINGS_KEY(bool, showProfileButtonDots, false)
QUAYLINE_SETTINGS_KEY(bool, dockControlsCardBackground, false)
QUAYLINE_SETTINGS_KEY(bool, profileButtonIconStyling, false)
QUAYLINE_SETTINGS_KEY(bool, sizeBarsInsideDockContainer, true)

} // namespace quayline::SettingsKeys
