#include "platform/x11/X11SystemPower.h"

#include "platform/x11/LoginServiceNames.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <unistd.h>

namespace platform::x11 {

namespace {
using namespace loginNames;
Q_LOGGING_CATEGORY(powerLog, "quayline.platform.power")

const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString lockedHint = QStringLiteral("LockedHint");
constexpr int callTimeoutMs = 5000;
// Long enough for the user to answer the system's password prompt.
constexpr int authorizedCallTimeoutMs = 5 * 60 * 1000;

template <class... Reply, class Handler>
void whenAnswered(QObject* context, const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs,
                  Handler handler) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         handler(QDBusPendingReply<Reply...>(*finished));
                     });
}

struct PowerNames {
    QString can;
    QString act;
    const char* what;
};

PowerNames namesOf(SystemPower::Action action) {
    if (action == SystemPower::Action::restart)
        return {QStringLiteral("CanReboot"), QStringLiteral("Reboot"), "Restart"};
    return {QStringLiteral("CanPowerOff"), QStringLiteral("PowerOff"), "Power off"};
}

} // namespace

X11SystemPower::X11SystemPower(QDBusConnection systemBus, QDBusConnection sessionBus, Scheduler& scheduler)
    : m_systemBus(std::move(systemBus))
    , m_sessionBus(std::move(sessionBus))
    , m_scheduler(scheduler) {}

X11SystemPower::~X11SystemPower() {
    if (m_watchEnd) m_scheduler.cancel(m_watchEnd);
}

void X11SystemPower::lockScreen() {
    if (m_stage != LockStage::idle) return; // the attempt under way answers this request too
    ++m_attempt;
    m_failures.clear();
    m_lockedHintSeen = false;
    m_screenSaverActiveSeen = false;
    m_stage = LockStage::login;
    if (!m_systemBus.isConnected()) {
        m_failures << QStringLiteral("no system bus");
        lockThroughScreenSaver();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(loginService, loginManagerPath, loginManager, QStringLiteral("GetSessionByPID"));
    call << quint32(::getpid());
    const quint64 attempt = m_attempt;
    whenAnswered<QDBusObjectPath>(this, m_systemBus, call, callTimeoutMs, [this, attempt](const auto& reply) {
        if (!isCurrent(attempt)) return;
        if (reply.isError() || reply.value().path().isEmpty()) {
            m_failures << QStringLiteral("no login session of this process (%1)").arg(reply.error().message());
            lockThroughScreenSaver();
            return;
        }
        lockLoginSession(reply.value().path());
    });
}

// LockSession takes the session's id, which the object path only carries escaped.
void X11SystemPower::lockLoginSession(const QString& sessionPath) {
    m_sessionPath = sessionPath;
    m_systemBus.connect(loginService, sessionPath, properties, QStringLiteral("PropertiesChanged"), this,
                        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(loginService, sessionPath, properties, QStringLiteral("Get"));
    get << loginSession << QStringLiteral("Id");
    const quint64 attempt = m_attempt;
    whenAnswered<QDBusVariant>(this, m_systemBus, get, callTimeoutMs, [this, attempt](const auto& idReply) {
        if (!isCurrent(attempt)) return;
        const QString id = idReply.isError() ? QString() : idReply.value().variant().toString();
        if (id.isEmpty()) {
            m_failures << QStringLiteral("the login session has no id (%1)").arg(idReply.error().message());
            lockThroughScreenSaver();
            return;
        }
        QDBusMessage lock =
            QDBusMessage::createMethodCall(loginService, loginManagerPath, loginManager, QStringLiteral("LockSession"));
        lock << id;
        whenAnswered<>(this, m_systemBus, lock, callTimeoutMs, [this, attempt](const auto& lockReply) {
            if (!isCurrent(attempt)) return;
            if (lockReply.isError()) {
                m_failures << QStringLiteral("LockSession failed (%1)").arg(lockReply.error().message());
                lockThroughScreenSaver();
                return;
            }
            watchLoginLock();
        });
    });
}

// The locker reports through LockedHint; a session that is not locked by the end of the watch
// gets the screen saver's lock.
void X11SystemPower::watchLoginLock() {
    if (m_lockedHintSeen) {
        finishLock(true);
        return;
    }
    scheduleWatchEnd([this] {
        QDBusMessage get =
            QDBusMessage::createMethodCall(loginService, m_sessionPath, properties, QStringLiteral("Get"));
        get << loginSession << lockedHint;
        const quint64 attempt = m_attempt;
        whenAnswered<QDBusVariant>(this, m_systemBus, get, callTimeoutMs, [this, attempt](const auto& reply) {
            if (!isCurrent(attempt)) return;
            if (m_lockedHintSeen || (!reply.isError() && reply.value().variant().toBool())) {
                finishLock(true);
                return;
            }
            m_failures << QStringLiteral("logind's session did not report a lock within %1 s")
                              .arg(std::chrono::seconds(lockWatch).count());
            lockThroughScreenSaver();
        });
    });
}

void X11SystemPower::lockThroughScreenSaver() {
    m_stage = LockStage::screenSaver;
    if (!m_sessionBus.isConnected()) {
        m_failures << QStringLiteral("no session bus for the screen saver");
        finishLock(false);
        return;
    }
    m_sessionBus.connect(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("ActiveChanged"), this,
                         SLOT(onScreenSaverActiveChanged(bool)));
    const QDBusMessage lock =
        QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Lock"));
    const quint64 attempt = m_attempt;
    whenAnswered<>(this, m_sessionBus, lock, callTimeoutMs, [this, attempt](const auto& reply) {
        if (!isCurrent(attempt)) return;
        if (reply.isError()) {
            m_failures << QStringLiteral("the screen saver's Lock failed (%1)").arg(reply.error().message());
            finishLock(m_lockedHintSeen);
            return;
        }
        watchScreenSaverLock();
    });
}

// A screen saver that locks shows itself: active, or logind's hint set by the locker.
void X11SystemPower::watchScreenSaverLock() {
    if (m_lockedHintSeen || m_screenSaverActiveSeen) {
        finishLock(true);
        return;
    }
    scheduleWatchEnd([this] {
        const QDBusMessage get = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                                QStringLiteral("GetActive"));
        const quint64 attempt = m_attempt;
        whenAnswered<bool>(this, m_sessionBus, get, callTimeoutMs, [this, attempt](const auto& reply) {
            if (!isCurrent(attempt)) return;
            const bool active = !reply.isError() && reply.value();
            if (!(active || m_lockedHintSeen || m_screenSaverActiveSeen))
                m_failures << QStringLiteral("the screen saver did not lock within %1 s")
                                  .arg(std::chrono::seconds(lockWatch).count());
            finishLock(active || m_lockedHintSeen || m_screenSaverActiveSeen);
        });
    });
}

void X11SystemPower::scheduleWatchEnd(std::function<void()> work) {
    const quint64 attempt = m_attempt;
    m_watchEnd = m_scheduler.scheduleAfter(lockWatch, [this, attempt, work = std::move(work)] {
        if (!isCurrent(attempt)) return;
        m_watchEnd = 0;
        work();
    });
}

void X11SystemPower::finishLock(bool locked) {
    stopWatching();
    m_stage = LockStage::idle;
    if (!locked) qCWarning(powerLog).noquote() << "The screen was not locked:" << m_failures.join(QStringLiteral("; "));
    Q_EMIT lockFinished(locked);
}

void X11SystemPower::stopWatching() {
    if (m_watchEnd) m_scheduler.cancel(m_watchEnd);
    m_watchEnd = 0;
    if (!m_sessionPath.isEmpty())
        m_systemBus.disconnect(loginService, m_sessionPath, properties, QStringLiteral("PropertiesChanged"), this,
                               SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    m_sessionPath.clear();
    if (m_sessionBus.isConnected())
        m_sessionBus.disconnect(screenSaverService, screenSaverPath, screenSaverService,
                                QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActiveChanged(bool)));
}

void X11SystemPower::onSessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                                const QStringList&) {
    if (m_stage == LockStage::idle || interfaceName != loginSession) return;
    const auto hint = changed.constFind(lockedHint);
    if (hint == changed.cend() || !hint->toBool()) return;
    m_lockedHintSeen = true;
    // Before the lock call has been answered the watch has not begun; it ends at once when it does.
    if (m_watchEnd) finishLock(true);
}

