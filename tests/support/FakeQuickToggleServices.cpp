/*
 * Answers the D-Bus calls behind Wi-Fi, Bluetooth, keep-awake and colour-scheme toggles. Two of
 * the services are virtual objects that take raw messages in handleMessage and pass property calls
 * to one shared helper; the other two export slots that QtDBus calls by name. publish registers
 * the object before it takes the name, so a client that sees the name finds something behind it.
 * Except in the inhibitor, publish also stores the connection that later change signals go out on,
 * so it has to run before a setter is expected to tell anyone.
 */
#include "support/FakeQuickToggleServices.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

namespace quayline::test {

namespace {

const QString togglePropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString toggleAdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString togglePortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The first argument names the interface that owns the property, while the signal itself belongs
// to the Properties interface. The last list is for properties announced without a value; it stays
// empty because the new value travels in the map.
void sendPropertiesChanged(QDBusConnection& connection, const QString& path, const QString& interfaceName,
                           const QString& name, bool value) {
    QDBusMessage signal = QDBusMessage::createSignal(path, togglePropertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << interfaceName << QVariantMap{{name, value}} << QStringList{};
    connection.send(signal);
}

// Get, GetAll and Set of one Boolean property; false for any other message.
bool answerBooleanProperty(const QDBusMessage& message, const QDBusConnection& connection, const QString& interfaceName,
                           const QString& name, bool& value, const std::function<bool(bool)>& set) {
    // Copies of a QDBusConnection refer to the same connection, so replies leave on the one the
    // call came in on.
    QDBusConnection bus = connection;
    // This false means "not a property call" and lets the caller try something else. Every later
    // path sends a reply and returns whether it could be sent.
    if (message.interface() != togglePropertiesInterface) return false;
    const QList<QVariant> arguments = message.arguments();
    // value(0) gives an invalid QVariant when the argument is missing, so a call without arguments
    // ends in an error reply instead of reading past the list.
    if (arguments.value(0).toString() != interfaceName)
        return bus.send(message.createErrorReply(QDBusError::UnknownInterface, arguments.value(0).toString()));
    // GetAll comes before the name check because it carries an interface name and no property
    // name.
    if (message.member() == QLatin1String("GetAll")) return bus.send(message.createReply(QVariantMap{{name, value}}));
    if (arguments.value(1).toString() != name)
        return bus.send(message.createErrorReply(QDBusError::UnknownProperty, arguments.value(1).toString()));
    // Get is declared to return a variant, so the value is wrapped; a bare bool would reach the
    // caller with another signature.
    if (message.member() == QLatin1String("Get"))
        return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
    if (message.member() == QLatin1String("Set")) {
        // The argument is a QVariant holding a QDBusVariant holding the value, hence the two
        // steps. The type is checked before set runs, so an integer 1 gets InvalidArgs and is not
        // counted as a Set.
        const QVariant wanted = arguments.value(2).value<QDBusVariant>().variant();
        if (wanted.userType() != QMetaType::Bool)
            return bus.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("not a Boolean")));
        // The setter sends PropertiesChanged from inside this call, so a client sees the signal
        // before the reply to its Set.
        if (!set(wanted.toBool()))
            return bus.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed")));
        return bus.send(message.createReply());
    }
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
}

} // namespace

bool FakeNetworkManager::publish(QDBusConnection connection) {
    m_connection = connection;
    // SubPath also routes calls for paths below this one here, so the devices need no registration
    // of their own.
    return connection.registerVirtualObject(path, this, QDBusConnection::SubPath) && connection.registerService(service);
}

void FakeNetworkManager::setWirelessEnabled(bool enabled) {
    // Setting the present value sends no signal, though a Set that asks for it over the bus is
    // still counted and, unless refused, answered with success.
    if (enabled == m_wirelessEnabled) return;
    m_wirelessEnabled = enabled;
    sendPropertiesChanged(m_connection, path, service, QStringLiteral("WirelessEnabled"), enabled);
}

QString FakeNetworkManager::introspect(const QString&) const {
    return {};
}

// Tries the device list, then a single device, then the WirelessEnabled property, and answers the
// rest with UnknownMethod. Returning true tells QtDBus that the message has been dealt with.
bool FakeNetworkManager::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    QDBusConnection bus = connection;
    const QString devicePrefix = path + QStringLiteral("/Devices/");
    if (message.path() == path && message.member() == QLatin1String("GetAllDevices")) {
        QList<QDBusObjectPath> devices;
        // Device numbers start at 1: two types give /Devices/1 and /Devices/2. The lookup below
        // subtracts that 1 again, so the two must change together.
        for (int i = 0; i < m_deviceTypes.size(); ++i) devices.append(QDBusObjectPath(devicePrefix + QString::number(i + 1)));
        return bus.send(message.createReply(QVariant::fromValue(devices)));
    }
    if (message.path().startsWith(devicePrefix)) {
        // "/Devices/2" gives index 1. A tail that is no number makes toInt return 0, so the index
        // is -1 and the call is refused.
        const int index = message.path().mid(devicePrefix.size()).toInt() - 1;
        if (index < 0 || index >= m_deviceTypes.size() || message.member() != QLatin1String("Get") ||
            message.arguments().value(1).toString() != QLatin1String("DeviceType"))
            return bus.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
        return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(m_deviceTypes[index]))));
    }
    // The helper only reads through the reference to m_wirelessEnabled. The change goes through
    // the setter, which needs the old value still in place to notice a difference and signal it.
    if (answerBooleanProperty(message, connection, service, QStringLiteral("WirelessEnabled"), m_wirelessEnabled,
                              [this, interactive = message.isInteractiveAuthorizationAllowed()](bool wanted) {
                                  // Counted and recorded before the refusal, so a refused Set
                                  // shows up in setCalls too.
                                  ++m_setCalls;
                                  m_lastSetInteractive = interactive;
                                  if (m_refusing) return false;
                                  setWirelessEnabled(wanted);
                                  return true;
                              }))
        return true;
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
}

