/*
 * Plays one local file at a time, with the media objects living on a worker thread so that a slow
 * sound server does not block the caller. Calls on the main thread are queued to the worker's
 * object, which creates a fresh media player for each file. The end of a file travels back through
 * a shared, locked link to the main thread. Each start carries a generation number, so an ending
 * that arrives after a stop or a newer start is ignored.
 */
#include "platform/x11/multimedia/MultimediaAudioPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QMutex>
#include <QThread>
#include <QUrl>

#include <chrono>

namespace platform::x11 {

namespace {

// A thread stuck in the sound server's connect is let go at the end rather than waited for.
constexpr std::chrono::milliseconds endWait{2000};

} // namespace

// The main thread's side as the worker reaches it: cleared under the lock before the player goes, so that nothing
// is posted to it after.
struct MultimediaAudioPlayer::Owner {
    QMutex lock;
    MultimediaAudioPlayer* player = nullptr;

    // Runs on the playback thread. The lock is held while posting, so the player cannot be
    // destroyed between the check and the post; Qt discards a queued call whose receiver is gone
    // before it runs.
    void ended(std::uint64_t generation) {
        const QMutexLocker locked(&lock);
        if (!player) return;
        QMetaObject::invokeMethod(
            player, [player = player, generation] { player->ended(generation); }, Qt::QueuedConnection);
    }
};

class MultimediaAudioPlayer::Playback : public QObject {
public:
    explicit Playback(std::shared_ptr<Owner> owner)
        : m_owner(std::move(owner)) {}
    ~Playback() override { stop(); }

    void play(const QString& path, std::uint64_t generation) {
        stop();
        m_generation = generation;
        // Created here rather than in the constructor, which runs on the main thread: these
        // objects must belong to the thread that uses them.
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        QMediaPlayer* player = m_player.get();
        connect(player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) end(player);
        });
        connect(player, &QMediaPlayer::errorOccurred, this, [this, player] { end(player); });
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
        if (m_player->error() != QMediaPlayer::NoError) end(player);
    }

    void stop() {
        if (!m_player) return;
        m_player->stop();
        // The player goes before the output it plays through.
        m_player.reset();
        m_output.reset();
    }

private:
    void end(QMediaPlayer* player) {
        // Not from inside the player's own signal: it goes on the next turn, unless another file plays by then.
        QMetaObject::invokeMethod(
            this,
            [this, player] {
                // The captured pointer is only compared, never dereferenced. An error and a status
                // change may both queue this step; the second finds the player already gone and
                // reports nothing.
                if (m_player.get() != player) return;
                stop();
                m_owner->ended(m_generation);
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Owner> m_owner;
    std::uint64_t m_generation = 0;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

MultimediaAudioPlayer::MultimediaAudioPlayer(std::function<void()> finished)
    : m_finished(std::move(finished))
    , m_owner(std::make_shared<Owner>())
    , m_thread(std::make_unique<QThread>()) {
    m_owner->player = this;
    m_thread->setObjectName(QStringLiteral("quayline.audioPlayback"));
    m_playback = new Playback(m_owner);
    m_playback->moveToThread(m_thread.get());
    m_thread->start();
}

MultimediaAudioPlayer::~MultimediaAudioPlayer() {
    {
        const QMutexLocker locked(&m_owner->lock);
        m_owner->player = nullptr;
    }
    QMetaObject::invokeMethod(
        m_playback,
        [playback = m_playback] {
            // Deleted on its own thread, where its media objects live, and before the event loop
            // quits.
            delete playback;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Destroying a QThread that still runs aborts the program, so after a timeout the object is
    // released instead.
    if (!m_thread->wait(int(endWait.count())))
        (void)m_thread.release(); // still in the server's connect: it ends with the process
}

bool MultimediaAudioPlayer::play(const QString& path) {
    stop();
    // Opened only to report an unreadable file at once; whatever played before has been stopped by
    // then.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    const std::uint64_t generation = ++m_generation;
    m_isPlaying = true;
    QMetaObject::invokeMethod(
        m_playback, [playback = m_playback, path, generation] { playback->play(path, generation); },
        Qt::QueuedConnection);
    return true;
}

void MultimediaAudioPlayer::ended(std::uint64_t generation) {
    // If file 1 is replaced while playing, the stop raises the generation to 2 and the new start
    // to 3, so a late ending for 1 is dropped.
    if (generation != m_generation || !m_isPlaying) return;
    // Cleared before the callback, so that the callback can start another file.
    m_isPlaying = false;
    m_finished();
}

void MultimediaAudioPlayer::stop() {
    if (!m_isPlaying) return;
    m_isPlaying = false;
    ++m_generation;
    QMetaObject::invokeMethod(m_playback, [playback = m_playback] { playback->stop(); }, Qt::QueuedConnection);
}

} // namespace platform::x11
