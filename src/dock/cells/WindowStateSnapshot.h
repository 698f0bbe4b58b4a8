#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quayline {

// The window facts of one running app that its cell shows. The default value is the neutral snapshot a
// cell starts with (and what an app without a process gets): no windows counted, yet "has windows".
struct WindowStateSnapshot {
    int count = 0;
    bool allMinimized = false; // every window minimized, or every window's owner hidden
    bool hasWindows = true;
    bool hasNotificationBadge = false;
    std::optional<qint64> notificationCount; // only for a badge that is a number
    std::optional<quint32> frontWindowID;
    std::optional<QString> boundWindowTitle;

    bool operator==(const WindowStateSnapshot&) const = default;
};

// The badge of an app group: any member badged, and the sum of the members' numbers (none below 1).
struct GroupBadgeSnapshot {
    bool hasBadge = false;
    std::optional<qint64> notificationCount;

    bool operator==(const GroupBadgeSnapshot&) const = default;
};

} // namespace quayline
