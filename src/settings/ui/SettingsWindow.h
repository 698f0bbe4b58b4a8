#pragma once

#include <optional>

namespace quayline {

class AppActionsProtocol;

// The application delegate's actions, registered by the program entry; the settings window acts only
// while they are set.
void setAppActions(AppActionsProtocol* actions);
AppActionsProtocol* appActions();

// The page number of the Setup page.
inline constexpr int setupSettingsPage = 14;

// Opens the settings window or brings it forward, on `initialPage` when given, and writes true to
// `settingsWindowVisible`. Does nothing while no application delegate is registered.
void openSettingsWindow(std::optional<int> initialPage, bool presentsSetupIntro);

} // namespace quayline
