/*
 * Runs a private dunst process and questions it over D-Bus. The constructor writes a
 * configuration, starts the daemon and waits until the notification service has an owner on the
 * bus; an early return on the way leaves the server marked as not running. The queries share one
 * named connection and block for at most five seconds each, and they report a missing answer apart
 * from an empty result.
 */
#include "support/DunstServer.h"

#include "support/EndProcess.h"
#include "support/WaitUntil.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QStandardPaths>

namespace quayline::test {

namespace {

const QString service = "org.freedesktop.Notifications";
const QString path = "/org/freedesktop/Notifications";
const QString commands = "org.dunstproject.cmd0";

// A history entry's field: a dictionary of "type" and "data".
QString fieldOf(const QVariantMap& entry, const QString& name) {
    // A value may arrive wrapped in a variant, as a still packed dictionary, or plain, so each
    // layer is opened only if present. A summary packed as {type: STRING, data: "Hi"} gives "Hi";
    // a field the entry lacks gives an empty string.
    QVariant value = entry.value(name);
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    if (value.canConvert<QDBusArgument>()) {
        QVariantMap field;
        value.value<QDBusArgument>() >> field;
        value = field.value("data");
    }
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value.toString();
}

} // namespace

DunstServer::DunstServer() {
    const QString program = QStandardPaths::findExecutable("dunst");
    if (program.isEmpty()) return;
    // Notifications stay until closed, so a test sees them for as long as it looks.
    QFile configuration(m_folder.filePath("dunstrc"));
    if (!configuration.open(QIODevice::WriteOnly)) return;
    configuration.write("[global]\n    history_length = 50\n    idle_threshold = 0\n    sticky_history = yes\n"
                        "[urgency_low]\n    timeout = 0\n[urgency_normal]\n    timeout = 0\n"
                        "[urgency_critical]\n    timeout = 0\n");
    configuration.close();
    // The rest of the environment is inherited, so the daemon finds the same display and session
    // bus as the test, while its home and configuration folders lie in the temporary folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_folder.path());
    environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    m_daemon.start(program, {"-config", configuration.fileName()});
    if (!m_daemon.waitForStarted()) return;
    // A started process does not yet own the service name, and calls made before then could go
    // unanswered, hence the wait for both conditions.
    m_running = waitUntil(
        [&] {
            return m_daemon.state() == QProcess::Running &&
                   bus().interface()->isServiceRegistered(service).value();
        },
        helperStartTimeout);
}

DunstServer::~DunstServer() {
    stop();
    // Drops the named connection, so that a later server connects afresh to whatever bus address
    // is set by then.
    QDBusConnection::disconnectFromBus("quayline-test-dunst");
}

void DunstServer::stop() {
    // Does nothing to a daemon that has already ended, so an explicit stop followed by the
    // destructor is fine.
    endProcess(m_daemon);
    m_running = false;
}

QDBusConnection DunstServer::bus() const {
    // Qt returns the connection already open under this name, so the address counts only for the
    // first call after a disconnect.
    return QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                         "quayline-test-dunst");
}

std::optional<int> DunstServer::displayedCount() const {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    call << commands << QString("displayedLength");
    const QDBusReply<QDBusVariant> reply = bus().call(call, QDBus::Block, 5000);
    // None means the daemon gave no valid answer; zero means it answered and shows nothing.
    if (!reply.isValid()) return std::nullopt;
    return reply.value().variant().toInt();
}

std::optional<QList<DunstServer::Closed>> DunstServer::history() const {
    const QDBusMessage reply = bus().call(QDBusMessage::createMethodCall(service, path, commands,
                                                                         "NotificationListHistory"),
                                          QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    QList<Closed> closed;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    // The reply is an array of dictionaries read in sequence: each extraction moves on to the next
    // entry, and the order dunst sent is kept.
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap entry;
        list >> entry;
        closed.append({fieldOf(entry, "summary"), fieldOf(entry, "body"), fieldOf(entry, "appname")});
    }
    list.endArray();
    return closed;
}

bool DunstServer::closeAll() const {
    const QDBusMessage reply =
        bus().call(QDBusMessage::createMethodCall(service, path, commands, "NotificationCloseAll"), QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace quayline::test
