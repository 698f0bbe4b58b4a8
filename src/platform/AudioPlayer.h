#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Plays one audio file at a time on the default output. Main thread.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    ~AudioPlayer() override = default;

    // Plays the file from its start, stopping whatever plays. False when it cannot be read or played: nothing
    // plays then.
    virtual bool play(const QString& path) = 0;
    // Stops without `finished`.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    // The file stopped playing by itself: it reached its end, or it failed on the way.
    void finished();

protected:
    AudioPlayer() = default;
};

} // namespace platform
