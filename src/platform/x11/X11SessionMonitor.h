#pragma once

#include "platform/SessionMonitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <atomic>
#include <memory>

namespace platform::x11 {

class X11Connection;

// Screen lock, screensaver, sleep and session presence from the freedesktop services: the
// org.freedesktop.ScreenSaver ActiveChanged signal on the session bus, and on the system bus logind's
// PrepareForSleep and its session object's Lock, Unlock, LockedHint and Active. Idle time comes from
// the X server's screen-saver extension. A missing bus or service is logged once and its facts stay off.
class X11SessionMonitor : public SessionMonitor {
    Q_OBJECT
public:
    X11SessionMonitor(QDBusConnection sessionBus, QDBusConnection systemBus, std::shared_ptr<X11Connection> x);
    ~X11SessionMonitor() override;

    bool isScreenLocked() const override { return m_locked; }
    bool isScreensaverRunning() const override { return m_screensaver; }
    bool isSessionAway() const override { return m_away; }
    std::optional<double> idleSeconds() const override;

private Q_SLOTS:
    void onScreensaverActiveChanged(bool active);
    void onPrepareForSleep(bool start);
    void onSessionLock();
    void onSessionUnlock();
    void onSessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                    const QStringList& invalidated);

private:
    void connectLogind();
    void watchSession(const QString& path);

    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
    std::shared_ptr<X11Connection> m_x;
    QString m_sessionPath;
    std::atomic<bool> m_locked = false;
    std::atomic<bool> m_screensaver = false;
    std::atomic<bool> m_away = false;
};

} // namespace platform::x11
