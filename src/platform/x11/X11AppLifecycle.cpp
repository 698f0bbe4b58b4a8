#include "platform/x11/X11AppLifecycle.h"

#include "platform/TerminationSignals.h"
#include "platform/x11/X11DisplayLoss.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform::x11 {

// The object behind /com/vovudidazov/quayline. Each call is answered once its caller is known (see
// X11AppLifecycle::admitCall); nothing here waits for the bus.
class ApplicationBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vovudidazov.quayline.Application")
public:
    explicit ApplicationBusObject(X11AppLifecycle& lifecycle)
        : m_lifecycle(lifecycle) {}

public Q_SLOTS:
    void Activate() { admit(X11AppLifecycle::BusRequest::activate); }
    void Quit() { admit(X11AppLifecycle::BusRequest::quit); }

private:
    void admit(X11AppLifecycle::BusRequest request) {
        setDelayedReply(true);
        m_lifecycle.admitCall(message(), request);
    }

    X11AppLifecycle& m_lifecycle;
};

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// What libdbus tells its own connection when the bus goes away.
const QString localPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString localInterface = QStringLiteral("org.freedesktop.DBus.Local");
const QString disconnectedSignal = QStringLiteral("Disconnected");

} // namespace

X11AppLifecycle::X11AppLifecycle(QDBusConnection bus, QString busName)
    : m_bus(std::move(bus))
    , m_busName(std::move(busName))
    , m_displayLoss(std::make_unique<X11DisplayLoss>()) {
    if (m_busName.endsWith(QLatin1String(".debug"))) m_busName.chop(6);
    if (m_bus.isConnected())
        m_bus.connect(QString(), localPath, localInterface, disconnectedSignal, this, SLOT(onBusDisconnected()));
}

X11AppLifecycle::~X11AppLifecycle() {
    m_bus.disconnect(QString(), localPath, localInterface, disconnectedSignal, this, SLOT(onBusDisconnected()));
    if (m_busObject) {
        m_bus.disconnect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameLost"), this,
                         SLOT(onNameLost(QString)));
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
        if (m_status == InstanceNameStatus::owned) m_bus.interface()->unregisterService(m_busName);
    }
}

void X11AppLifecycle::becomeAccessory() {
    m_activationPolicy = ActivationPolicy::accessory;
    // The docks and the status item keep it running, not its windows.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void X11AppLifecycle::markAccessoryWindow(QWindow* window) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11) return;
    xcb_connection_t* connection = x11->connection();
    const auto xWindow = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE) return;

    if (window->isVisible()) {
        // A mapped window's state belongs to the window manager: ask it.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xWindow;
        event.type = state;
        event.data.data32[0] = 1; // _NET_WM_STATE_ADD
        event.data.data32[1] = skipTaskbar;
        event.data.data32[2] = skipPager;
        event.data.data32[3] = 1; // from a normal application
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, xWindow), nullptr);
        if (!tree) return;
        const xcb_window_t root = tree->root;
        free(tree);
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        // Before mapping the property is ours; Qt merges its own states into it on show().
        std::vector<xcb_atom_t> atoms;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, xWindow, state, XCB_ATOM_ATOM, 0, 1024);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
            if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
                const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
            }
            free(reply);
        }
        for (const xcb_atom_t wanted : {skipTaskbar, skipPager})
            if (std::find(atoms.begin(), atoms.end(), wanted) == atoms.end()) atoms.push_back(wanted);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xWindow, state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
    }
    xcb_flush(connection);
}

void X11AppLifecycle::handleTerminationSignals() {
    if (m_terminationSignals) return;
    m_terminationSignals = std::make_unique<TerminationSignals>();
    connect(m_terminationSignals.get(), &TerminationSignals::raised, this, &X11AppLifecycle::quitRequested);
}

