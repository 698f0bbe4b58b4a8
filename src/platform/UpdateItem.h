#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// One release offered by the update feed (see UpdateFeed.h for the feed's format).
struct UpdateItem {
    QString version;        // dotted numbers, compared with the running version
    QString displayVersion; // what the user is shown; the version when the feed names none
    std::optional<QDateTime> date;
    std::optional<QString> description; // the release notes, as text
    QString channel;                    // empty: the default channel, offered to everyone
    QUrl archiveUrl;                    // a gzip-compressed tar archive of the program files
    quint64 archiveLength = 0;          // 0 when the feed gives none
    QByteArray signature;               // Ed25519 over the archive's bytes; empty when the feed gives none

    bool operator==(const UpdateItem&) const = default;
};

// What the updater tells the user driver about a found update.
struct UpdateItemState {
    bool userInitiated = false;
    // False when this build cannot check signatures (no public key): the update is only reported, and
    // a choice to install it is refused.
    bool installable = false;

    bool operator==(const UpdateItemState&) const = default;
};

// The user's answer to a found or downloaded update; the numbers are part of the driver contract.
enum class UpdateChoice { skip = 0, install = 1, dismiss = 2 };

} // namespace platform
