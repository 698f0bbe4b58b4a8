#include "platform/x11/multimedia/GStreamerAudioRecorder.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// How long a stopping recording may take for its end to reach the file before it is given up.
constexpr auto endOfStreamWait = 5s;

bool initialiseGStreamer() {
    static const bool initialised = [] {
        GError* error = nullptr;
        if (gst_init_check(nullptr, nullptr, &error)) return true;
        qWarning().noquote() << "Audio: GStreamer cannot start, memos do not record:"
                             << (error ? QString::fromUtf8(error->message) : QString());
        g_clear_error(&error);
        return false;
    }();
    return initialised;
}

GstElement* makeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element)
        qWarning().noquote() << "Audio: the GStreamer element" << factory << "is missing, memos do not record";
    return element;
}

} // namespace

class GStreamerAudioRecorder::Recording : public QObject {
public:
    Recording(GStreamerAudioRecorder& owner, QString path)
        : m_owner(owner)
        , m_path(std::move(path)) {}

    ~Recording() override { release(); }

    bool start() {
        if (!initialiseGStreamer() || !build()) return false;
        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            release();
            return false;
        }
        return true;
    }

    void stop() {
        if (m_stopping) return;
        m_stopping = true;
        if (m_done) return;
        // The sources end their streams; the muxer writes its index once the end reaches it.
        gst_element_send_event(m_pipeline, gst_event_new_eos());
        QTimer::singleShot(endOfStreamWait, this, [this] { ended(false); });
    }

    // What the file holds so far, which starts only once the input delivers.
    double elapsed() const {
        const qint64 first = m_firstTime.load(std::memory_order_relaxed);
        const qint64 end = m_endTime.load(std::memory_order_relaxed);
        return first < 0 || end < first ? 0.0 : double(end - first) / double(GST_SECOND);
    }
    const QString& path() const { return m_path; }

private:
    bool build() {
        m_pipeline = gst_pipeline_new(nullptr);
        GstElement* source = makeElement("pulsesrc");
        GstElement* convert = makeElement("audioconvert");
        GstElement* resample = makeElement("audioresample");
        GstElement* format = makeElement("capsfilter");
        GstElement* encoder = makeElement("avenc_aac");
        GstElement* muxer = makeElement("mp4mux");
        GstElement* sink = makeElement("filesink");
        GstElement* const chain[] = {source, convert, resample, format, encoder, muxer, sink};
        if (std::any_of(std::begin(chain), std::end(chain), [](GstElement* element) { return !element; })) {
            for (GstElement* element : chain)
                if (element) gst_object_unref(gst_object_ref_sink(element));
            return false;
        }
        GstCaps* caps =
            gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, 44100, "channels", G_TYPE_INT, 1, nullptr);
        g_object_set(format, "caps", caps, nullptr);
        gst_caps_unref(caps);
        g_object_set(sink, "location", QFile::encodeName(m_path).constData(), nullptr);
        for (GstElement* element : chain)
            gst_bin_add(GST_BIN(m_pipeline), element);
        if (!gst_element_link_many(source, convert, resample, format, encoder, muxer, sink, nullptr)) {
            qWarning() << "Audio: the recording pipeline cannot be linked";
            return false;
        }
        GstPad* pad = gst_element_get_static_pad(format, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &Recording::countBuffer, this, nullptr);
        gst_object_unref(pad);
        GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
        // Handled as they come, so nothing waits on the bus for a reader.
        gst_bus_set_sync_handler(bus, &Recording::onMessage, this, nullptr);
        gst_object_unref(bus);
        return true;
    }

    // Streaming thread: the running time the file has reached.
    static GstPadProbeReturn countBuffer(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* self = static_cast<Recording*>(data);
        const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (buffer && GST_BUFFER_PTS_IS_VALID(buffer)) {
            const qint64 start = qint64(GST_BUFFER_PTS(buffer));
            qint64 unset = -1;
            self->m_firstTime.compare_exchange_strong(unset, start, std::memory_order_relaxed);
            const qint64 length = GST_BUFFER_DURATION_IS_VALID(buffer) ? qint64(GST_BUFFER_DURATION(buffer)) : 0;
            self->m_endTime.store(start + length, std::memory_order_relaxed);
        }
        return GST_PAD_PROBE_OK;
    }

    // Any thread of the pipeline: the end of the stream and errors go to the main thread, the rest is dropped.
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<Recording*>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            QMetaObject::invokeMethod(
                self, [self] { self->ended(true); }, Qt::QueuedConnection);
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString text = error ? QString::fromUtf8(error->message) : QString();
            g_clear_error(&error);
            QMetaObject::invokeMethod(
                self,
                [self, text] {
                    if (!self->m_done) qWarning().noquote() << "Audio: a recording failed:" << text;
                    self->ended(false);
                },
                Qt::QueuedConnection);
        }
        return GST_BUS_DROP;
    }

    void ended(bool complete) {
        if (m_done) return;
        m_done = true;
        // Closes the file before it is handed on.
        release();
        // After this call returns: the owner deletes this recording.
        QMetaObject::invokeMethod(
            &m_owner,
            [owner = QPointer<GStreamerAudioRecorder>(&m_owner), self = this, complete] {
                if (owner) owner->finish(self, complete);
            },
            Qt::QueuedConnection);
    }

    // Joins the pipeline's threads, so no callback runs on this recording afterwards.
    void release() {
        if (!m_pipeline) return;
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(std::exchange(m_pipeline, nullptr));
    }

    GStreamerAudioRecorder& m_owner;
    QString m_path;
    GstElement* m_pipeline = nullptr;
    std::atomic<qint64> m_firstTime{-1};
    std::atomic<qint64> m_endTime{-1};
    bool m_stopping = false;
    bool m_done = false;
};

GStreamerAudioRecorder::GStreamerAudioRecorder(RecordingFinished finished)
    : m_finished(std::move(finished)) {}

GStreamerAudioRecorder::~GStreamerAudioRecorder() = default;

bool GStreamerAudioRecorder::record(const QString& path) {
    if (m_running) return false;
    auto recording = std::make_unique<Recording>(*this, path);
    if (!recording->start()) return false;
    m_running = std::move(recording);
    return true;
}

void GStreamerAudioRecorder::stop() {
    if (!m_running) return;
    m_running->stop();
    m_stopping.push_back(std::move(m_running));
}

bool GStreamerAudioRecorder::isRecording() const {
    return m_running != nullptr;
}

double GStreamerAudioRecorder::currentTime() const {
    return m_running ? m_running->elapsed() : 0;
}

void GStreamerAudioRecorder::finish(Recording* recording, bool complete) {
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
    m_finished(ended->path(), ended->path(), complete);
    if (m_waiting && m_stopping.empty()) m_waiting->quit();
}

bool GStreamerAudioRecorder::waitForFinished(std::chrono::milliseconds timeout) {
    if (m_stopping.empty()) return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeout);
    QEventLoop* const outer = std::exchange(m_waiting, &loop);
    loop.exec();
    m_waiting = outer;
    return m_stopping.empty();
}

} // namespace platform::x11
