#include "platform/x11/multimedia/GStreamerAudioRecorder.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// How long a stopping recording may take for its end to reach the file before it is given up.
constexpr auto endOfStreamWait = 5s;
// How long a stop waits for the sound heard until then, which the server may still hold, before the stream ends.
constexpr auto heardSoundWait = 2s;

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

// What a recording's worker thread, GStreamer's threads and the main thread share. The worker may outlive its
// recording: one given up keeps its thread until GStreamer returns, and then reports to nobody.
struct RecordingState {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopAsked = false;   // main thread: end the stream
    bool abandoned = false;   // main thread: tear down at once, report nothing
    bool streamEnded = false; // bus: the end reached the file
    bool failed = false;      // bus: an error
    // Main-thread object that hears how the recording ended, and what it calls then; cleared when it lets go.
    QObject* receiver = nullptr;
    std::function<void(bool complete, bool fromWorker)> ended;
    std::function<void()> capturing;
    std::atomic<qint64> firstTime{-1};
    std::atomic<qint64> endTime{-1};
    // The pipeline's running time when the stop was asked: what the input hears after it is left out.
    std::atomic<qint64> stopAt{-1};
    std::atomic<bool> heardUntilStop{false};

    // Streaming thread: the sound up to the stop has come. Under the lock, so the worker cannot miss it.
    void reachedStop() {
        {
            const std::lock_guard lock(mutex);
            heardUntilStop = true;
        }
        wake.notify_all();
    }

    // Streaming thread, at the first sound: calls `capturing` on the receiver's thread unless it has let go.
    void reportCapturing() {
        const std::lock_guard lock(mutex);
        if (receiver && capturing)
            QMetaObject::invokeMethod(receiver, capturing, Qt::QueuedConnection);
    }

    // Worker thread, as its last step: calls `ended` on the receiver's thread, unless it has let go by then.
    void report(bool complete) {
        const std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [call = ended, complete] { call(complete, true); }, Qt::QueuedConnection);
    }
};

// The pipeline's running time now; -1 without a clock.
qint64 runningTime(GstElement* element) {
    GstClock* clock = gst_element_get_clock(element);
    if (!clock) return -1;
    const GstClockTime now = gst_clock_get_time(clock);
    gst_object_unref(clock);
    const GstClockTime base = gst_element_get_base_time(element);
    return now >= base ? qint64(now - base) : -1;
}

// Streaming threads: tells the first sound (the recording shows from then on), keeps the sound up to the stop, and
// the running time the file has reached. A source hands its sound over late (by its latency): what it still holds
// at the stop was heard before the stop, and goes in.
GstPadProbeReturn countBuffer(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* state = static_cast<RecordingState*>(data);
    const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer)) return GST_PAD_PROBE_OK;
    const qint64 start = qint64(GST_BUFFER_PTS(buffer));
    const qint64 length = GST_BUFFER_DURATION_IS_VALID(buffer) ? qint64(GST_BUFFER_DURATION(buffer)) : 0;
    qint64 unset = -1;
    if (state->firstTime.compare_exchange_strong(unset, start, std::memory_order_relaxed)) state->reportCapturing();
    const qint64 stopAt = state->stopAt.load(std::memory_order_relaxed);
    if (stopAt >= 0 && start >= stopAt) {
        if (!state->heardUntilStop) state->reachedStop();
        return GST_PAD_PROBE_DROP;
    }
    state->endTime.store(start + length, std::memory_order_relaxed);
    if (stopAt >= 0 && start + length >= stopAt && !state->heardUntilStop) state->reachedStop();
    return GST_PAD_PROBE_OK;
}

// Any thread of the pipeline: the end of the stream and errors wake the worker, the rest is dropped.
GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* state = static_cast<RecordingState*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        const std::lock_guard lock(state->mutex);
        state->streamEnded = true;
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const std::lock_guard lock(state->mutex);
        if (!state->failed && !state->abandoned)
            qWarning().noquote() << "Audio: a recording failed:"
                                 << (error ? QString::fromUtf8(error->message) : QString());
        g_clear_error(&error);
        state->failed = true;
    } else {
        return GST_BUS_DROP;
    }
    state->wake.notify_all();
    return GST_BUS_DROP;
}

GstElement* buildPipeline(RecordingState& state, const QString& path) {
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
        return nullptr;
    }
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, 44100, "channels", G_TYPE_INT, 1, nullptr);
    g_object_set(format, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    for (GstElement* element : chain)
        gst_bin_add(GST_BIN(pipeline), element);
    if (!gst_element_link_many(source, convert, resample, format, encoder, muxer, sink, nullptr)) {
        qWarning() << "Audio: the recording pipeline cannot be linked";
        gst_object_unref(pipeline);
        return nullptr;
    }
    GstPad* pad = gst_element_get_static_pad(format, "src");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &countBuffer, &state, nullptr);
    gst_object_unref(pad);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    // Handled as they come, so nothing waits on the bus for a reader.
    gst_bus_set_sync_handler(bus, &onMessage, &state, nullptr);
    gst_object_unref(bus);
    return pipeline;
}

