#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quayline {

// A window as widgets see it.
struct WidgetWindowInfo {
    quint32 id = 0; // the window server's window number
    QString title;
    QString appName;
    std::optional<QString> bundleIdentifier;
    qint32 pid = 0;
    bool isMinimized = false;
    bool isHidden = false; // its application is hidden
    QDateTime lastInteraction;

    bool operator==(const WidgetWindowInfo&) const = default;
};

} // namespace quayline
