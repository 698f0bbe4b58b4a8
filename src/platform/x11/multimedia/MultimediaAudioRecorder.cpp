/*
 * Records mono AAC into MPEG-4 files through Qt Multimedia, with one Recording object for each
 * file. The owner holds the active one in m_running; stop() moves it to m_stopping, where it waits
 * for the recorder to reach its stopped state. The outcome comes back as a queued finish(), which
 * removes the recording and reports the file. That queue needs a running event loop, which
 * waitForFinished() supplies when the caller has to block.
 */
#include "platform/x11/multimedia/MultimediaAudioRecorder.h"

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
#include <utility>

namespace platform::x11 {

namespace {

// Debian ranks GStreamer's AAC encoder below what Qt will encode with, so Qt offers no AAC at all unless the
// rank is raised before GStreamer reads its registry.
void rankAacEncoder() {
    static const char* const variable = "GST_PLUGIN_FEATURE_RANK";
    static const QByteArray entry("avenc_aac:PRIMARY");
    QByteArray ranks = qgetenv(variable);
    // Without this check a second construction would append the entry again. A value of "x:1"
    // becomes "x:1,avenc_aac:PRIMARY" once and then stays.
    if (ranks.split(',').contains(entry)) return;
    if (!ranks.isEmpty()) ranks.append(',');
    ranks.append(entry);
    qputenv(variable, ranks);
}

} // namespace

class MultimediaAudioRecorder::Recording : public QObject {
public:
    Recording(MultimediaAudioRecorder& owner, QString path)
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
            // An error while still recording is left to the state change that follows; with the
            // recorder already stopped, no such change would come.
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
        // Nothing is left to stop, so no state change will report the end; done() does it, or does
        // nothing if the end was already reported.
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
        // An error and a state change can both arrive for one recording; the first outcome counts.
        if (m_done) return;
        m_done = true;
        // After this call returns: the owner deletes this recording.
        QMetaObject::invokeMethod(
            &m_owner,
            [owner = QPointer<MultimediaAudioRecorder>(&m_owner), self = this, complete] {
                if (owner) owner->finish(self, complete);
            },
            Qt::QueuedConnection);
    }

    friend class MultimediaAudioRecorder;
    MultimediaAudioRecorder& m_owner;
    QString m_path;
    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    bool m_started = false;
    bool m_stopping = false;
    bool m_done = false;
};

MultimediaAudioRecorder::MultimediaAudioRecorder(RecordingFinished finished)
    : m_finished(std::move(finished)) {
    rankAacEncoder();
}

// Defined here because the unique_ptr members need the complete Recording type to delete it.
MultimediaAudioRecorder::~MultimediaAudioRecorder() = default;

bool MultimediaAudioRecorder::record(const QString& path) {
    if (m_running) return false;
    auto recording = std::make_unique<Recording>(*this, path);
    // m_running is set only after a successful start, so a failure leaves isRecording() false and
    // is told by the return value alone.
    if (!recording->start()) return false;
    m_running = std::move(recording);
    return true;
}

void MultimediaAudioRecorder::stop() {
    if (!m_running) return;
    m_running->stop();
    m_stopping.push_back(std::move(m_running));
}

bool MultimediaAudioRecorder::isRecording() const {
    return m_running != nullptr;
}

double MultimediaAudioRecorder::currentTime() const {
    return m_running ? m_running->elapsed() : 0;
}

void MultimediaAudioRecorder::finish(Recording* recording, bool complete) {
    std::unique_ptr<Recording> ended;
    if (m_running.get() == recording) {
        // It ended by itself (the input went away).
        ended = std::move(m_running);
    } else {
        const auto found = std::find_if(m_stopping.begin(), m_stopping.end(),
                                        [recording](const auto& stopping) { return stopping.get() == recording; });
        // In neither place: a recording whose start() failed was destroyed in record(), and gets
        // no report.
        if (found == m_stopping.end()) return;
        ended = std::move(*found);
        m_stopping.erase(found);
    }
    // The recorder may write to another name than the one requested, so both paths are reported;
    // an empty location falls back to the requested one.
    const QString actual = ended->m_recorder.actualLocation().toLocalFile();
    m_finished(ended->path(), actual.isEmpty() ? ended->path() : actual, complete);
    if (m_waiting && m_stopping.empty()) m_waiting->quit();
}

bool MultimediaAudioRecorder::waitForFinished(std::chrono::milliseconds timeout) {
    // Only stopped recordings count: one still in m_running is not waited for.
    if (m_stopping.empty()) return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeout);
    QEventLoop* const outer = std::exchange(m_waiting, &loop);
    loop.exec();
    // Putting the previous pointer back leaves an outer wait registered, and otherwise null
    // instead of a destroyed loop.
    m_waiting = outer;
    return m_stopping.empty();
}

} // namespace platform::x11
