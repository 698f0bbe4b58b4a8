#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace quayline {

// A folder pinned beside the file tray; the shelf shows its contents as a section.
struct FileTrayPinnedFolder {
    QString id;
    QString path;
    std::optional<QByteArray> bookmarkData;
    QString displayName;
    std::optional<int> maxZoneSlots; // none: no cap

    // The folder's location: the stored path. Bookmark data imported from elsewhere is kept but never resolved,
    // since nothing here can resolve it.
    QUrl resolvedURL() const;
    // Whether a directory (or a link to one) exists at resolvedURL. It stats the path.
    bool isAvailable() const;

    // "id" and "path" are required; "bookmarkData" (Base64) and "maxZoneSlots" are written only when
    // present; a missing "displayName" reads as the folder's own name.
    QJsonObject toJson() const;
    static std::optional<FileTrayPinnedFolder> fromJson(const QJsonObject& object);

    bool operator==(const FileTrayPinnedFolder&) const = default;
};

} // namespace quayline
