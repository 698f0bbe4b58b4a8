#include "platform/x11/X11AudioRecorder.h"

#include "platform/x11/AudioModule.h"

namespace platform::x11 {

X11AudioRecorder::X11AudioRecorder() = default;

X11AudioRecorder::~X11AudioRecorder() = default;

bool X11AudioRecorder::record(const QString& path) {
    if (!m_recorder) {
        const AudioModule* module = AudioModule::instance();
        if (!module) return false;
        m_recorder = module->makeRecorder(
            {[this](const QString& path) { Q_EMIT capturing(path); },
             [this](const QString& asked, const QString& actual, bool complete) {
                 Q_EMIT finished(asked, actual, complete);
             }});
    }
    return m_recorder->record(path);
}

void X11AudioRecorder::stop() {
    if (m_recorder) m_recorder->stop();
}

bool X11AudioRecorder::isRecording() const {
    return m_recorder && m_recorder->isRecording();
}

double X11AudioRecorder::currentTime() const {
    return m_recorder ? m_recorder->currentTime() : 0;
}

bool X11AudioRecorder::waitForFinished(std::chrono::milliseconds timeout) {
    return !m_recorder || m_recorder->waitForFinished(timeout);
}

} // namespace platform::x11
