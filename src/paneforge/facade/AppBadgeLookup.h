#pragma once

#include <QHash>
#include <QString>

namespace paneforge {

// The key of a bundle's badge state: its bundle identifier, or the standardized path of its bundle.
struct AppBadgeLookup {
    enum class Kind { bundleIdentifier, bundlePath };

    Kind kind = Kind::bundleIdentifier;
    QString value;

    static AppBadgeLookup identifier(const QString& bundleIdentifier) {
        return {Kind::bundleIdentifier, bundleIdentifier};
    }
    static AppBadgeLookup path(const QString& bundlePath) { return {Kind::bundlePath, bundlePath}; }

    bool operator==(const AppBadgeLookup&) const = default;
    // For log details.
    QString description() const {
        return (kind == Kind::bundlePath ? QStringLiteral("bundlePath=") : QStringLiteral("bundleIdentifier=")) + value;
    }
};

inline size_t qHash(const AppBadgeLookup& lookup, size_t seed = 0) {
    return qHashMulti(seed, lookup.kind == AppBadgeLookup::Kind::bundlePath, lookup.value);
}

} // namespace paneforge
