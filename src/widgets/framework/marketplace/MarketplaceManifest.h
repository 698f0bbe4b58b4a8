#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// The catalogue document the marketplace server publishes as "manifest.json".
struct MarketplaceManifest {
    // A larger manifest is not read at all.
    static constexpr qint64 maxSize = 4 * 1024 * 1024;

    int schemaVersion = 0;
    std::vector<MarketplaceWidgetEntry> widgets;

    bool operator==(const MarketplaceManifest&) const = default;

    // The whole manifest or nothing: any entry with a missing key or a wrong type fails it.
    static std::optional<MarketplaceManifest> decode(const QByteArray& json, QString* error = nullptr);
    static std::optional<MarketplaceManifest> fromJson(const QJsonObject& object, QString* error = nullptr);
    QJsonObject toJson() const;
};

} // namespace quayline
