#pragma once

#include <QString>

namespace platform::x11::loginNames {

// The D-Bus names of logind and the screen saver that the session monitor and the power facility both speak to.
inline const QString loginService = QStringLiteral("org.freedesktop.login1");
inline const QString loginManagerPath = QStringLiteral("/org/freedesktop/login1");
inline const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");
inline const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");
inline const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace platform::x11::loginNames
