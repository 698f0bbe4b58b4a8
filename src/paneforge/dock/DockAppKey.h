#pragma once

#include "platform/RunningApp.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

class AXUIElement;

// One way of naming an application that both a running application and a Dock tile can give.
struct DockAppKey {
    enum class Kind { bundleIdentifier, bundlePath, localizedName };

    Kind kind = Kind::bundleIdentifier;
    QString value; // trimmed, never empty

    bool operator==(const DockAppKey&) const = default;

    // Trimmed of whitespace and newlines; none when absent or empty.
    static std::optional<QString> trimmedValue(const std::optional<QString>& value);
    static std::optional<DockAppKey> bundleIdentifierKey(const QString& identifier);
    // The path of the standardized file address, trimmed; none when empty.
    static std::optional<QString> bundlePathValue(const QUrl& url);
    // Bundle identifier, bundle path, localized name: each when present.
    static QList<DockAppKey> keysForApplication(const platform::RunningApp& app);
    // From the tile's "AXURL" (its bundle's identifier, then its path) and "AXTitle".
    static QList<DockAppKey> keysForDockItem(const platform::Platform& platform, const AXUIElement& item);
    static QSet<QString> bundleIdentifierValues(const QList<DockAppKey>& keys);
};

inline size_t qHash(const DockAppKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, int(key.kind), key.value);
}

} // namespace paneforge
