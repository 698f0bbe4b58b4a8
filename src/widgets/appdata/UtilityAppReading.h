#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

// How reading another application by script went.
enum class UtilityAppReadStatus { ok, notRunning, notAuthorized, failed };

// How one script run ended, as the application's script runner reports it.
struct UtilityScriptResult {
    enum class Kind { output, failed, notAuthorized };
    Kind kind = Kind::output;
    QString text; // output: what the script printed, one trailing line feed removed; failed: the error

    bool operator==(const UtilityScriptResult&) const = default;
};

// Reads data that lives in another application by running a script against it, over the runner the application
// installs (its script runner with a time-out). Main thread.
class UtilityAppReading {
public:
    // Runs the script with a time-out and calls `done` once, on any thread.
    using AsyncRunner = std::function<void(const QString& source, std::chrono::milliseconds timeout,
                                           std::function<void(UtilityScriptResult)> done)>;
    // Runs the script and drops its result.
    using DetachedRunner = std::function<void(const QString& source)>;

    static void install(platform::Platform* platform, AsyncRunner runAsync = {}, DetachedRunner runDetached = {});
    static platform::Platform* platform();

    static constexpr std::chrono::milliseconds scriptTimeout{30'000};
    static constexpr const char* notRunningAnswer = "NOTRUNNING";

    // Reads the application with the bundle identifier: never starts it (nothing runs when it does not run), and
    // answers with records only when the status is ok. `done` runs once, on the main thread.
    static void runAppReadingScript(const QString& source, const QString& bundleIdentifier,
                                    std::function<void(UtilityAppReadStatus, QList<QStringList>)> done);
    static void runDetached(const QString& source);

    // Whether an application with the bundle identifier is installed: without one, nothing offers to open it.
    static bool isInstalled(const QString& bundleIdentifier);
    // Whether an application with the bundle identifier runs now.
    static bool isRunning(const QString& bundleIdentifier);
    // What a runner's result means once the target application was found running; `stillRunning` is asked after a
    // failure.
    static std::pair<UtilityAppReadStatus, QList<QStringList>> interpret(const UtilityScriptResult& result,
                                                                         const std::function<bool()>& stillRunning);
};

} // namespace quayline
