#pragma once

#include "settingswindow/window/SettingsWindowServices.h"

#include <optional>

namespace tunewell {
class SettingsWindowManager;
}

namespace quayline {

class AppActionsProtocol;

// The application delegate's actions, registered by the program entry; the settings window acts only
// while they are set.
void setAppActions(AppActionsProtocol* actions);
AppActionsProtocol* appActions();
// What the pages take from the application; handed over once at start, read by the first opening.
void setSettingsWindowServices(SettingsWindowServices services);

// The page number of the Setup page.
inline constexpr int setupSettingsPage = 14;

// Opens the settings window or brings it forward (also out of the iconified state), stores `page` as the requested
// page when given, and writes true to `settingsWindowVisible`. The first call makes the window for the whole run
// and its page and setup flag are those of every content built later. Does nothing while no application delegate
// is registered.
void openSettingsWindow(std::optional<int> page, bool presentsSetupIntro);

// The window's manager; none before the first opening.
tunewell::SettingsWindowManager* settingsWindowManager();

} // namespace quayline
