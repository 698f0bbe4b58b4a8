#include "platform/x11/X11AudioRecorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QEventLoop>
#include <QMediaCaptureSession>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace platform::x11 {

namespace {

// Debian ranks GStreamer's AAC encoder below what Qt will encode with, so Qt offers no AAC at all unless the
// rank is raised before GStreamer reads its registry.
void rankAacEncoder() {
    static const char* const variable = "GST_PLUGIN_FEATURE_RANK";
    static const QByteArray entry("avenc_aac:PRIMARY");
    QByteArray ranks = qgetenv(variable);
    if (ranks.split(',').contains(entry)) return;
    if (!ranks.isEmpty()) ranks.append(',');
    ranks.append(entry);
    qputenv(variable, ranks);
}

} // namespace

class X11AudioRecorder::Recording : public QObject {
public:
    Recording(X11AudioRecorder& owner, QString path)
        : m_owner(owner)
        , m_path(std::move(path)) {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        QMediaFormat format(QMediaFormat::Mpeg4Audio);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setAudioSampleRate(44100);
        m_recorder.setAudioChannelCount(1);
        m_recorder.setQuality(QMediaRecorder::HighQuality);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(m_path));
        connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state == QMediaRecorder::StoppedState && m_started) done(m_recorder.error() == QMediaRecorder::NoError);
        });
        connect(&m_recorder, &QMediaRecorder::errorOccurred, this, [this] {
            if (m_recorder.recorderState() == QMediaRecorder::StoppedState) done(false);
        });
    }

    bool start() {
        if (!m_recorder.isAvailable()) return false;
        m_started = true;
        m_recorder.record();
        return m_recorder.recorderState() == QMediaRecorder::RecordingState &&
               m_recorder.error() == QMediaRecorder::NoError;
    }

    void stop() {
        if (m_stopping) return;
        m_stopping = true;
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState)
            done(false);
        else
            m_recorder.stop();
    }

    // What the file holds so far, which starts only once the input delivers.
    double elapsed() const { return double(m_recorder.duration()) / 1000.0; }
    const QString& path() const { return m_path; }

private:
    void done(bool complete) {
        if (m_done) return;
        m_done = true;
        // After this call returns: the owner deletes this recording.
        QMetaObject::invokeMethod(
            &m_owner,
            [owner = QPointer<X11AudioRecorder>(&m_owner), self = this, complete] {
                if (owner) owner->finish(self, complete);
            },
            Qt::QueuedConnection);
    }

    friend class X11AudioRecorder;
    X11AudioRecorder& m_owner;
    QString m_path;
    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    bool m_started = false;
    bool m_stopping = false;
    bool m_done = false;
};

X11AudioRecorder::X11AudioRecorder() {
    rankAacEncoder();
}

X11AudioRecorder::~X11AudioRecorder() = default;

bool X11AudioRecorder::record(const QString& path) {
    if (m_running) return false;
    auto recording = std::make_unique<Recording>(*this, path);
    if (!recording->start()) return false;
    m_running = std::move(recording);
    return true;
}

void X11AudioRecorder::stop() {
    if (!m_running) return;
    m_running->stop();
    m_stopping.push_back(std::move(m_running));
}

bool X11AudioRecorder::isRecording() const {
    return m_running != nullptr;
}

double X11AudioRecorder::currentTime() const {
    return m_running ? m_running->elapsed() : 0;
}

void X11AudioRecorder::finish(Recording* recording, bool complete) {
    std::unique_ptr<Recording> ended;
    if (m_running.get() == recording) {
        // It ended by itself (the input went away).
        ended = std::move(m_running);
    } else {
        const auto found = std::find_if(m_stopping.begin(), m_stopping.end(),
                                        [recording](const auto& stopping) { return stopping.get() == recording; });
        if (found == m_stopping.end()) return;
        ended = std::move(*found);
        m_stopping.erase(found);
    }
    const QString actual = ended->m_recorder.actualLocation().toLocalFile();
    Q_EMIT finished(ended->path(), actual.isEmpty() ? ended->path() : actual, complete);
}

bool X11AudioRecorder::waitForFinished(std::chrono::milliseconds timeout) {
    if (m_stopping.empty()) return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection each = connect(
        this, &AudioRecorder::finished, &loop,
        [this, &loop] {
            if (m_stopping.empty()) loop.quit();
        },
        Qt::QueuedConnection);
    limit.start(timeout);
    loop.exec();
    disconnect(each);
    return m_stopping.empty();
}

} // namespace platform::x11
