#pragma once

#include "widgets/framework/BuiltInWidgetServices.h"

#include <functional>

namespace quayline {

class AudioDeviceServiceProtocol;
class DockPresenceMonitor;
class MediaServiceProtocol;
class WidgetPagingStore;

// What every widget stack tile of a dock, on its bar or in its shelf, shares with the application; each may be
// none.
struct WidgetStackServices {
    DockPresenceMonitor* presenceMonitor = nullptr; // show desktop asks the dock to step aside through it
    MediaServiceProtocol* mediaService = nullptr;
    AudioDeviceServiceProtocol* audioService = nullptr;
    WidgetPagingStore* pagingStore = nullptr; // the page each stack shows, shared by the bar and the shelf
    std::function<BuiltInWidgetServices()> widgetServices;
};

} // namespace quayline
