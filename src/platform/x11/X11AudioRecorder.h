#pragma once

#include "platform/AudioRecorder.h"

#include <memory>

namespace platform::x11 {

class ModuleAudioRecorder;

// Recordings through the audio module's recorder, which is opened on the first recording.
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
    std::unique_ptr<ModuleAudioRecorder> m_recorder;
};

} // namespace platform::x11
