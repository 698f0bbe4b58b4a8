#pragma once

#include <QString>

#include <optional>

namespace platform {
class Clock;
class FileLocations;
class Scheduler;
} // namespace platform

namespace quayline {

// The application's one diagnostic log: "VovudidaZov-Debug.log" in the temporary folder, re-created with
// a session header at each launch, and written in batches on the serial queue "DebugLogger" only while
// `debugModeEnabled` is on. Callers never wait for the disk. Before install() every line is dropped.
class DebugLogger {
public:
    // Reads `debugModeEnabled` from the settings store, which must be installed first. The platform's
    // facilities must outlive the logger.
    static void install(const platform::FileLocations& locations, platform::Scheduler& scheduler,
                        const platform::Clock& clock);
    // Writes the pending lines, ends the observation and closes the file (shutdown, tests).
    static void uninstall();
    // Any thread: writes the queued lines now, for an end that comes without uninstall().
    static void writePending();

    // Main thread, once: follows `debugModeEnabled` and re-creates the file with the session header.
    static void startObserving();

    // Any thread. Queues "[time stamp] message - details" when logging is on; a null `details` adds nothing.
    static void log(const QString& message, const QString& details = {});
    // Any thread: a line of the window package, tagged "[Paneforge:<level>] ".
    static void logPackageMessage(const QString& level, const QString& message, const QString& details = {});

    static bool isEnabled();

    // The log file while one exists; none before install() or when the temporary folder is refused.
    static std::optional<QString> logFilePath();
    // Copies the log, its pending lines written first, to `destination`: into a new file beside it (only ours,
    // 0600), synced and then renamed over it, so that a failure at any step leaves what stood there untouched.
    // Returns why it failed; none when the copy is in place.
    static std::optional<QString> exportLog(const QString& destination);

    // A flag as the details of a log line write it.
    static QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
};

} // namespace quayline
