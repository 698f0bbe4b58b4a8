#pragma once

#include "settings/store/WidgetTemperatureUnit.h"

#include <QString>

namespace quayline {

// A temperature as the weather widgets show it: whole degrees, halves away from zero, and the degree sign
// with no unit letter ("21°", "-3°"). `system` shows Fahrenheit under a locale of the US measurement system,
// read at each call, and Celsius otherwise. A value that is not finite shows as "--°".
QString formatTemperature(WidgetTemperatureUnit unit, double celsius);

} // namespace quayline
