/*
 * Hands out process objects that run nothing and only follow their scripted answer. The runner and
 * its processes share one State, whose mutex guards the table, the counters and each process's
 * running flag, and whose condition variable wakes the waiting threads. A process stops running
 * either on its own, through terminate() or kill(), or together with the others when
 * finishRunningScripts() moves the round on.
 */
#include "platform/sim/SimScriptRunner.h"

#include <csignal>

namespace platform::sim {

class SimScriptRunner::Process : public ScriptProcess {
public:
    Process(std::shared_ptr<State> state, Answer answer)
        : m_state(std::move(state))
        , m_answer(std::move(answer))
        , m_running(m_answer.runsUntilEnded)
        , m_round(m_state->finishRound) {}

    bool isRunning() const override {
        std::lock_guard lock(m_state->mutex);
        return runningLocked();
    }

    void terminate() override {
        std::lock_guard lock(m_state->mutex);
        if (!runningLocked()) return;
        ++m_state->terminationRequests;
        if (!m_answer.ignoresTermination) end(SIGTERM);
    }

    void kill() override {
        std::lock_guard lock(m_state->mutex);
        if (!runningLocked()) return;
        ++m_state->kills;
        end(SIGKILL);
    }

    // Returns at once for an answer that does not run until ended. The wait gives up the mutex
    // while blocked, which lets other threads end the process or read the waiting count.
    ScriptExit waitForExit() override {
        std::unique_lock lock(m_state->mutex);
        ++m_state->waiting;
        m_state->changed.wait(lock, [this] { return !runningLocked(); });
        --m_state->waiting;
        return {m_answer.exitStatus, m_answer.standardOutput, m_answer.standardError};
    }

private:
    // Under the state's lock.
    bool runningLocked() const { return m_running && m_round == m_state->finishRound; }

    // Call with the state's lock held. The signal number replaces the scripted exit status, while
    // the scripted outputs stay.
    void end(int signal) {
        m_running = false;
        m_answer.exitStatus = signal;
        m_state->changed.notify_all();
    }

    // Declaration order matters: the constructor initialises m_running from m_answer and m_round
    // from m_state, so both must come first.
    std::shared_ptr<State> m_state;
    Answer m_answer;
    bool m_running;
    int m_round;
};

SimScriptRunner::SimScriptRunner()
    : m_state(std::make_shared<State>()) {
    m_state->defaultAnswer.exitStatus = 1;
    m_state->defaultAnswer.standardError = "no answer scripted for this script";
}

SimScriptRunner::~SimScriptRunner() = default;

std::shared_ptr<ScriptProcess> SimScriptRunner::start(const QString& source, QString* error) {
    Answer answer;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->started.append(source);
        const auto found = m_state->answers.find(source);
        answer = found != m_state->answers.end() ? found->second : m_state->defaultAnswer;
    }
    // A failed start is still listed in startedSources(), since the source was appended above.
    if (answer.startError) {
        if (error) *error = *answer.startError;
        return nullptr;
    }
    return std::make_shared<Process>(m_state, std::move(answer));
}

void SimScriptRunner::setAnswer(const QString& source, Answer answer) {
    std::lock_guard lock(m_state->mutex);
    m_state->answers[source] = std::move(answer);
}

void SimScriptRunner::setDefaultAnswer(Answer answer) {
    std::lock_guard lock(m_state->mutex);
    m_state->defaultAnswer = std::move(answer);
}

void SimScriptRunner::finishRunningScripts() {
    std::lock_guard lock(m_state->mutex);
    // One increment ends all earlier runs without a list of them, and their exit status stays as
    // scripted.
    ++m_state->finishRound;
    m_state->changed.notify_all();
}

QStringList SimScriptRunner::startedSources() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->started;
}

int SimScriptRunner::waitingRuns() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->waiting;
}

int SimScriptRunner::terminationRequests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->terminationRequests;
}

int SimScriptRunner::kills() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->kills;
}

} // namespace platform::sim
