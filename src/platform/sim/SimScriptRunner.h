#pragma once

#include "platform/ScriptRunner.h"

#include <QStringList>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace platform::sim {

// Scripts answered from a table: each source text gets its scripted answer, others the default one.
// Safe from any thread, as the product runs scripts on background threads.
class SimScriptRunner : public ScriptRunner {
public:
    struct Answer {
        int exitStatus = 0;
        QByteArray standardOutput;
        QByteArray standardError;
        // The script runs until it is terminated or killed, then ends with these outputs.
        bool runsUntilEnded = false;
        // With runsUntilEnded: a termination request is ignored, only a kill ends it.
        bool ignoresTermination = false;
        // The script cannot be started, for this reason.
        std::optional<QString> startError;
    };

    SimScriptRunner();
    ~SimScriptRunner() override;

    std::shared_ptr<ScriptProcess> start(const QString& source, QString* error) override;

    // Scripting.
    void setAnswer(const QString& source, Answer answer);
    void setDefaultAnswer(Answer answer);
    // Every script running now ends by itself, with its answer's status and outputs.
    void finishRunningScripts();

    // The source texts started so far, in order.
    QStringList startedSources() const;
    // Runs now blocked in waitForExit: a run that waits there has scheduled its time-out already.
    int waitingRuns() const;
    int terminationRequests() const;
    int kills() const;

private:
    class Process;

    // Shared with the processes, which may outlive the runner.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::map<QString, Answer> answers;
        Answer defaultAnswer;
        QStringList started;
        int waiting = 0;
        int terminationRequests = 0;
        int kills = 0;
        int finishRound = 0; // finishRunningScripts() ends the runs started in earlier rounds
    };

    std::shared_ptr<State> m_state;
};

} // namespace platform::sim
