#pragma once

#include "dock/windows/NativeDockSwipeTap.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProcess;

namespace platform {
class Platform;
}

namespace quayline {

class SettingsUpdateSequence;

// The application's side of the native-Dock hold: while Mission Control runs it drives the hold helper
// `fendrel` over a pipe on the helper's standard input ("engage", "keepAlive" every second, "yield" on the
// first click into one of our windows, "release" a quarter of a second after the session ends). Only where
// the desktop has a system Dock; everything runs on the main thread.
class NativeDockMissionControlHider : public QObject {
    Q_OBJECT
public:
    // What the client asks of the shared expose probe.
    struct ExposeProbe {
        // Whether the system Dock may have slid into view.
        std::function<bool()> mayBeRevealed;
        // Reads Mission Control's state; the completion gets whether it shows, on the main thread.
        std::function<void(bool dockSettled, std::function<void(bool active)> completion)> read;
    };

    static constexpr std::chrono::milliseconds keepAliveInterval{1000};
    static constexpr std::chrono::milliseconds releaseDelay{250};
    static constexpr std::chrono::milliseconds relaunchGuard{5000};
    static constexpr std::chrono::milliseconds launchBackoffLimit{60000};
    static constexpr std::chrono::milliseconds reentryInterval{40};
    static constexpr std::chrono::milliseconds reentryDuration{8000};

    // The helper program beside the application's own executable.
    static QString defaultHelperProgram();
    // Where the hold applies at all: a desktop with a system Dock.
    static bool isSupported(const platform::Platform& platform);

    NativeDockMissionControlHider(platform::Platform& platform, ExposeProbe probe,
                                  QString helperProgram = defaultHelperProgram());
    ~NativeDockMissionControlHider() override;

    // From the presence monitor, with its new Mission Control state.
    void sessionBegan(bool active);
    // Launches the helper while switched on, unless it runs, was just lost or just failed to launch.
    void startHelper();
    // Switches everything off (shutdown).
    void stop();

    bool isEnabled() const { return m_isEnabled; }
    bool isEngaged() const { return m_isEngaged; }
    QProcess* helper() const { return m_helper.get(); }
    int unansweredReadings() const { return m_unansweredReadings; }
    void setUnansweredReadings(int count) { m_unansweredReadings = count; }
    void setOnSessionMayBegin(std::function<void()> action) { m_onSessionMayBegin = std::move(action); }
    NativeDockSwipeTap& swipeTap() { return m_swipeTap; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySetting(bool value);
    void send(const char* command);
    void startKeepAlive();
    void cancelKeepAlive();
    void sessionEnded();
    void release();
    void closeHelper();
    void removeClickMonitor();
    void startReentryWatch();
    void cancelReentryWatch();
    void reentryTick();
    void handleHelperExit(QProcess* process);
    void cancelReleaseWork();
    std::chrono::nanoseconds now() const;

    platform::Platform& m_platform;
    ExposeProbe m_probe;
    const QString m_helperProgram;
    NativeDockSwipeTap m_swipeTap;
    bool m_isEnabled = false;
    bool m_isEngaged = false;
    std::unique_ptr<QProcess> m_helper;
    int m_input = -1;
    std::optional<std::chrono::nanoseconds> m_lastUnexpectedExit;
    // A failed launch is not tried again before this; the wait doubles with each failure in a row.
    std::optional<std::chrono::nanoseconds> m_launchRetryAfter;
    std::chrono::milliseconds m_launchBackoff{0};
    std::optional<platform::Scheduler::Token> m_releaseWork;
    bool m_releaseAfterSwipe = false;
    std::unique_ptr<SettingsUpdateSequence> m_settingsTask;
    bool m_clickMonitor = false;
    int m_unansweredReadings = 0;
    std::optional<platform::Scheduler::Token> m_reentryWatch;
    std::chrono::nanoseconds m_reentryDeadline{0};
    bool m_reentryReadInFlight = false;
    std::optional<platform::Scheduler::Token> m_keepAlive;
    std::function<void()> m_onSessionMayBegin;
    // Helpers whose input was closed: each ends by itself once it has released.
    std::vector<std::unique_ptr<QProcess>> m_closingHelpers;
};

} // namespace quayline
