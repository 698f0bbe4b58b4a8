/*
 * Answers script calls that arrive over D-Bus at one object path. publish stores the method list
 * and the handler and registers a virtual object, which reads both through its reference to the
 * endpoint when a call comes in. handleMessage takes a call, has the lifecycle check its sender,
 * then checks method and signature, turns the map into ScriptArguments and hands them to the
 * handler with a closure that sends the answer back. withdraw undoes publish, and a call still
 * waiting for its check then gets an error.
 */
#include "platform/x11/X11ScriptingEndpoint.h"

#include "platform/x11/X11AppLifecycle.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLocale>

namespace platform::x11 {

namespace {

// Signed integers go through qlonglong and unsigned ones through qulonglong, so
// 18446744073709551615 keeps its digits instead of turning into -1. Types not listed, such as
// booleans and arrays, give a default ScriptValue.
ScriptValue scriptValueOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return {ScriptValue::Kind::text, value.toString()};
    // QVariant's own text of a byte is the character of that code: every integer is written out here.
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return {ScriptValue::Kind::number, QString::number(value.toLongLong())};
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return {ScriptValue::Kind::number, QString::number(value.toULongLong())};
    case QMetaType::Double:
        // The shortest digits that read back as the same double: 0.1 gives "0.1", not
        // "0.10000000000000001".
        return {ScriptValue::Kind::number, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)};
    default:
        return {};
    }
}

// The entries of an a{sv} in wire order (a QVariantMap would sort them).
ScriptArguments argumentsOf(const QDBusMessage& message) {
    ScriptArguments arguments;
    // value(0) is an invalid QVariant when the call has no arguments, so the type test below
    // covers that case too. Qt leaves an a{sv} undecoded as a QDBusArgument.
    const QVariant first = message.arguments().value(0);
    if (first.metaType() != QMetaType::fromType<QDBusArgument>()) return arguments;
    const auto map = first.value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd()) {
        QString key;
        QDBusVariant value;
        map.beginMapEntry();
        map >> key >> value;
        map.endMapEntry();
        // Entries past the limit are still read, since the loop ends only at the end of the map:
        // of 70 entries the first 64 are kept and 6 dropped. A key sent twice is kept twice.
        if (arguments.size() < X11ScriptingEndpoint::maxArguments)
            arguments.append({key, scriptValueOf(value.variant())});
    }
    map.endMap();
    return arguments;
}

} // namespace

class ScriptingBusObject : public QDBusVirtualObject {
public:
    explicit ScriptingBusObject(X11ScriptingEndpoint& endpoint)
        : m_endpoint(endpoint) {}

    QString introspect(const QString& path) const override {
        Q_UNUSED(path);
        QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(QLatin1String(ScriptingEndpoint::interfaceName));
        for (const QString& method : m_endpoint.m_methods)
            xml += QStringLiteral("<method name=\"%1\"><arg name=\"arguments\" type=\"a{sv}\" direction=\"in\"/>"
                                  "<arg name=\"answer\" type=\"s\" direction=\"out\"/></method>\n")
                       .arg(method);
        return xml + QStringLiteral("</interface>\n");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        // D-Bus lets a method call leave its interface out, so an empty one is accepted; false
        // leaves the message to Qt.
        if (!message.interface().isEmpty() && message.interface() != QLatin1String(ScriptingEndpoint::interfaceName))
            return false;
        QDBusConnection bus = connection;
        // Who asks is checked first: a caller of another user learns nothing, not even which methods there are.
        QPointer<X11ScriptingEndpoint> endpoint(&m_endpoint);
        // The callback holds copies and a QPointer, so it relies neither on this call's stack nor
        // on the endpoint still existing when it runs.
        m_endpoint.m_lifecycle.callerIsOwnUser(message, [endpoint, message, bus](const auto&) mutable {
            // Must come first, as the lines below dereference the endpoint. The handler is empty
            // after withdraw.
            if (!endpoint || !endpoint->m_handler) {
                bus.send(message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("Scripting has ended")));
                return;
            }
            if (!endpoint->m_methods.contains(message.member())) {
                bus.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                  QStringLiteral("No method \"%1\"").arg(message.member())));
                return;
            }
            // A call without arguments has an empty signature and is refused here; a caller with
            // nothing to pass sends an empty map.
            if (message.signature() != QLatin1String("a{sv}")) {
                bus.send(message.createErrorReply(
                    QDBusError::InvalidArgs,
                    QStringLiteral("Expected one a{sv}, got \"%1\"").arg(message.signature())));
                return;
            }
            // Owns its copies of the message and the bus, so the handler may answer after this
            // callback has returned.
            ScriptReply reply = [message, bus](const ScriptAnswer& answer) mutable {
                if (!message.isReplyRequired()) return;
                if (answer.error)
                    bus.send(message.createErrorReply(ScriptingEndpoint::errorName(*answer.error), answer.text));
                else
                    bus.send(message.createReply(answer.text));
            };
            endpoint->m_handler(message.member(), argumentsOf(message), std::move(reply));
        });
        // True means the message is taken: the reply, or the error, comes from the callback above.
        return true;
    }

private:
    X11ScriptingEndpoint& m_endpoint;
};

X11ScriptingEndpoint::X11ScriptingEndpoint(X11AppLifecycle& lifecycle)
    : m_lifecycle(lifecycle)
    , m_bus(lifecycle.bus()) {}

X11ScriptingEndpoint::~X11ScriptingEndpoint() {
    withdraw();
}

// While the object is registered, another call only swaps the methods and the handler. False means
// that the bus is not connected or the path could not be registered.
bool X11ScriptingEndpoint::publish(const QStringList& methods, Handler handler) {
    m_methods = methods;
    m_handler = std::move(handler);
    if (m_object) return true;
    if (!m_bus.isConnected()) return false;
    m_object = std::make_unique<ScriptingBusObject>(*this);
    if (!m_bus.registerVirtualObject(QString::fromLatin1(objectPath), m_object.get())) {
        // A non-null m_object stands for a registered path, so a failed attempt clears it and a
        // later publish tries again.
        m_object.reset();
        return false;
    }
    return true;
}

// Can be called repeatedly, and the destructor relies on it. The path is unregistered before the
// object is destroyed, because the bus keeps a bare pointer to it.
void X11ScriptingEndpoint::withdraw() {
    m_handler = {};
    m_methods.clear();
    if (!m_object) return;
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
    m_object.reset();
}

} // namespace platform::x11
