/*
 * Declares the look of the dock and of panels as mostly separate keys, so borders, styles and
 * refraction can differ between the two. Application and panel colour schemes are likewise two
 * keys with their own types.
 */
#pragma once

#include "settings/store/AppColorSchemeOverride.h"
#include "settings/store/DockBackgroundMaterial.h"
#include "settings/store/DockBackgroundStyle.h"
#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/PanelColorSchemeOverride.h"
#include "settings/store/SettingsKey.h"

// Background, border, glass and colour keys.
namespace quayline::SettingsKeys {

// Border widths carry bounds, 1 within 0 to 4, but the opacities and the light overlay are plain
// keys, so no limits for them are declared here. Both style keys default to liquidGlass, so
// turning on dockBackgroundStyleDockOnly selects the same style until one of them is changed. The
// underscore in auto_ is needed because auto is a C++ keyword.
QUAYLINE_SETTINGS_KEY(double, dockBackgroundBorderOpacity, 0.5)
QUAYLINE_SETTINGS_RANGED_KEY(double, dockBackgroundBorderWidth, 1, 0, 4)
QUAYLINE_SETTINGS_KEY(double, panelBackgroundBorderOpacity, 0.5)
QUAYLINE_SETTINGS_RANGED_KEY(double, panelBackgroundBorderWidth, 1, 0, 4)
QUAYLINE_SETTINGS_KEY(double, dockBackgroundLightOverlay, 0.15)
QUAYLINE_SETTINGS_KEY(DockBackgroundMaterial, dockBackgroundMaterial, DockBackgroundMaterial::ultraThin)
QUAYLINE_SETTINGS_KEY(DockBackgroundStyle, dockBackgroundStyle, DockBackgroundStyle::liquidGlass)
// When false, panels follow `dockBackgroundStyle` and `panelBackgroundStyle` is not used.
QUAYLINE_SETTINGS_KEY(bool, dockBackgroundStyleDockOnly, false)
QUAYLINE_SETTINGS_KEY(DockBackgroundStyle, panelBackgroundStyle, DockBackgroundStyle::liquidGlass)
QUAYLINE_SETTINGS_KEY(DockLiquidGlassFlavor, dockLiquidGlassFlavor, DockLiquidGlassFlavor::controlCenter)
QUAYLINE_SETTINGS_KEY(bool, dockLiquidCrestEnabled, false)
QUAYLINE_SETTINGS_KEY(double, glassBackingOpacity, 0.05)
QUAYLINE_SETTINGS_KEY(bool, dockGlassRefraction, true)
QUAYLINE_SETTINGS_KEY(bool, panelGlassRefraction, false)
QUAYLINE_SETTINGS_KEY(bool, widgetGlassRefraction, false)
QUAYLINE_SETTINGS_KEY(AppColorSchemeOverride, appColorScheme, AppColorSchemeOverride::system)
QUAYLINE_SETTINGS_KEY(PanelColorSchemeOverride, panelColorScheme, PanelColorSchemeOverride::auto_)
QUAYLINE_SETTINGS_RANGED_KEY(double, panelTextScale, 1, 0.85, 1.5)

} // namespace quayline::SettingsKeys
