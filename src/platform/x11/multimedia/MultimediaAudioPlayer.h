#pragma once

#include "platform/x11/multimedia/AudioModuleInterface.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace platform::x11 {

// Playback through Qt Multimedia's player, a new one for each file.
class MultimediaAudioPlayer : public QObject, public ModuleAudioPlayer {
public:
    explicit MultimediaAudioPlayer(std::function<void()> finished);
    ~MultimediaAudioPlayer() override;

    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override { return m_player != nullptr; }

private:
    void end(QMediaPlayer* player);

    std::function<void()> m_finished;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace platform::x11
