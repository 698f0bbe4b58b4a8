#pragma once

#include "model/DockItemIconPresentation.h"

#include <QString>

#include <optional>
#include <utility>

namespace platform {
class Platform;
}

namespace paneforge {
struct DockHandoffItem;
}

namespace quayline {

// An activity that another device of the user offers for Handoff, shown by the bar as one tile.
struct HandoffActivity {
    QString id; // the window package's id of the offer
    QString appName;
    std::optional<QString> sourceDeviceName;
    QString deviceSymbol;
    SharedIconImage icon; // the app's icon here; none when no app of that name is found

    // The tile from one offer of the window package.
    static HandoffActivity fromItem(const platform::Platform& platform, const paneforge::DockHandoffItem& item);

    // The device's display name and symbol from the label the offer carries ("Johns-iPhone-2" gives
    // "Johns iPhone" and "iphone").
    static std::pair<std::optional<QString>, QString> deviceInfo(const std::optional<QString>& deviceStatusLabel);
    // The icon of the app with this name, looked up once per name while it stays among the
    // `largestIconCacheCount` names used last. Main thread.
    static SharedIconImage appIcon(const platform::Platform& platform, const QString& appName);
    static constexpr qsizetype largestIconCacheCount = 32;
    // Forgets the looked-up icons (tests).
    static void clearIconCache();
    // What the cache holds (tests).
    static bool hasCachedIcon(const QString& appName);
    static qsizetype cachedIconCount();

    static QString genericDeviceSymbol() { return QStringLiteral("rectangle.on.rectangle.angled"); }

    // "Mail, from Johns iPhone"; the bare app name without a source device.
    QString tooltip() const;
    // Asks the window package to take the offer over, in a task of its own on the main thread; an id the
    // package no longer knows does nothing.
    static void activate(platform::Platform& platform, const QString& id);

    // The icon does not take part: a new look-up of the same picture is no change.
    bool operator==(const HandoffActivity& other) const {
        return id == other.id && appName == other.appName && sourceDeviceName == other.sourceDeviceName &&
               deviceSymbol == other.deviceSymbol;
    }
};

} // namespace quayline
