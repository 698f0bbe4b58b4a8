#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

// How a script process ended.
struct ScriptExit {
    int status = 0; // 0 for success; a terminated run ends with the signal's number
    QByteArray standardOutput;
    QByteArray standardError;
};

// One running script. Every operation is safe from any thread.
class ScriptProcess {
public:
    virtual ~ScriptProcess() = default;

    virtual bool isRunning() const = 0;
    // Asks the script to end (SIGTERM); nothing once it has ended.
    virtual void terminate() = 0;
    // Ends it at once (SIGKILL); nothing once it has ended.
    virtual void kill() = 0;
    // Blocks until the script has ended, both outputs read to their ends together.
    virtual ScriptExit waitForExit() = 0;
};

// Runs AppleScript source text in a process of its own. Linux has no such host: there every start
// fails with the reason.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // Nothing, with the platform's description in `error`, when the script cannot be started. Any thread.
    virtual std::shared_ptr<ScriptProcess> start(const QString& source, QString* error) = 0;

protected:
    ScriptRunner() = default;
};

} // namespace platform
