#pragma once

#include "core/AppleScriptRecords.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QThreadPool;

namespace platform {
class Platform;
}

namespace quayline {

// How a script run ended. `notAuthorized`: the system refused the script's Apple Events because the
// user has not allowed Automation for the target application.
struct AppleScriptResult {
    enum class Kind { output, failed, notAuthorized };

    Kind kind = Kind::output;
    QString text; // output: what the script printed; failed: the error description

    static AppleScriptResult output(QString text) { return {Kind::output, std::move(text)}; }
    static AppleScriptResult failed(QString description) { return {Kind::failed, std::move(description)}; }
    static AppleScriptResult notAuthorized() { return {Kind::notAuthorized, {}}; }

    bool operator==(const AppleScriptResult&) const = default;
};

// Runs the script and blocks the calling thread until it ends; never on the main thread. With a
// time-out, a script still running then is asked to end, and killed when it has not ended after a
// short grace period, both counted on threads of their own.
AppleScriptResult runAppleScript(platform::Platform& platform, const QString& source,
                                 std::optional<std::chrono::milliseconds> timeout);
// The threads scripts run on, never Qt's global pool: a script that does not end holds none of painting's.
QThreadPool& appleScriptPool();
// Runs the script on `appleScriptPool` without a time-out and drops the result.
void runAppleScriptDetached(platform::Platform& platform, const QString& source);
// Runs the script on `appleScriptPool`; the future finishes exactly once with the result, at the latest at the
// time-out and its grace period, whatever the main thread is doing.
QFuture<AppleScriptResult> runAppleScriptAsync(platform::Platform& platform, const QString& source,
                                               std::chrono::milliseconds timeout);

} // namespace quayline
