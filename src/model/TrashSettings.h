#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// Custom pictures of the Trash tile; none means the stock picture.
struct TrashSettings {
    std::optional<QString> emptyIconPath;
    std::optional<QString> fullIconPath;

    // Each path only when present.
    QJsonObject toJson() const;
    static std::optional<TrashSettings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const TrashSettings&) const = default;
};

} // namespace quayline
