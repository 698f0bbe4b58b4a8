#pragma once

#include "kit/SettingsAddItemMenu.h"
#include "model/DockItem.h"
#include "settingswindow/SettingsPageHooks.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <functional>
#include <optional>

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
    // The application's panels that turn a picked app, file or folder into a dock item.
    SettingsAddItemMenu::Choosers choosers;
    std::function<std::optional<DockItem>()> chooseDrawerFolder;
    // The path of a folder to pin beside the file tray; none when cancelled.
    std::function<std::optional<QString>()> chooseFileTrayFolder;
    // The application's helpers that the pages call: the system Dock's, backups', the file manager section.
    SettingsPageHooks pageHooks;
    // The Setup page's clone of the system Dock into the active profile, after asking; none where the desktop has
    // no system Dock.
    std::function<void()> cloneNativeDock;
};

} // namespace quayline
