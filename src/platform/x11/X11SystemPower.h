#pragma once

#include "platform/Scheduler.h"
#include "platform/SystemPower.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>

namespace platform::x11 {

// logind on the system bus: our session's LockSession, then LockedHint watched for a while; a session
// that does not lock is asked once more through the session bus's org.freedesktop.ScreenSaver.Lock.
// Restart and power off ask CanReboot / CanPowerOff first and send Reboot / PowerOff only when the
// answer lets the user do it (perhaps after the system asks for a password).
class X11SystemPower : public SystemPower {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds lockWatch{2};

    X11SystemPower(QDBusConnection systemBus, QDBusConnection sessionBus, Scheduler& scheduler);
    ~X11SystemPower() override;

    void lockScreen() override;
    void request(Action action) override;

private Q_SLOTS:
    void onSessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                    const QStringList& invalidated);
    void onScreenSaverActiveChanged(bool active);

private:
    enum class LockStage { idle, login, screenSaver };

    void lockLoginSession(const QString& sessionPath);
    void watchLoginLock();
    void lockThroughScreenSaver();
    void watchScreenSaverLock();
    void finishLock(bool locked);
    void stopWatching();
    // Runs `work` after the watch unless this attempt has ended by then.
    void scheduleWatchEnd(std::function<void()> work);
    bool isCurrent(quint64 attempt) const { return m_stage != LockStage::idle && attempt == m_attempt; }

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    Scheduler& m_scheduler;

    LockStage m_stage = LockStage::idle;
    quint64 m_attempt = 0;
    QString m_sessionPath;
    bool m_lockedHintSeen = false;
    bool m_screenSaverActiveSeen = false;
    Scheduler::Token m_watchEnd = 0;
    // What went wrong on the way, for the one line logged when the session stays unlocked.
    QStringList m_failures;
};

} // namespace platform::x11
