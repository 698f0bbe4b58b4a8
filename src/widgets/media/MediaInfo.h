#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace quayline {

// The media item the system reports as now playing, as the now-playing service shows it.
struct MediaInfo {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> appName;
    std::optional<QString> appBundleIdentifier;
    std::optional<qint32> appPID;
    double elapsedTime = 0; // seconds, when the record was made
    double duration = 0;    // seconds; 0 when unknown
    double playbackRate = 0;
    // Shared so that an unchanged cover stays the same object and views don't restart their crossfade.
    std::shared_ptr<const QImage> artwork;

    bool hasMedia() const { return title.has_value(); }

    // Every field but the artwork.
    bool operator==(const MediaInfo& other) const {
        return title == other.title && artist == other.artist && album == other.album && appName == other.appName &&
               appBundleIdentifier == other.appBundleIdentifier && appPID == other.appPID &&
               elapsedTime == other.elapsedTime && duration == other.duration && playbackRate == other.playbackRate;
    }
};

} // namespace quayline
