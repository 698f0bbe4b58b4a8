#pragma once

#include "widgets/framework/WidgetMediaSource.h"
#include "widgets/framework/WidgetWeatherSource.h"
#include "widgets/framework/WidgetWindowSource.h"

#include <memory>

namespace quayline {

// The application services a widget may use. The tile always fills `weather` and `windows`, and `media`
// only when it has a media service.
struct BuiltInWidgetServices {
    std::shared_ptr<WidgetMediaSource> media;
    std::shared_ptr<WidgetWeatherSource> weather;
    std::shared_ptr<WidgetWindowSource> windows;
};

} // namespace quayline
