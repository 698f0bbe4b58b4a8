#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

class MarketplaceInstaller;
class MarketplaceWidgetTrial;
class QuaylineService;
class UpdateServiceProtocol;
class WidgetMarketplace;

// What the settings window's pages take from the application, handed over once at start by the delegate. A
// page whose services are missing shows the empty view.
struct SettingsWindowServices {
    platform::Platform* platform = nullptr;
    QuaylineService* quaylineService = nullptr;
    UpdateServiceProtocol* updateService = nullptr;
    WidgetMarketplace* marketplace = nullptr;
    MarketplaceInstaller* installer = nullptr;
    MarketplaceWidgetTrial* trial = nullptr;
    MarketplaceWidgetDetailView::LivePreview livePreview;
    // The marketplace's update check, run once per opening; its result is not used.
    std::function<void()> checkForWidgetUpdates;
};

} // namespace quayline
