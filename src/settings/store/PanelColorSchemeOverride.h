#pragma once

#include "platform/Appearance.h"
#include "settings/store/AppColorSchemeOverride.h"
#include "settings/store/OptionEnumeration.h"

#include <optional>

namespace quayline {

// The panels' own appearance; `auto` follows the application's and is stored as "app".
enum class PanelColorSchemeOverride { auto_, light, dark };

//: Panel color scheme option
QUAYLINE_OPTION_ENUMERATION(PanelColorSchemeOverride, rawValue, {PanelColorSchemeOverride::auto_, "app", "Auto"},
                            {PanelColorSchemeOverride::light, "light", "Light"},
                            {PanelColorSchemeOverride::dark, "dark", "Dark"});

// The colour scheme that panel windows take from the application's and the panels' settings: the
// panel scheme decides unless it is `auto`, then the application's. No value: follow the desktop.
constexpr std::optional<platform::ColorScheme> appearanceForColorScheme(AppColorSchemeOverride app,
                                                                        PanelColorSchemeOverride panel) {
    switch (panel) {
    case PanelColorSchemeOverride::light:
        return platform::ColorScheme::light;
    case PanelColorSchemeOverride::dark:
        return platform::ColorScheme::dark;
    case PanelColorSchemeOverride::auto_:
        break;
    }
    switch (app) {
    case AppColorSchemeOverride::light:
        return platform::ColorScheme::light;
    case AppColorSchemeOverride::dark:
        return platform::ColorScheme::dark;
    case AppColorSchemeOverride::system:
        break;
    }
    return std::nullopt;
}

} // namespace quayline
