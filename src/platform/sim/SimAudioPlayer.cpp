/*
 * Plays a file by remembering its path, an empty path meaning silence; play() ends the old file
 * without finished, even when it then fails.
 */
#include "platform/sim/SimAudioPlayer.h"

#include <QFileInfo>

namespace platform::sim {

bool SimAudioPlayer::play(const QString& path) {
    stop();
    if (m_failsToPlay || !QFileInfo(path).isFile()) return false;
    m_playing = path;
    m_played.append(path);
    return true;
}

void SimAudioPlayer::finishPlaying() {
    if (m_playing.isEmpty()) return;
    // Cleared before the signal, so a listener sees isPlaying() false and can start the next file.
    m_playing.clear();
    Q_EMIT finished();
}

} // namespace platform::sim
