#pragma once

#include "platform/SerialQueue.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QString>

namespace platform {
class Platform;
}

namespace paneforge {

class AXUIElement;
class DockAXObserver;

// Announces every window that has just been minimized into the Dock, from the Dock's new
// "AXMinimizedWindowDockItem" tiles, which carry only a title (window id 0). Where the desktop has no
// Dock, a window that becomes minimized (iconic) is announced with its title and its id. Start and stop from the
// main thread; the titles are sent on the tracker's queue.
class MinimizeTransitionTracker : public QObject {
    Q_OBJECT
public:
    MinimizeTransitionTracker(platform::Platform& platform, DockAXObserver& dockObserver, QObject* parent = nullptr);
    ~MinimizeTransitionTracker() override;

    void start();
    void stop();
    bool isActive() const;

Q_SIGNALS:
    void windowMinimized(const QString& title, quint32 windowID);

private:
    void handleCreatedElement(const AXUIElement& element);

    platform::Platform& m_platform;
    DockAXObserver& m_dockObserver;
    mutable QMutex m_activeLock;
    bool m_isActive = false;
    QMetaObject::Connection m_windowObservation; // without a Dock
    platform::SerialQueue m_queue;               // last: finishes its work before the rest goes
};

} // namespace paneforge