bool FakeBluez::publish(QDBusConnection connection) {
    m_connection = connection;
    // GetManagedObjects is called on the root path, so the object sits there, and SubPath brings
    // it the adapter's calls as well.
    return connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath) &&
           connection.registerService(service);
}

void FakeBluez::setPowered(bool powered) {
    if (powered == m_powered) return;
    m_powered = powered;
    sendPropertiesChanged(m_connection, adapterPath, toggleAdapterInterface, QStringLiteral("Powered"), powered);
}

QString FakeBluez::introspect(const QString&) const {
    return {};
}

bool FakeBluez::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    QDBusConnection bus = connection;
    if (message.path() == QLatin1String("/") && message.member() == QLatin1String("GetManagedObjects")) {
        // a{oa{sa{sv}}}: the adapter, and an object without an adapter interface.
        using Interfaces = QMap<QString, QVariantMap>;
        using Objects = QMap<QDBusObjectPath, Interfaces>;
        // QtDBus can marshal these nested maps only once they are registered, so this precedes
        // building the reply. Registering them again on a later call does no harm.
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<Objects>();
        Objects objects;
        objects.insert(QDBusObjectPath(QStringLiteral("/org/bluez")),
                       {{QStringLiteral("org.bluez.AgentManager1"), QVariantMap()}});
        objects.insert(QDBusObjectPath(adapterPath),
                       {{toggleAdapterInterface,
                         {{QStringLiteral("Powered"), m_powered}, {QStringLiteral("Alias"), QStringLiteral("test")}}}});
        // Added objects go in last, so one given under the adapter's own path replaces the entry
        // made above.
        for (auto object = m_objects.cbegin(); object != m_objects.cend(); ++object)
            objects.insert(QDBusObjectPath(object.key()), object.value());
        QDBusMessage reply = message.createReply();
        reply << QVariant::fromValue(objects);
        return bus.send(reply);
    }
    // The path is checked first, so a property call for another object falls through to
    // UnknownMethod.
    if (message.path() == adapterPath &&
        answerBooleanProperty(message, connection, toggleAdapterInterface, QStringLiteral("Powered"), m_powered,
                              [this](bool wanted) {
                                  setPowered(wanted);
                                  return true;
                              }))
        return true;
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
}

bool FakeScreenSaverInhibitor::publish(QDBusConnection connection) {
    // The exported slots are the bus interface: renaming Inhibit or UnInhibit, or changing their
    // parameter types, changes what callers must send.
    return connection.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

int FakeScreenSaverInhibitor::inhibitCalls() const {
    // The slots may be running on the object's own thread while a test reads from another.
    const QMutexLocker lock(&m_mutex);
    return m_inhibits;
}

int FakeScreenSaverInhibitor::unInhibitCalls() const {
    const QMutexLocker lock(&m_mutex);
    return m_unInhibits;
}

QList<uint> FakeScreenSaverInhibitor::held() const {
    const QMutexLocker lock(&m_mutex);
    return m_held;
}

uint FakeScreenSaverInhibitor::Inhibit(const QString&, const QString&) {
    const QMutexLocker lock(&m_mutex);
    ++m_inhibits;
    // The counter is raised before use: it starts at 41, so the first cookie is 42 and the next
    // 43.
    m_held.append(++m_next);
    return m_next;
}

void FakeScreenSaverInhibitor::UnInhibit(uint cookie) {
    const QMutexLocker lock(&m_mutex);
    // Counted even when the cookie is unknown and nothing is removed. After one Inhibit (42) and
    // UnInhibit(7) both counts are 1, yet held() still lists 42.
    ++m_unInhibits;
    m_held.removeAll(cookie);
}

bool FakeSettingsPortal::publish(QDBusConnection connection) {
    m_connection = connection;
    return connection.registerObject(togglePortalPath, this, QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void FakeSettingsPortal::setColorScheme(uint colorScheme) {
    // Stored before the signal, so a client that answers it with ReadOne gets the new value. There
    // is no check for an equal value: setting the same scheme twice signals twice.
    m_colorScheme = colorScheme;
    QDBusMessage signal = QDBusMessage::createSignal(togglePortalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(colorScheme));
    m_connection.send(signal);
}

QDBusVariant FakeSettingsPortal::ReadOne(const QString& nameSpace, const QString& key) {
    if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        return QDBusVariant(m_colorScheme);
    // Other settings get an empty string rather than a D-Bus error, so the reply arrives as valid
    // but with a string inside.
    return QDBusVariant(QString());
}

} // namespace quayline::test
