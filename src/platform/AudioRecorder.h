#pragma once

#include <QObject>
#include <QString>

#include <chrono>

namespace platform {

// Records the default audio input to files: AAC, mono, 44.1 kHz, in an MPEG-4 container. A recording that is
// stopping finishes on its own while the next one may already run. Main thread.
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    ~AudioRecorder() override = default;

    // Starts recording to `path`, in a folder that exists. False when it cannot start: nothing is recorded then. A
    // start that fails only later ends as `finished`, not complete.
    virtual bool record(const QString& path) = 0;
    // Ends the running recording once what was heard until now is in its file; `finished` follows.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
    // Seconds recorded so far by the running recording; 0 when none runs.
    virtual double currentTime() const = 0;
    // Waits at most `timeout` for the recordings that are stopping (for quitting): true when none is left.
    virtual bool waitForFinished(std::chrono::milliseconds timeout) = 0;

Q_SIGNALS:
    // The recording asked for at `path` takes in what the input hears from now on (a recorder may take a moment to
    // reach the sound server); what came before is not in its file. Follows `record`, never inside it.
    void capturing(const QString& path);
    // A recording asked for at `path` has ended. Its file is at `actualLocation` (the backend may have added an
    // extension), whole when `complete`.
    void finished(const QString& path, const QString& actualLocation, bool complete);

protected:
    AudioRecorder() = default;
};

} // namespace platform
