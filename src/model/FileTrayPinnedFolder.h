#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// A folder pinned beside the file tray; the shelf shows its contents as a section.
struct FileTrayPinnedFolder {
    QString id;
    QString path;
    std::optional<QByteArray> bookmarkData;
    QString displayName;
    std::optional<int> maxZoneSlots; // none: no cap

    // "id" and "path" are required; "bookmarkData" (Base64) and "maxZoneSlots" are written only when
    // present; a missing "displayName" reads as the folder's own name.
    QJsonObject toJson() const;
    static std::optional<FileTrayPinnedFolder> fromJson(const QJsonObject& object);

    bool operator==(const FileTrayPinnedFolder&) const = default;
};

} // namespace quayline
