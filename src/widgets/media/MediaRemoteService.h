#pragma once

#include "platform/MediaPlayers.h"
#include "platform/Scheduler.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The now-playing service. One instance, owned by the service container and reached through shared(). It follows
// the platform's media players once activated: an empty report clears the shown media only after
// `clearDebounceInterval`, reported positions are not trusted for `seekDebounceInterval` after a seek, and an
// unchanged cover keeps its image object.
class MediaRemoteService : public MediaServiceProtocol {
    Q_OBJECT
    Q_PROPERTY(double elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
public:
    explicit MediaRemoteService(platform::Platform& platform);
    ~MediaRemoteService() override;

    static MediaRemoteService* shared();
    static void setShared(MediaRemoteService* instance);

    void activate() override;
    bool isActive() const override { return m_active; }

    MediaInfo currentMedia() const override { return m_currentMedia; }
    // The last reported position, or the target of the last seek.
    double elapsedTime() const { return m_elapsedTime; }
    double estimatedElapsedTime() const override;
    void seek(double seconds) override;
    void skip(double seconds) override;
    void togglePlayPause() override;
    void nextTrack() override;
    void previousTrack() override;
    // Stops the player and shows no media until the next report.
    void clearMediaSource() override;

    // Reports are not trusted for this long after a seek.
    static constexpr double seekDebounceInterval = 1.5;
    // An empty report clears the media after this long.
    static constexpr std::chrono::milliseconds clearDebounceInterval{1200};

    // 64 bits over the data's length and bytes; equal data, equal fingerprint within one run.
    static quint64 artworkFingerprint(const QByteArray& data);

Q_SIGNALS:
    void elapsedTimeChanged();

private:
    struct SeekBase {
        double position = 0;
        double time = 0; // monotonic seconds
        double rate = 0;
    };

    void handleTrackInfo(const std::optional<platform::NowPlayingReport>& report);
    void scheduleTrackClear();
    void cancelPendingClear();
    void trackCleared();
    void setCurrentMedia(MediaInfo media);
    void setElapsedTime(double seconds);
    double now() const;

    platform::Platform& m_platform;
    bool m_active = false;
    MediaInfo m_currentMedia;
    double m_elapsedTime = 0;
    std::optional<double> m_lastSeekTime;
    std::optional<platform::Scheduler::Token> m_pendingClear;
    std::optional<platform::NowPlayingReport> m_currentTrackInfo;
    std::optional<quint64> m_currentArtworkFingerprint;
    std::optional<SeekBase> m_seekBase;
};

} // namespace quayline
