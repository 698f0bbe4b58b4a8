#include "platform/x11/multimedia/MultimediaAudioPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace platform::x11 {

MultimediaAudioPlayer::MultimediaAudioPlayer(std::function<void()> finished)
    : m_finished(std::move(finished)) {}

MultimediaAudioPlayer::~MultimediaAudioPlayer() {
    stop();
}

bool MultimediaAudioPlayer::play(const QString& path) {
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

void MultimediaAudioPlayer::end(QMediaPlayer* player) {
    // Not from inside the player's own signal: it goes on the next turn, unless another file plays by then.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<MultimediaAudioPlayer>(this), player] {
            if (!self || self->m_player.get() != player) return;
            self->stop();
            self->m_finished();
        },
        Qt::QueuedConnection);
}

void MultimediaAudioPlayer::stop() {
    if (!m_player) return;
    m_player->stop();
    m_player.reset();
    m_output.reset();
}

} // namespace platform::x11
