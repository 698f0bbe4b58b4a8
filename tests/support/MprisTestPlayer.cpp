/*
 * Answers D-Bus messages for one object path from two property maps, and records the calls made to
 * the player interface. Messages arrive in handleMessage, which splits them by interface; the test
 * changes the player's map through setPlayer and seeked, which also send the matching signals. The
 * path is registered as a virtual object, so no adaptor classes are needed.
 */
#include "support/MprisTestPlayer.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace quayline::test {

namespace {
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString applicationInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QString argumentText(const QVariant& value) {
    // An object path arrives as a type of its own, not as a string, so its text is taken out
    // explicitly.
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return value.toString();
}
} // namespace

MprisTestPlayer::MprisTestPlayer(QDBusConnection connection, const QString& suffix, QVariantMap application,
                                 QVariantMap player)
    : m_connection(std::move(connection))
    , m_serviceName(QStringLiteral("org.mpris.MediaPlayer2.") + suffix)
    , m_application(std::move(application))
    , m_player(std::move(player)) {
    // The object comes first, so it can already answer when the name appears on the bus. If it
    // cannot be registered, the name is not claimed.
    m_registered = m_connection.registerVirtualObject(objectPath, this, QDBusConnection::SingleNode) &&
                   m_connection.registerService(m_serviceName);
}

MprisTestPlayer::~MprisTestPlayer() {
    if (!m_connection.isConnected()) return;
    m_connection.unregisterService(m_serviceName);
    m_connection.unregisterObject(objectPath);
}

void MprisTestPlayer::setPlayer(const QVariantMap& changes) {
    QVariantMap signalled;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        m_player.insert(it.key(), it.value());
        // Position is left out of the signal, so a change of Position alone ends with an empty map
        // and sends nothing.
        if (it.key() != QLatin1String("Position")) signalled.insert(it.key(), it.value());
    }
    if (!signalled.isEmpty()) sendPlayerChange(m_connection, signalled);
}

void MprisTestPlayer::seeked(qlonglong microseconds) {
    // Stored before the signal goes out, so a client that asks for Position in response gets the
    // new value.
    m_player.insert(QStringLiteral("Position"), microseconds);
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, playerInterface, QStringLiteral("Seeked"));
    signal << microseconds;
    m_connection.send(signal);
}

void MprisTestPlayer::sendPlayerChange(QDBusConnection& from, const QVariantMap& changes) {
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"));
    // The signal's three arguments: the interface, the changed values, and the names of properties
    // invalidated without a value, here none.
    signal << playerInterface << changes << QStringList();
    from.send(signal);
}

QString MprisTestPlayer::introspect(const QString&) const {
    return {};
}

bool MprisTestPlayer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> arguments = message.arguments();
    if (message.interface() == propertiesInterface) {
        const QString interfaceName = arguments.value(0).toString();
        // Any interface name other than the player's selects the application's map. value(0) gives
        // an empty name when the argument is missing.
        const QVariantMap& properties = interfaceName == playerInterface ? m_player : m_application;
        if (message.member() == QLatin1String("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        if (message.member() == QLatin1String("Get")) {
            const QString name = arguments.value(1).toString();
            if (!properties.contains(name)) {
                connection.send(message.createErrorReply(QDBusError::InvalidArgs, name));
                return true;
            }
            // Get returns a D-Bus variant, hence the QDBusVariant wrapper; the map that GetAll
            // returns already has its values marshalled as variants.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
            return true;
        }
        // False tells Qt that the message was not handled; a Set ends here, so clients cannot
        // change the maps.
        return false;
    }
    if (message.interface() != playerInterface) return false;
    // A call Seek with 5000000 is recorded as "Seek 5000000". Any method name is accepted and gets
    // an empty reply.
    QStringList call{message.member()};
    for (const QVariant& argument : arguments)
        call << argumentText(argument);
    m_calls << call.join(u' ');
    connection.send(message.createReply());
    return true;
}

} // namespace quayline::test
