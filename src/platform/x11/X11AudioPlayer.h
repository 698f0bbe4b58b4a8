#pragma once

#include "platform/AudioPlayer.h"

#include <memory>

namespace platform::x11 {

class ModuleAudioPlayer;

// Playback through the audio module's player, which is opened on the first file played.
class X11AudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    X11AudioPlayer();
    ~X11AudioPlayer() override;

    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override;

private:
    std::unique_ptr<ModuleAudioPlayer> m_player;
};

} // namespace platform::x11
