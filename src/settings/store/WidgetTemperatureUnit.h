#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The temperature unit of the weather widgets.
enum class WidgetTemperatureUnit { system, celsius, fahrenheit };

QUAYLINE_OPTION_ENUMERATION(WidgetTemperatureUnit, json, {WidgetTemperatureUnit::system, "system"},
                            {WidgetTemperatureUnit::celsius, "celsius"},
                            {WidgetTemperatureUnit::fahrenheit, "fahrenheit"});

} // namespace quayline
