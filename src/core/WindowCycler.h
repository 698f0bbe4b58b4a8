#pragma once

#include "platform/RunningApp.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class WindowCyclingProtocol;

// The fields of a dock app state that window cycling reads, with the state's own activate-or-launch.
struct WindowCyclingApp {
    QString key;
    std::optional<platform::RunningApp> runningApp;
    std::optional<quint32> windowID; // the one window an icon stands for
    std::function<void()> activateOrLaunch;
};

// Repeated clicks on one app icon walk through that app's windows, most recently used first, wrapping
// around and following windows that opened or closed in between. One cycle state per process, reached
// through shared(); main thread only. Both operations return at once and focus on a later turn of the loop.
class WindowCycler : public QObject {
    Q_OBJECT
public:
    WindowCycler(platform::Platform& platform, WindowCyclingProtocol& windows);
    ~WindowCycler() override;

    static WindowCycler* shared();
    static void setShared(WindowCycler* instance);

    // Brings the app's next window to the front, or activates or launches the app when it has none.
    void cycle(const WindowCyclingApp& app);
    // Brings the app's bound window to the front; a cycle when there is none or it cannot be found.
    void focusWindow(const WindowCyclingApp& app);

    // Forgets the cycle, so that the next click on any icon starts a fresh one.
    void resetCycle();

    const std::optional<QString>& cycleKey() const { return m_cycleKey; }
    std::optional<quint32> lastWindowID() const { return m_lastWindowID; }
    const QList<quint32>& cycleOrder() const { return m_cycleOrder; }

private:
    void launch(const WindowCyclingApp& app, const QString& message, const QString& details);
    // The bound window, found by the window package after it was not among the app's tracked windows.
    void focusFoundWindow(const QString& key, quint32 windowNumber);

    platform::Platform& m_platform;
    WindowCyclingProtocol& m_windows;
    std::optional<QString> m_cycleKey;
    std::optional<quint32> m_lastWindowID;
    QList<quint32> m_cycleOrder;
};

} // namespace quayline
