#pragma once

#include <QDBusVariant>
#include <QString>
#include <QVariant>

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

} // namespace platform::x11::dbus
