// quaylinectl: the command-line client of Quayline Pro's scripting interface on the session bus.

#include "platform/ScriptingProtocol.h"
#include "quaylinectl/ScriptCall.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTextStream>

#include <cstdio>

namespace {

namespace protocol = platform::scripting;

const QString busName = QString::fromLatin1(protocol::busName);
const QString objectPath = QString::fromLatin1(protocol::objectPath);
const QString interfaceName = QString::fromLatin1(protocol::interfaceName);
// "move window" answers once the move shows, within seconds.
constexpr int callTimeoutMs = 30000;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 1 &&
        (arguments.front() == QLatin1String("--help") || arguments.front() == QLatin1String("-h"))) {
        out << quaylinectl::usageText();
        return quaylinectl::success;
    }
    QString problem;
    const std::optional<quaylinectl::ScriptCall> call = quaylinectl::parseCommandLine(arguments, &problem);
    if (!call) {
        err << "quaylinectl: " << problem << "\n" << quaylinectl::usageText();
        return quaylinectl::badUsage;
    }

    // Qt builds its registry of custom types on the first registration and tears it down at exit in reverse order
    // of building. Registering a D-Bus type here, before the bus's connection manager exists, keeps the registry
    // alive until the manager has stopped its thread, which may still be reading a late message (NameAcquired) as
    // main returns and would otherwise warn about types it can no longer find.
    qRegisterMetaType<QDBusVariant>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        err << "quaylinectl: no session bus: " << bus.lastError().message() << "\n";
        return quaylinectl::noProgram;
    }
    if (!bus.interface() || !bus.interface()->isServiceRegistered(busName).value()) {
        err << "quaylinectl: Quayline Pro is not running\n";
        return quaylinectl::noProgram;
    }

    // Built by hand: a QVariantMap would sort the arguments, and their order counts.
    QDBusArgument map;
    map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    for (const auto& [key, value] : call->arguments) {
        map.beginMapEntry();
        map << key << QDBusVariant(value);
        map.endMapEntry();
    }
    map.endMap();
    QDBusMessage message = QDBusMessage::createMethodCall(busName, objectPath, interfaceName, call->method);
    message << QVariant::fromValue(map);
    const QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        out << reply.arguments().constFirst().toString() << "\n";
        return quaylinectl::success;
    }
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        err << "quaylinectl: Quayline Pro is not running\n";
        return quaylinectl::noProgram;
    }
    const protocol::ErrorRow* row = protocol::errorRowNamed(name);
    if (row && row->ownName)
        err << "quaylinectl: error " << row->number << ": " << reply.errorMessage() << "\n";
    else
        err << "quaylinectl: " << name << ": " << reply.errorMessage() << "\n";
    return quaylinectl::errorReply;
}
