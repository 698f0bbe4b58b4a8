#pragma once

#include "widgets/framework/WidgetWeatherSource.h"

namespace quayline {

// Weather for the weather widgets. It has nothing to answer until the application has a weather client.
class AppWidgetWeatherSource final : public WidgetWeatherSource {};

} // namespace quayline
