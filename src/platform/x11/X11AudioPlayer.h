#pragma once

#include "platform/AudioPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace platform::x11 {

// Playback through Qt Multimedia's player, a new one for each file.
class X11AudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    X11AudioPlayer();
    ~X11AudioPlayer() override;

    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override { return m_player != nullptr; }

private:
    void end(QMediaPlayer* player);

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace platform::x11
