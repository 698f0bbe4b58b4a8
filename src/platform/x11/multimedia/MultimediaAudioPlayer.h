#pragma once

#include "platform/x11/multimedia/AudioModuleInterface.h"

#include <QObject>

#include <cstdint>
#include <memory>

class QThread;

namespace platform::x11 {

// Playback through Qt Multimedia's player, a new one for each file. Every Qt Multimedia object lives on a thread
// of the player's own: Qt's sound-server client waits there, not on the main thread, when it connects again to
// a server that went away. Called on the main thread; `finished` comes there too.
class MultimediaAudioPlayer : public QObject, public ModuleAudioPlayer {
public:
    explicit MultimediaAudioPlayer(std::function<void()> finished);
    ~MultimediaAudioPlayer() override;

    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override { return m_isPlaying; }

private:
    class Playback;
    struct Owner;

    void ended(std::uint64_t generation);

    std::function<void()> m_finished;
    std::shared_ptr<Owner> m_owner;
    std::unique_ptr<QThread> m_thread;
    Playback* m_playback = nullptr; // lives and dies on m_thread
    std::uint64_t m_generation = 0;
    bool m_isPlaying = false;
};

} // namespace platform::x11
