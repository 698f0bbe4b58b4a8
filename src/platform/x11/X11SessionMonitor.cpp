/*
 * Turns D-Bus signals of the screensaver service and of logind into the monitor's own signals, and
 * asks the X server for the idle time on demand. The constructor subscribes to the screensaver,
 * then connectLogind looks up the login session of this process, and watchSession follows that
 * session once the reply names it. m_locked and m_away hold the last known state, against which
 * property changes are compared so that a repeated value is not reported. A missing bus turns off
 * only the part that depends on it.
 */
#include "platform/x11/X11SessionMonitor.h"

#include "platform/x11/LoginServiceNames.h"

#include "platform/x11/X11Connection.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <xcb/screensaver.h>

#include <cstdlib>
#include <unistd.h>

namespace platform::x11 {

namespace {
using namespace loginNames;
Q_LOGGING_CATEGORY(sessionLog, "quayline.platform.session")

constexpr int callTimeoutMs = 2000;

} // namespace

X11SessionMonitor::X11SessionMonitor(QDBusConnection sessionBus, QDBusConnection systemBus,
                                     std::shared_ptr<X11Connection> x)
    : m_sessionBus(std::move(sessionBus))
    , m_systemBus(std::move(systemBus))
    , m_x(std::move(x)) {
    // Only the name's owner may report; anyone else on the bus could fake a lock.
    if (m_sessionBus.isConnected()) {
        // Screensavers differ in which of the two paths they signal from, so both are listened to.
        for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            m_sessionBus.connect(screenSaverService, path, screenSaverService, QStringLiteral("ActiveChanged"), this,
                                 SLOT(onScreensaverActiveChanged(bool)));
    } else {
        qCInfo(sessionLog) << "No session bus: the screensaver state is not followed";
    }
    connectLogind();
}

X11SessionMonitor::~X11SessionMonitor() = default;

// Asynchronous throughout: the dock must not wait for logind at start-up.
void X11SessionMonitor::connectLogind() {
    if (!m_systemBus.isConnected()) {
        qCInfo(sessionLog) << "No system bus: screen lock, sleep and session presence are not followed";
        return;
    }
    // Sleep is announced by logind's manager, not by a session, so it is followed even if the
    // session lookup below fails.
    m_systemBus.connect(loginService, loginManagerPath, loginManager, QStringLiteral("PrepareForSleep"), this,
                        SLOT(onPrepareForSleep(bool)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(loginService, loginManagerPath, loginManager, QStringLiteral("GetSessionByPID"));
    // The method takes a D-Bus uint32 while pid_t is signed; without the cast the call would carry
    // the wrong signature.
    call << quint32(::getpid());
    // As a child of the monitor, the watcher goes with it, so a late reply cannot reach a
    // destroyed monitor.
    auto* pending = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        // Placed before the early return so that each path frees the watcher; the deletion waits
        // for the event loop, so it can still be read below.
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // A timeout counts as an error too. The lookup is not repeated, so watchSession is then
        // not called.
        if (reply.isError() || reply.value().path().isEmpty()) {
            qCInfo(sessionLog) << "No login session of this process: screen lock and session presence are not followed"
                               << reply.error().message();
            return;
        }
        watchSession(reply.value().path());
    });
}

// Subscribes before asking for the current values, so that a change made while GetAll is under way
// still arrives as a signal.
void X11SessionMonitor::watchSession(const QString& path) {
    m_sessionPath = path;
    m_systemBus.connect(loginService, path, loginSession, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    m_systemBus.connect(loginService, path, loginSession, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
    m_systemBus.connect(loginService, path, properties, QStringLiteral("PropertiesChanged"), this,
                        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage call = QDBusMessage::createMethodCall(loginService, path, properties, QStringLiteral("GetAll"));
    call << loginSession;
    auto* pending = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        // On failure m_locked and m_away stay as they are, and the subscriptions above go on
        // working.
        if (reply.isError()) return;
        // The starting state, without reports: nothing changed.
        const QVariantMap values = reply.value();
        if (const auto locked = values.constFind(QStringLiteral("LockedHint")); locked != values.cend())
            m_locked = locked->toBool();
        // m_away is the opposite of logind's Active: Active true gives m_away false. A property
        // absent from the reply leaves its field alone.
        if (const auto active = values.constFind(QStringLiteral("Active")); active != values.cend())
            m_away = !active->toBool();
    });
}

// Waits for a round trip to the X server. Empty when there is no valid connection or the query
// gets no reply, which a caller must tell apart from 0 seconds.
std::optional<double> X11SessionMonitor::idleSeconds() const {
    if (!m_x || !m_x->isValid()) return std::nullopt;
    xcb_connection_t* c = m_x->connection();
    auto* info = xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, m_x->rootWindow()), nullptr);
    if (!info) return std::nullopt;
    // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5, where an integer division would
    // give 1.
    const double seconds = info->ms_since_user_input / 1000.0;
    // An xcb reply is allocated with malloc and belongs to the caller, hence free and not delete.
    std::free(info);
    return seconds;
}

void X11SessionMonitor::onScreensaverActiveChanged(bool active) {
    m_screensaver = active;
    if (active)
        Q_EMIT screensaverStarted();
    else
        Q_EMIT screensaverStopped();
}

// logind sends true just before the system sleeps and false after it has woken.
void X11SessionMonitor::onPrepareForSleep(bool start) {
    if (start)
        Q_EMIT willSleep();
    else
        Q_EMIT didWake();
}

// Runs for logind's Lock signal and for a changed LockedHint. The state is set before the signal
// goes out, so that a directly connected slot sees the new one.
void X11SessionMonitor::onSessionLock() {
    m_locked = true;
    Q_EMIT screenLocked();
}

void X11SessionMonitor::onSessionUnlock() {
    m_locked = false;
    Q_EMIT screenUnlocked();
}

// LockedHint follows the locker's own report; Lock and Unlock are logind's requests to it. Either
// is passed on, and a hint that repeats the state is not a new report.
void X11SessionMonitor::onSessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                                   const QStringList&) {
    // The signal is shared by the interfaces of the session object, and the first argument says
    // whose properties changed.
    if (interfaceName != loginSession) return;
    if (const auto hint = changed.constFind(QStringLiteral("LockedHint")); hint != changed.cend()) {
        const bool locked = hint->toBool();
        // After a Lock signal m_locked is already true, so the LockedHint true that follows is
        // silent; a later LockedHint false differs and reports the unlock.
        if (locked != m_locked) {
            if (locked)
                onSessionLock();
            else
                onSessionUnlock();
        }
    }
    // A property missing from the map is not a change to false, so it is looked up before it is
    // read.
    if (const auto active = changed.constFind(QStringLiteral("Active")); active != changed.cend()) {
        const bool away = !active->toBool();
        if (away != m_away) {
            m_away = away;
            Q_EMIT sessionAwayChanged(away);
        }
    }
}

} // namespace platform::x11
