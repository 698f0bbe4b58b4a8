#pragma once

#include "widgets/media/MediaServiceProtocol.h"

#include <QList>

namespace quayline {

// A now-playing service whose item the test sets and whose commands it records.
class FakeMediaService : public MediaServiceProtocol {
    Q_OBJECT
public:
    void activate() override { m_active = true; }
    bool isActive() const override { return m_active; }
    MediaInfo currentMedia() const override { return m_media; }
    double estimatedElapsedTime() const override { return position; }
    void seek(double seconds) override { seeks << seconds; }
    void skip(double seconds) override { seek(std::min(m_media.duration, position + seconds)); }
    void togglePlayPause() override { commands << QStringLiteral("togglePlayPause"); }
    void nextTrack() override { commands << QStringLiteral("nextTrack"); }
    void previousTrack() override { commands << QStringLiteral("previousTrack"); }
    void clearMediaSource() override { commands << QStringLiteral("clearMediaSource"); }

    // Tells of a new record, and also of a new artwork object, which the record's equality leaves out.
    void setMedia(MediaInfo media) {
        if (media == m_media && media.artwork == m_media.artwork) return;
        m_media = std::move(media);
        Q_EMIT currentMediaChanged();
    }

    double position = 0;
    QList<double> seeks;
    QStringList commands;

private:
    bool m_active = false;
    MediaInfo m_media;
};

} // namespace quayline