InstanceNameStatus X11AppLifecycle::claimSingleInstanceName() {
    if (m_status != InstanceNameStatus::notClaimed) return m_status;
    if (!m_bus.isConnected() || !m_bus.interface()) {
        const QString reason =
            m_bus.lastError().isValid() ? m_bus.lastError().message() : QStringLiteral("no session bus");
        m_busUnavailableNote = QStringLiteral("D-Bus off: %1").arg(reason);
        m_status = InstanceNameStatus::busUnavailable;
        return m_status;
    }
    QDBusConnectionInterface* bus = m_bus.interface();
    // Who holds the name now, asked before it moves to us.
    const QString olderCopy = bus->serviceOwner(m_busName).value();
    const QDBusReply<uint> olderPid = bus->servicePid(m_busName);
    const QDBusReply<uint> olderUid = bus->serviceUid(m_busName);

    // The object is there before the name, so a caller who sees the name finds the object.
    m_busObject = std::make_unique<ApplicationBusObject>(*this);
    m_bus.registerObject(QString::fromLatin1(objectPath), m_busObject.get(), QDBusConnection::ExportAllSlots);
    m_bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameLost"), this, SLOT(onNameLost(QString)));
    // A launch that would have handed over to a running copy of this program, had there been one, still does when
    // one has taken the name since it looked: the name is taken only when free, so two copies started together
    // settle on one instead of each replacing the other.
    if (m_handsOverToRunningCopy) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> free = bus->registerService(
            m_busName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::AllowReplacement);
        if (free.isValid() && free.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_status = InstanceNameStatus::owned;
            return m_status;
        }
        if (askRunningCopyToReopen(instanceHandOverTimeout)) {
            m_bus.unregisterObject(QString::fromLatin1(objectPath));
            m_status = InstanceNameStatus::handedOver;
            return m_status;
        }
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        m_busName, QDBusConnectionInterface::ReplaceExistingService, QDBusConnectionInterface::AllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_status = InstanceNameStatus::refused;
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
        return m_status;
    }
    m_status = InstanceNameStatus::owned;
    if (olderCopy.isEmpty() || olderCopy == m_bus.baseService()) return m_status;

    // The older copy heard NameLost and is running its shutdown; its connection closes as it exits.
    m_replacedInstanceCount = 1;
    const pid_t pid = olderPid.isValid() ? pid_t(olderPid.value()) : 0;
    // A copy in this very process (tests) cannot end, and must not be waited for.
    if (pid == getpid()) return m_status;
    if (waitUntilConnectionCloses(olderCopy, instanceHandOverTimeout)) return m_status;
    // Still there after the hand-over time: stopped or hung. Only a process of our own user is
    // killed, and only while the pid still belongs to that connection.
    if (pid > 1 && olderUid.isValid() && olderUid.value() == getuid()) {
        const QDBusReply<uint> pidNow = bus->servicePid(olderCopy);
        if (pidNow.isValid() && pid_t(pidNow.value()) == pid) ::kill(pid, SIGKILL);
        waitUntilConnectionCloses(olderCopy, std::chrono::seconds(2));
    }
    return m_status;
}

bool X11AppLifecycle::reopenRunningCopy(std::chrono::milliseconds timeout) {
    if (m_status != InstanceNameStatus::notClaimed || !m_bus.isConnected() || !m_bus.interface()) return false;
    m_handsOverToRunningCopy = true;
    return askRunningCopyToReopen(timeout);
}

bool X11AppLifecycle::askRunningCopyToReopen(std::chrono::milliseconds timeout) {
    QDBusConnectionInterface* bus = m_bus.interface();
    const QDBusReply<QString> owner = bus->serviceOwner(m_busName);
    if (!owner.isValid() || owner.value().isEmpty() || owner.value() == m_bus.baseService()) return false;
    const QDBusReply<uint> pid = bus->servicePid(owner.value());
    const QDBusReply<uint> uid = bus->serviceUid(owner.value());
    if (!pid.isValid() || !uid.isValid() || uid.value() != getuid() || pid_t(pid.value()) == getpid()) return false;
    // The same file: a rebuilt or updated program reads as "(deleted)" there, and replaces the copy instead.
    const QString runningExecutable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid.value()));
    const QString ownExecutable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (runningExecutable.isEmpty() || runningExecutable != ownExecutable) return false;
    // A copy that did not answer the launch's ask in time is not asked again at the claim: a second Activate would
    // queue behind the first, and a copy that answers late (stopped, or slow under load) answers the first. The wait
    // goes on for that answer instead, so that a copy that is only slow is not replaced.
    if (!m_reopenCall || m_reopenTarget != owner.value()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(owner.value(), QString::fromLatin1(objectPath),
                                           QString::fromLatin1(interfaceName), QStringLiteral("Activate"));
        m_reopenCall = std::make_unique<QDBusPendingCall>(m_bus.asyncCall(call, int(reopenCallLifetime.count())));
        m_reopenTarget = owner.value();
    }
    QElapsedTimer clock;
    clock.start();
    // The bus's own thread takes the answer in; launch waits here on purpose, as for the name's hand-over.
    while (!m_reopenCall->isFinished() && clock.elapsed() < timeout.count())
        QThread::msleep(10);
    if (!m_reopenCall->isFinished()) return false;
    const bool answered = m_reopenCall->reply().type() == QDBusMessage::ReplyMessage;
    m_reopenCall.reset();
    m_reopenTarget.clear();
    return answered;
}

