#pragma once

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace platform::x11::dbus {

// The bus daemon's own name, object and interface, which every watcher of names asks.
inline const QString busService = QStringLiteral("org.freedesktop.DBus");
inline const QString busPath = QStringLiteral("/org/freedesktop/DBus");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A property or a signal argument can come wrapped in one variant or more.
inline QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// BlueZ's managed objects, a{oa{sa{sv}}}: each object's interfaces and their properties. Only the objects that
// `keep` accepts are kept, at most `limit` of them; at most `examined` objects are looked at in all.
inline std::vector<std::pair<QString, std::map<QString, QVariantMap>>> managedObjects(
    const QDBusMessage& reply, int limit, int examined,
    const std::function<bool(const std::map<QString, QVariantMap>&)>& keep) {
    std::vector<std::pair<QString, std::map<QString, QVariantMap>>> objects;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
        return objects;
    const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
    argument.beginMap();
    for (int seen = 0; !argument.atEnd() && int(objects.size()) < limit && seen < examined; ++seen) {
        argument.beginMapEntry();
        QDBusObjectPath path;
        argument >> path;
        std::map<QString, QVariantMap> interfaces;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            QString name;
            QVariantMap properties;
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.emplace(std::move(name), std::move(properties));
        }
        argument.endMap();
        argument.endMapEntry();
        if (keep(interfaces)) objects.emplace_back(path.path(), std::move(interfaces));
    }
    return objects;
}

} // namespace platform::x11::dbus
