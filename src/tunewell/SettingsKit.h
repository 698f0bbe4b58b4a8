#pragma once

#include <QMessageBox>

#include <chrono>
#include <cstdint>
#include <functional>

class QObject;

namespace platform {
class Clock;
class Displays;
class FileViewer;
class FrontProcess;
class HapticFeedback;
class Input;
class Pasteboard;
class Scheduler;
} // namespace platform

namespace tunewell {

// What every part of the kit uses from the desktop: delayed steps, the pasteboard, opening links, haptics, how
// alerts run, and the application's relaunch. The application installs it once at start (tests install sim's);
// a part finding a member missing does nothing.
struct SettingsKitServices {
    platform::Scheduler* scheduler = nullptr;
    platform::Pasteboard* pasteboard = nullptr;
    platform::FileViewer* fileViewer = nullptr;
    platform::HapticFeedback* haptics = nullptr;
    // Runs an alert modally and returns its answer (QMessageBox::exec's); none: the alert's own loop.
    std::function<int(QMessageBox&)> alertRunner;
    // Quits and starts a copy that waits for this process; none: restarting does nothing.
    std::function<void()> relaunch;
    platform::Displays* displays = nullptr;         // where the settings window opens
    platform::FrontProcess* frontProcess = nullptr; // brings the settings window forward
    platform::Input* input = nullptr;               // tells a settings window being dragged
    platform::Clock* clock = nullptr;               // the animations' time; none: the process's monotonic time
};

namespace SettingsKit {

void install(SettingsKitServices services);
void uninstall();
const SettingsKitServices& services();

// Runs `work` on the main thread after `delay`, unless `context` is gone by then. Returns the scheduler's token
// (0 without a scheduler, when nothing runs).
std::uint64_t after(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work);
// Runs `work` every `period` until cancelled or `context` is gone. Returns the token (0 without a scheduler).
std::uint64_t every(std::chrono::milliseconds period, const QObject* context, std::function<void()> work);
void cancel(std::uint64_t token);

// Runs `alert` through the installed runner, else its own loop.
int runAlert(QMessageBox& alert);

} // namespace SettingsKit

} // namespace tunewell