void X11SystemPower::onScreenSaverActiveChanged(bool active) {
    if (m_stage != LockStage::screenSaver || !active) return;
    m_screenSaverActiveSeen = true;
    if (m_watchEnd) finishLock(true);
}

void X11SystemPower::request(Action action) {
    const PowerNames names = namesOf(action);
    if (!m_systemBus.isConnected()) {
        qCWarning(powerLog).noquote() << names.what << "was not asked for: there is no system bus";
        Q_EMIT requestFinished(action, false);
        return;
    }
    QDBusMessage can = QDBusMessage::createMethodCall(loginService, loginManagerPath, loginManager, names.can);
    whenAnswered<QString>(this, m_systemBus, can, callTimeoutMs, [this, action, names](const auto& reply) {
        const QString answer = reply.isError() ? QString() : reply.value();
        // "challenge": allowed once the user proves the right to, which the system asks for itself.
        if (answer != QLatin1String("yes") && answer != QLatin1String("challenge")) {
            qCWarning(powerLog).noquote() << names.what << "was not asked for:" << names.can << "answered"
                                          << (reply.isError() ? reply.error().message() : answer);
            Q_EMIT requestFinished(action, false);
            return;
        }
        QDBusMessage act = QDBusMessage::createMethodCall(loginService, loginManagerPath, loginManager, names.act);
        act << true; // interactive: the system may ask for a password
        act.setInteractiveAuthorizationAllowed(true);
        whenAnswered<>(this, m_systemBus, act, authorizedCallTimeoutMs, [names](const auto& done) {
            if (done.isError()) qCWarning(powerLog).noquote() << names.what << "failed:" << done.error().message();
        });
        Q_EMIT requestFinished(action, true);
    });
}

} // namespace platform::x11
