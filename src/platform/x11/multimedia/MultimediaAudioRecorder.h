#pragma once

#include "platform/x11/multimedia/AudioModuleInterface.h"

#include <QObject>

#include <memory>
#include <vector>

class QEventLoop;

namespace platform::x11 {

// Recordings through Qt Multimedia's recorder on GStreamer, each with a capture session of its own, so one that is
// stopping finishes while the next runs. The recorder drops what the input still has on its way when it stops, so
// an input of high latency loses that much of the end.
class MultimediaAudioRecorder : public QObject, public ModuleAudioRecorder {
public:
    explicit MultimediaAudioRecorder(RecordingFinished finished);
    ~MultimediaAudioRecorder() override;

    bool record(const QString& path) override;
    void stop() override;
    bool isRecording() const override;
    double currentTime() const override;
    bool waitForFinished(std::chrono::milliseconds timeout) override;

private:
    class Recording;
    void finish(Recording* recording, bool complete);

    RecordingFinished m_finished;
    std::unique_ptr<Recording> m_running;
    std::vector<std::unique_ptr<Recording>> m_stopping;
    QEventLoop* m_waiting = nullptr;
};

} // namespace platform::x11
