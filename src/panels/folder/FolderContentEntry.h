#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace quayline {

// One entry of a folder listing, with what the folder panels sort and show it by.
struct FolderContentEntry {
    QUrl url;     // as the listing gave it
    QString name; // the last path component, with its extension
    QDateTime modifiedDate = distantPast();
    qint64 size = 0; // bytes; 0 when the file system gives none
    QString kind;    // the localized type description; empty when none
    bool isDirectory = false;

    // The date of an entry without one: before every real date.
    static QDateTime distantPast() { return QDateTime::fromMSecsSinceEpoch(-62135596800000LL, Qt::UTC); }

    bool operator==(const FolderContentEntry&) const = default;
};

} // namespace quayline
