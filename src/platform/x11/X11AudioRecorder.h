#pragma once

#include "platform/AudioRecorder.h"

#include <memory>
#include <vector>

namespace platform::x11 {

// Recordings through Qt Multimedia's recorder on GStreamer, each with a capture session of its own, so one that is
// stopping finishes while the next runs. The sound server hands input on with some latency, and the recorder drops
// what is still on its way when told to stop: a stop waits (at most stopCatchUp) until the file holds as much as
// the wall time since the start, then ends it.
class X11AudioRecorder : public AudioRecorder {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stopCatchUp{3000};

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
