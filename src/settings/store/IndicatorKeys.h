#pragma once

#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/RunningAppIndicatorStyle.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/WidgetCardBackgroundFill.h"

#include <QString>

#include <optional>

// Running-app indicator, app card and widget card keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(RunningAppIndicatorStyle, runningAppIndicatorStyle, RunningAppIndicatorStyle::card)
QUAYLINE_SETTINGS_KEY(bool, focusedAppHandleBar, true)
QUAYLINE_SETTINGS_KEY(double, cardBackgroundOpacity, 1)
QUAYLINE_SETTINGS_KEY(bool, cardGlimmerEnabled, true)
QUAYLINE_SETTINGS_KEY(bool, cardStrokeEnabled, true)
QUAYLINE_SETTINGS_KEY(bool, tintIconCardsWithAppColors, true)
QUAYLINE_SETTINGS_KEY(double, widgetCardBackgroundOpacity, 1)
QUAYLINE_SETTINGS_KEY(WidgetCardBackgroundFill, widgetCardBackgroundFill, WidgetCardBackgroundFill::standard)
QUAYLINE_SETTINGS_KEY(bool, widgetCardStrokeEnabled, true)
QUAYLINE_SETTINGS_KEY(DockLiquidGlassFlavor, widgetLiquidGlassFlavor, DockLiquidGlassFlavor::clearGlass)
QUAYLINE_SETTINGS_KEY(bool, widgetCardGlimmerEnabled, true)
// No entry until the user picks an image.
QUAYLINE_SETTINGS_KEY(std::optional<QString>, widgetCardBackgroundImagePath, std::nullopt)
QUAYLINE_SETTINGS_RANGED_KEY(double, widgetCardBackgroundImageScale, 1, 0.25, 3)
QUAYLINE_SETTINGS_KEY(double, widgetCardCustomBackgroundOpacity, 1)
QUAYLINE_SETTINGS_KEY(bool, enhancedRunningIndicators, true)
QUAYLINE_SETTINGS_KEY(bool, showSingleWindowDot, false)
QUAYLINE_SETTINGS_KEY(bool, dimMinimizedIcons, true)
QUAYLINE_SETTINGS_KEY(double, minimizedIconDimOpacity, 0.6)

} // namespace quayline::SettingsKeys
