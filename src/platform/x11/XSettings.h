#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::x11 {

// The settings an XSETTINGS manager publishes in its `_XSETTINGS_SETTINGS` property: integers, strings and
// colours by name. Nothing for data that is cut short or malformed (it comes from another process).
std::optional<QHash<QString, QVariant>> parseXSettings(const QByteArray& data);

} // namespace platform::x11