// Joins the pipeline's threads, so nothing touches the state afterwards, and closes the file.
void releasePipeline(GstElement* pipeline) {
    gst_element_set_state(pipeline, GST_STATE_NULL);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
}

// The worker thread: every GStreamer call of one recording, any of which may wait on the sound server for as long
// as it likes. Whether the file is whole goes to the main thread once it is closed.
void runRecording(const std::shared_ptr<RecordingState>& state, const QString& path) {
    GstElement* pipeline = initialiseGStreamer() ? buildPipeline(*state, path) : nullptr;
    const bool playing = pipeline && gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    bool complete = false;
    if (playing) {
        std::unique_lock lock(state->mutex);
        state->wake.wait(lock, [&] { return state->stopAsked || state->abandoned || state->failed; });
        if (state->stopAsked && !state->abandoned && !state->failed) {
            // Everything heard until now goes in, however long the source holds it.
            const qint64 stopAt = runningTime(pipeline);
            if (stopAt >= 0 && state->firstTime.load() >= 0) {
                state->stopAt.store(stopAt);
                state->wake.wait_for(lock, heardSoundWait,
                                     [&] { return state->heardUntilStop || state->abandoned || state->failed; });
            }
            lock.unlock();
            // The source ends its stream; the muxer writes its index once the end reaches it.
            gst_element_send_event(pipeline, gst_event_new_eos());
            lock.lock();
            state->wake.wait(lock, [&] { return state->streamEnded || state->abandoned || state->failed; });
        }
        complete = state->streamEnded && !state->failed;
    }
    if (pipeline) releasePipeline(pipeline);
    // The sink opens its file before the source fails to start. One given up is the model's to clear by now.
    if (!playing) {
        const std::lock_guard lock(state->mutex);
        if (!state->abandoned) QFile::remove(path);
    }
    state->report(complete);
}

} // namespace

class GStreamerAudioRecorder::Recording : public QObject {
public:
    Recording(GStreamerAudioRecorder& owner, QString path)
        : m_owner(owner)
        , m_path(std::move(path))
        , m_state(std::make_shared<RecordingState>()) {}

    ~Recording() override {
        letGo();
        // Still waiting on the server: it ends by itself whenever GStreamer returns.
        if (m_worker.joinable()) m_worker.detach();
    }

    void start() {
        m_state->receiver = this;
        m_state->ended = [this](bool complete, bool fromWorker) { ended(complete, fromWorker); };
        m_state->capturing = [this] {
            if (!m_done) m_owner.captured(this);
        };
        m_worker = std::thread(&runRecording, m_state, m_path);
    }

    void stop() {
        if (m_stopping) return;
        m_stopping = true;
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->stopAsked = true;
        }
        m_state->wake.notify_all();
        // Timed from the stop, whatever the worker is waiting on.
        QTimer::singleShot(endOfStreamWait, this, [this] {
            if (m_done) return;
            qWarning() << "Audio: a recording did not end in time and is given up";
            ended(false, false);
        });
    }

    // What the file holds so far, which starts only once the input delivers.
    double elapsed() const {
        const qint64 first = m_state->firstTime.load(std::memory_order_relaxed);
        const qint64 end = m_state->endTime.load(std::memory_order_relaxed);
        return first < 0 || end < first ? 0.0 : double(end - first) / double(GST_SECOND);
    }
    const QString& path() const { return m_path; }

    void ended(bool complete, bool fromWorker) {
        // The worker has nothing left but to return.
        if (fromWorker && m_worker.joinable()) m_worker.join();
        if (m_done) return;
        m_done = true;
        letGo();
        // After this call returns: the owner deletes this recording.
        QMetaObject::invokeMethod(
            &m_owner,
            [owner = QPointer<GStreamerAudioRecorder>(&m_owner), self = this, complete] {
                if (owner) owner->finish(self, complete);
            },
            Qt::QueuedConnection);
    }

private:
    // The worker tears its pipeline down without an end and reports to nobody.
    void letGo() {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->receiver = nullptr;
            m_state->ended = nullptr;
            m_state->capturing = nullptr;
            m_state->abandoned = true;
        }
        m_state->wake.notify_all();
    }

    GStreamerAudioRecorder& m_owner;
    QString m_path;
    std::shared_ptr<RecordingState> m_state;
    std::thread m_worker;
    bool m_stopping = false;
    bool m_done = false;
};

GStreamerAudioRecorder::GStreamerAudioRecorder(RecordingEvents events)
    : m_events(std::move(events)) {}

GStreamerAudioRecorder::~GStreamerAudioRecorder() = default;

bool GStreamerAudioRecorder::record(const QString& path) {
    if (m_running) return false;
    m_running = std::make_unique<Recording>(*this, path);
    m_running->start();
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
    if (m_events.finished) m_events.finished(ended->path(), ended->path(), complete);
    if (m_waiting && m_stopping.empty()) m_waiting->quit();
}

void GStreamerAudioRecorder::captured(Recording* recording) {
    // Only the running recording: one already stopping has nothing more to show.
    if (m_running.get() == recording && m_events.capturing) m_events.capturing(recording->path());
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
