/*
 * Resolves a pinned folder's path and converts the folder to and from JSON. Reading returns
 * nothing as soon as a required key is missing or a present value has the wrong type, so a
 * half-read folder never gets out.
 */
#include "model/FileTrayPinnedFolder.h"

#include "settings/store/StoredJson.h"

#include <QDir>
#include <QFileInfo>

namespace quayline {

namespace {

using StoredJson::isAbsent;

// The name a file manager shows for the folder; the path itself where it has no last component ("/").
QString folderDisplayName(const QString& path) {
    // Cleaning removes a trailing slash, after which fileName() would be empty: "/data/docs/"
    // gives "docs".
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

QUrl FileTrayPinnedFolder::resolvedURL() const {
    return QUrl::fromLocalFile(path);
}

bool FileTrayPinnedFolder::isAvailable() const {
    const QString location = resolvedURL().toLocalFile();
    return !location.isEmpty() && QFileInfo(location).isDir();
}

QJsonObject FileTrayPinnedFolder::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("path"), path},
        {QStringLiteral("displayName"), displayName},
    };
    if (bookmarkData) object.insert(QStringLiteral("bookmarkData"), StoredJson::fromData(*bookmarkData));
    if (maxZoneSlots) object.insert(QStringLiteral("maxZoneSlots"), *maxZoneSlots);
    return object;
}

std::optional<FileTrayPinnedFolder> FileTrayPinnedFolder::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue path = object.value(QLatin1String("path"));
    if (!id.isString() || !path.isString()) return std::nullopt;
    FileTrayPinnedFolder folder{id.toString(), path.toString(), std::nullopt, QString(), std::nullopt};

    const QJsonValue name = object.value(QLatin1String("displayName"));
    // Only an absent name is replaced; a stored empty text stays empty.
    if (isAbsent(name))
        folder.displayName = folderDisplayName(folder.path);
    else if (name.isString())
        folder.displayName = name.toString();
    else
        return std::nullopt;

    const QJsonValue bookmark = object.value(QLatin1String("bookmarkData"));
    if (!isAbsent(bookmark)) {
        folder.bookmarkData = StoredJson::toData(bookmark);
        // Bookmark data that is present but cannot be decoded rejects the whole folder, rather
        // than being dropped and lost at the next save.
        if (!folder.bookmarkData) return std::nullopt;
    }

    const QJsonValue zoneSlots = object.value(QLatin1String("maxZoneSlots"));
    if (!isAbsent(zoneSlots)) {
        folder.maxZoneSlots = StoredJson::toInteger<int>(zoneSlots);
        // No value means no cap, so ignoring a malformed number would quietly lift the limit; the
        // folder is rejected instead.
        if (!folder.maxZoneSlots) return std::nullopt;
    }
    return folder;
}

} // namespace quayline
