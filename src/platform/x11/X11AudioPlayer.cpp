#include "platform/x11/X11AudioPlayer.h"

#include "platform/x11/AudioModule.h"

namespace platform::x11 {

X11AudioPlayer::X11AudioPlayer() = default;

X11AudioPlayer::~X11AudioPlayer() = default;

bool X11AudioPlayer::play(const QString& path) {
    if (!m_player) {
        const AudioModule* module = AudioModule::instance();
        if (!module) return false;
        m_player = module->makePlayer([this] { Q_EMIT finished(); });
    }
    return m_player->play(path);
}

void X11AudioPlayer::stop() {
    if (m_player) m_player->stop();
}

bool X11AudioPlayer::isPlaying() const {
    return m_player && m_player->isPlaying();
}

} // namespace platform::x11
