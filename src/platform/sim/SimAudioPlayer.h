#pragma once

#include "platform/AudioPlayer.h"

#include <QStringList>

namespace platform::sim {

// Scripted playback: files that exist play until finishPlaying() (their end) or stop(); plays can be made to fail.
class SimAudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    bool play(const QString& path) override;
    void stop() override { m_playing.clear(); }
    bool isPlaying() const override { return !m_playing.isEmpty(); }

    void setFailsToPlay(bool fails) { m_failsToPlay = fails; }
    // The playing file reaches its end.
    void finishPlaying();
    const QString& playingPath() const { return m_playing; }
    const QStringList& playedPaths() const { return m_played; }

private:
    QString m_playing;
    QStringList m_played;
    bool m_failsToPlay = false;
};

} // namespace platform::sim
