#pragma once

// Labels of the window package's serial queues, one SerialQueue each, created by their owners.
namespace paneforge::QueueLabels {

inline constexpr const char* ax = "com.paneforge.ax";                                                // window tracker
inline constexpr const char* notificationCenterWatcher = "com.paneforge.notificationcenter-watcher"; // tracker
inline constexpr const char* activationPolicy = "com.paneforge.activation-policy";                   // process watcher
inline constexpr const char* trackedAppResolution = "com.paneforge.tracked-app-resolution";          // facade
inline constexpr const char* badge = "com.paneforge.badge";                   // facade, Dock badges
inline constexpr const char* axObserverWork = "com.paneforge.axObserverWork"; // Accessibility watchers

} // namespace paneforge::QueueLabels
