#pragma once

#include "platform/UpdateItem.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The update feed: one JSON document (UTF-8, at most maxSize bytes) served over https.
//
//     {
//       "items": [
//         {
//           "version": "1.4.0",                      required: dotted numbers, compared part by part
//           "displayVersion": "1.4",                 optional: shown to the user; defaults to "version"
//           "channel": "beta",                       optional: absent or "" is the default channel
//           "publishedDate": "2025-03-01T12:00:00Z", optional: ISO 8601
//           "releaseNotes": "Faster magnification.", optional: plain text
//           "url": "quayline-1.4.0.tar.gz",          required: the archive, relative to the feed's address
//           "length": 8123456,                       optional: the archive's size in bytes
//           "signature": "<Base64>"                  needed to install: Ed25519 over the archive (64 bytes)
//         }
//       ]
//     }
//
// The archive is a gzip-compressed tar of plain files (no folders, links or paths), one of them the
// program itself by its file name; they replace the files of the same names beside the program.
// Items that break these rules are skipped; a document that is not such an object is invalid.
class UpdateFeed {
public:
    static constexpr qint64 maxSize = 1024 * 1024;

    // The feed's items; nothing (with a reason) when the document is not a feed.
    static std::optional<QList<UpdateItem>> parse(const QByteArray& document, const QUrl& feedUrl,
                                                  QString* errorMessage);

    // The newest item above the current version that is on the default channel or an allowed one.
    static std::optional<UpdateItem> bestUpdate(const QList<UpdateItem>& items, const QString& currentVersion,
                                                const QSet<QString>& allowedChannels);

    // <0, 0, >0; missing parts count as 0 ("1.2" equals "1.2.0"). Nothing when either is not a version.
    static std::optional<int> compareVersions(const QString& a, const QString& b);
};

} // namespace platform
