#include "platform/x11/X11AudioPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace platform::x11 {

X11AudioPlayer::X11AudioPlayer() = default;

X11AudioPlayer::~X11AudioPlayer() {
    stop();
}

bool X11AudioPlayer::play(const QString& path) {
    stop();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    QMediaPlayer* player = m_player.get();
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
        if (player != m_player.get()) return;
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) end(player);
    });
    connect(player, &QMediaPlayer::errorOccurred, this, [this, player] {
        if (player == m_player.get()) end(player);
    });
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
    if (m_player->error() != QMediaPlayer::NoError) {
        stop();
        return false;
    }
    return true;
}

void X11AudioPlayer::end(QMediaPlayer* player) {
    // Not from inside the player's own signal: it goes on the next turn, unless another file plays by then.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<X11AudioPlayer>(this), player] {
            if (!self || self->m_player.get() != player) return;
            self->stop();
            Q_EMIT self->finished();
        },
        Qt::QueuedConnection);
}

void X11AudioPlayer::stop() {
    if (!m_player) return;
    m_player->stop();
    m_player.reset();
    m_output.reset();
}

} // namespace platform::x11
