#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace platform {

// What the system reports as now playing: one player's item, read for the moment it was made.
struct NowPlayingReport {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<bool> playing;
    std::optional<double> durationMicroseconds;
    std::optional<QString> applicationName;
    // The desktop-file id of the player's application.
    std::optional<QString> bundleIdentifier;
    std::optional<qint32> processIdentifier;
    std::optional<double> playbackRate;
    // The cover's encoded bytes, and the image decoded from them.
    std::optional<QByteArray> artworkData;
    std::shared_ptr<const QImage> artwork;
    // The position at `positionTime` (monotonic seconds of the platform clock); it moves on with the rate while
    // playing.
    std::optional<double> position;
    double positionTime = 0;

    // The position at `now` (monotonic seconds), extrapolated with the rate while playing; never negative.
    std::optional<double> elapsedTimeAt(double now) const {
        if (!position) return std::nullopt;
        double value = *position;
        if (playing.value_or(false)) value += playbackRate.value_or(1) * (now - positionTime);
        if (durationMicroseconds && *durationMicroseconds > 0) value = std::min(value, *durationMicroseconds / 1e6);
        return std::max(0.0, value);
    }

    bool operator==(const NowPlayingReport&) const = default;
};

// The media players of the session and the one item the system counts as now playing: the player that most
// recently went to playing, kept while it is paused. Commands go to that player. Main thread; signals too.
class MediaPlayers : public QObject {
    Q_OBJECT
public:
    ~MediaPlayers() override = default;

    // Reports come only while listening; stopping forgets the players.
    virtual void startListening() = 0;
    virtual void stopListening() = 0;

    virtual void togglePlayPause() = 0;
    virtual void nextTrack() = 0;
    virtual void previousTrack() = 0;
    virtual void stop() = 0;
    // Seconds from the start of the current item.
    virtual void setElapsedTime(double seconds) = 0;

    // Whether a player of the application (by bundle identifier) can play or pause, and the play/pause toggle sent
    // to it whichever player is now playing.
    virtual bool offersPlayPause(const QString& bundleIdentifier) const = 0;
    virtual void togglePlayPauseOf(const QString& bundleIdentifier) = 0;

Q_SIGNALS:
    // Every change of the now-playing item; nothing when nothing plays.
    void nowPlayingChanged(const std::optional<platform::NowPlayingReport>& report);

protected:
    MediaPlayers() = default;
};

} // namespace platform

Q_DECLARE_METATYPE(std::optional<platform::NowPlayingReport>)