bool X11AppLifecycle::waitUntilConnectionCloses(const QString& uniqueName, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QDBusReply<bool> present = m_bus.interface()->isServiceRegistered(uniqueName);
        if (!present.isValid() || !present.value()) return true;
        if (clock.elapsed() >= timeout.count()) return false;
        // Launch waits here on purpose: the older copy must be gone before this one goes on.
        QThread::msleep(20);
    }
}

void X11AppLifecycle::onNameLost(const QString& name) {
    if (name != m_busName || m_status != InstanceNameStatus::owned) return;
    m_status = InstanceNameStatus::lost;
    Q_EMIT quitRequested();
}

void X11AppLifecycle::onBusDisconnected() {
    // Before claiming, the claim itself finds the bus gone and says so.
    if (m_status == InstanceNameStatus::notClaimed || m_status == InstanceNameStatus::busUnavailable) return;
    m_status = InstanceNameStatus::busUnavailable;
    m_busUnavailableNote = QStringLiteral("D-Bus off: the session bus went away");
    Q_EMIT sessionBusLost();
}

void X11AppLifecycle::setDisplayLossHandler(std::function<void()> saveState) {
    m_displayLoss->setHandler(std::move(saveState));
}

bool X11AppLifecycle::obeys(const CallerCredentials& caller) {
    return caller.uid && *caller.uid == getuid();
}

X11AppLifecycle::CallerCredentials X11AppLifecycle::credentialsFrom(const QDBusMessage& reply) {
    CallerCredentials caller;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return caller;
    const QVariantMap credentials = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const auto number = [&](const char* key) -> std::optional<uint> {
        const QVariant value = credentials.value(QLatin1String(key));
        if (value.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
        return value.toUInt();
    };
    caller.uid = number("UnixUserID");
    caller.pid = number("ProcessID");
    return caller;
}

void X11AppLifecycle::callerIsOwnUser(const QDBusMessage& call,
                                      std::function<void(const CallerCredentials&)> admitted) {
    // A caller that floods us with calls is not asked about without bound.
    if (m_pendingCallerChecks >= maxPendingCallerChecks) {
        if (call.isReplyRequired())
            m_bus.send(call.createErrorReply(QDBusError::LimitsExceeded, QStringLiteral("Too many calls at once")));
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionCredentials"));
    ask << call.service();
    ++m_pendingCallerChecks;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, int(callerCheckTimeout.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, call, admitted = std::move(admitted)](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                --m_pendingCallerChecks;
                const CallerCredentials caller = credentialsFrom(done->reply());
                if (!obeys(caller)) {
                    if (call.isReplyRequired())
                        m_bus.send(call.createErrorReply(QDBusError::AccessDenied,
                                                         QStringLiteral("Only the user's own processes may do this")));
                    return;
                }
                admitted(caller);
            });
}

void X11AppLifecycle::admitCall(const QDBusMessage& call, BusRequest request) {
    callerIsOwnUser(call, [this, call, request](const CallerCredentials& caller) {
        // Read while the caller still waits: once answered it may be gone.
        ReopenRequest reopen;
        if (request == BusRequest::activate && caller.pid && *caller.pid > 0) {
            reopen.senderPid = pid_t(*caller.pid);
            reopen.senderExecutable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(*caller.pid));
        }
        // The reply goes out before the handlers run, and they run from the event loop, not inside the watcher's
        // signal: they may open windows or spin event loops.
        if (call.isReplyRequired()) m_bus.send(call.createReply());
        QMetaObject::invokeMethod(
            this,
            [this, request, reopen] {
                if (request == BusRequest::quit)
                    Q_EMIT quitRequested();
                else
                    Q_EMIT reopenRequested(reopen);
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform::x11

#include "X11AppLifecycle.moc"
