#pragma once

#include "platform/x11/multimedia/AudioModuleInterface.h"

#include <QObject>

#include <memory>
#include <vector>

class QEventLoop;

namespace platform::x11 {

// Recordings through a GStreamer pipeline of their own (default source, mono 44.1 kHz AAC, MPEG-4 file), each
// built whole before it plays, so one that is stopping finishes while the next runs. A stop ends the stream, and
// the file is whole once the end has reached it; one whose end never arrives is given up after a bounded wait.
// Every GStreamer call of a recording runs on a thread of its own, since any may wait on a stalled sound server:
// a start that fails there ends as a recording that is not complete.
class GStreamerAudioRecorder : public QObject, public ModuleAudioRecorder {
public:
    explicit GStreamerAudioRecorder(RecordingEvents events);
    ~GStreamerAudioRecorder() override;

    bool record(const QString& path) override;
    void stop() override;
    bool isRecording() const override;
    double currentTime() const override;
    bool waitForFinished(std::chrono::milliseconds timeout) override;

private:
    class Recording;
    void finish(Recording* recording, bool complete);
    void captured(Recording* recording);

    RecordingEvents m_events;
    std::unique_ptr<Recording> m_running;
    std::vector<std::unique_ptr<Recording>> m_stopping;
    QEventLoop* m_waiting = nullptr;
};

} // namespace platform::x11
