#pragma once

#include "widgets/framework/WidgetMediaSource.h"
#include "widgets/framework/WidgetWeatherSource.h"
#include "widgets/framework/WidgetWindowSource.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

// The application services a widget may use. The tile always fills `weather` and `windows`, and `media`
// only when it has a media service.
struct BuiltInWidgetServices {
    std::shared_ptr<WidgetMediaSource> media;
    std::shared_ptr<WidgetWeatherSource> weather;
    std::shared_ptr<WidgetWindowSource> windows;
    // The platform's clock and scheduler, for the timelines and ticks of faces and panels (virtual time in
    // tests). The tile always fills both.
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;
    // The file manager that the application chooses: the title of its reveal buttons ("Show in Files"), showing a
    // file there and opening a folder there. Empty where the application installs none.
    std::function<QString()> fileManagerRevealTitle;
    std::function<void(const QUrl&)> revealInFileManager;
    std::function<void(const QUrl&)> openInFileManager;
};

} // namespace quayline
