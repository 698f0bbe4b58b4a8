#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <variant>

namespace quayline {

// The lyrics service's answer for one track. Every field may be missing; only syncedLyrics is used.
struct SyncedLyricsResponse {
    std::optional<qint64> id;
    std::optional<QString> trackName;
    std::optional<QString> artistName;
    std::optional<QString> albumName;
    std::optional<double> duration;
    std::optional<bool> instrumental;
    std::optional<QString> plainLyrics;
    std::optional<QString> syncedLyrics;

    // A JSON object whose named keys, when present and not null, have their types; unknown keys are ignored.
    // Anything else gives the reason it does not decode.
    static std::variant<SyncedLyricsResponse, QString> decode(const QByteArray& body);
    // Only the fields that are present.
    QJsonObject toJson() const;

    bool operator==(const SyncedLyricsResponse&) const = default;
};

} // namespace quayline
