#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quayline {

// Watches each call into a bundle's untried code from a thread of its own. Code loaded into the process cannot be
// stopped safely, so a call that runs past its deadline, or grows the process by more than its bound, ends the
// process: the crash marker is rewritten to name the bundle and why, and the program is started anew in its place
// (at most `maximumRestarts` times in a row, counted in its environment), so that its next pass sets the bundle
// aside and comes up without it. A call that crashed is left to its crash while it is reported, up to a bound far
// past the deadline. Idle while nothing is watched: no wake-ups.
class PluginWatchdog {
public:
    enum class Overrun { deadline, memory };

    struct Limits {
        std::chrono::milliseconds deadline{6000};
        std::size_t memoryGrowth = std::size_t(512) * 1024 * 1024;
        std::chrono::milliseconds samplingInterval{20};
        // How long past the deadline a crash in the call may take to be reported before it is taken for a hang.
        std::chrono::milliseconds crashReport{60000};
    };
    static constexpr int maximumRestarts = 3;
    static constexpr const char* restartCountVariable = "QUAYLINE_WIDGET_RESTARTS";

    // What the watchdog does on an overrun, on its own thread: by default writes the marker and starts the program
    // anew (or exits). A test may hand in its own. It runs under the watchdog's lock, so watch() and stop() wait for
    // it to end; it must call neither.
    using OverrunAction = std::function<void(const QByteArray& bundlePath, Overrun overrun)>;

    PluginWatchdog(QString markerPath, Limits limits);
    ~PluginWatchdog();
    PluginWatchdog(const PluginWatchdog&) = delete;
    PluginWatchdog& operator=(const PluginWatchdog&) = delete;

    // From now until stop(), the main thread runs the bundle's code.
    void watch(const QString& bundlePath);
    void stop();

    void setOverrunAction(OverrunAction action);
    const Limits& limits() const { return m_limits; }

    // The process's resident bytes now; 0 when it cannot be read.
    static std::size_t residentBytes();

private:
    void run();
    void overrun(const QByteArray& bundlePath, Overrun overrun);
    void restartOrExit();

    QByteArray m_markerPath;
    Limits m_limits;
    std::vector<std::string> m_arguments;
    int m_restarts = 0;
    OverrunAction m_action;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QByteArray> m_watched;
    std::size_t m_baseline = 0;
    std::chrono::steady_clock::time_point m_deadline;
    unsigned m_round = 0;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace quayline
