/*
 * Declares the preference entries for icon magnification, each with its type and default.
 */
#pragma once

#include "settings/store/BounceMotion.h"
#include "settings/store/DockWidgetMagnificationScope.h"
#include "settings/store/MagnificationStyle.h"
#include "settings/store/SettingsKey.h"

// Magnification keys.
namespace quayline::SettingsKeys {

// Ranged entries give the default first, then the lower and upper bounds: magnificationScale
// starts at 1.6 within 1.2 to 3.0, magnificationDistance at 150 within 50 to 200.
QUAYLINE_SETTINGS_KEY(bool, enableMagnification, true)
QUAYLINE_SETTINGS_RANGED_KEY(double, magnificationScale, 1.6, 1.2, 3.0)
QUAYLINE_SETTINGS_RANGED_KEY(double, magnificationDistance, 150, 50, 200)
QUAYLINE_SETTINGS_KEY(MagnificationStyle, magnificationStyle, MagnificationStyle::scale)
QUAYLINE_SETTINGS_KEY(BounceMotion, magnificationBounceMotion, BounceMotion::hop)
QUAYLINE_SETTINGS_KEY(bool, keepMagnificationWithPanels, false)
QUAYLINE_SETTINGS_KEY(DockWidgetMagnificationScope, widgetMagnificationScope,
                      DockWidgetMagnificationScope::floatingOnly)
QUAYLINE_SETTINGS_KEY(bool, magnifyDockControls, false)

} // namespace quayline::SettingsKeys
