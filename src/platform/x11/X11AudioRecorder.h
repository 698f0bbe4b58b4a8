#pragma once

#include "platform/AudioRecorder.h"

#include <memory>
#include <vector>

namespace platform::x11 {

// Recordings through Qt Multimedia's recorder on GStreamer, each with a capture session of its own, so one that is
// stopping finishes while the next runs. The recorder drops what the input still has on its way when it stops, so
// an input of high latency loses that much of the end.
class X11AudioRecorder : public AudioRecorder {
    Q_OBJECT
public:
    X11AudioRecorder();
    ~X11AudioRecorder() override;

    bool record(const QString& path) override;
    void stop() override;
    bool isRecording() const override;
    double currentTime() const override;
    bool waitForFinished(std::chrono::milliseconds timeout) override;

private:
    class Recording;
    void finish(Recording* recording, bool complete);

    std::unique_ptr<Recording> m_running;
    std::vector<std::unique_ptr<Recording>> m_stopping;
};

} // namespace platform::x11
