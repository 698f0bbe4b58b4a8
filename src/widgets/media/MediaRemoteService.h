#pragma once

#include "widgets/media/MediaServiceProtocol.h"

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The now-playing service. One instance, owned by the service container and reached through shared(). Until
// a now-playing bridge reports to it, it shows no media and its transport commands reach no player.
class MediaRemoteService : public MediaServiceProtocol {
    Q_OBJECT
public:
    explicit MediaRemoteService(platform::Platform& platform);
    ~MediaRemoteService() override;

    static MediaRemoteService* shared();
    static void setShared(MediaRemoteService* instance);

    void activate() override;
    bool isActive() const override { return m_active; }

    MediaInfo currentMedia() const override { return m_currentMedia; }
    double estimatedElapsedTime() const override;
    void seek(double seconds) override;
    void skip(double seconds) override;
    void togglePlayPause() override {}
    void nextTrack() override {}
    void previousTrack() override {}

    // Reports are not trusted for this long after a seek.
    static constexpr double seekDebounceInterval = 1.5;

private:
    struct SeekBase {
        double position = 0;
        double time = 0; // monotonic seconds
        double rate = 0;
    };

    platform::Platform& m_platform;
    bool m_active = false;
    MediaInfo m_currentMedia;
    std::optional<double> m_lastSeekTime;
    std::optional<SeekBase> m_seekBase;
};

} // namespace quayline
