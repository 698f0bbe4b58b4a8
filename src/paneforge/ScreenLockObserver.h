#pragma once

#include <QObject>

#include <optional>

namespace platform {
class SessionMonitor;
}

namespace paneforge {

// Whether the screen is locked or the screensaver runs, from the session's reports; the last report
// decides, whichever source sent it. One shared instance, installed by its owner. Main thread.
class ScreenLockObserver : public QObject {
    Q_OBJECT
public:
    // Observes from construction and becomes the shared instance.
    explicit ScreenLockObserver(platform::SessionMonitor& session, QObject* parent = nullptr);
    ~ScreenLockObserver() override;

    static ScreenLockObserver* shared();

    bool isLocked() const { return m_isLocked; }

Q_SIGNALS:
    // Each change of the state (true: locked or screensaver running); a report that repeats the last
    // value sent is not sent again, while the first report is sent whatever it says.
    void events(bool locked);

private:
    void report(bool locked);

    bool m_isLocked = false;
    std::optional<bool> m_lastSent;
};

} // namespace paneforge
