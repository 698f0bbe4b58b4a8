/*
 * Plays rendered samples through a PulseAudio stream driven by its own loop thread. Starting only
 * launches the connection; once the context is ready, the loop thread opens the stream, whose
 * write callback then pulls samples from the renderer. Stopping undoes this in reverse and may not
 * be called from the loop thread, which it joins.
 */
#include "platform/x11/pulse/PulseSoundOutput.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <cstring>

namespace platform::x11 {

PulseSoundOutput::~PulseSoundOutput() {
    stop();
}

bool PulseSoundOutput::start(const char* name, int sampleRate, Render render) {
    stop();
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop) return false;
    // The program's name, so that mixers show whose stream it is.
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), name);
    if (!m_context) {
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        return false;
    }
    // Set before the loop starts, so its thread finds both the renderer and the rate in place
    // without locking.
    m_render = std::move(render);
    m_sampleRate = sampleRate;
    pa_context_set_state_callback(m_context, &PulseSoundOutput::onContextState, this);
    // Connected on the loop's thread, without waiting here.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_mainloop) < 0) {
        pa_context_unref(m_context);
        m_context = nullptr;
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        m_render = nullptr;
        return false;
    }
    return true;
}

void PulseSoundOutput::stop() {
    if (!m_mainloop) return;
    pa_threaded_mainloop_lock(m_mainloop);
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    // The lock must be released before the loop is stopped: stopping joins the thread, which may
    // need the lock to finish. The renderer is cleared only after that.
    pa_threaded_mainloop_unlock(m_mainloop);
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
    m_mainloop = nullptr;
    m_render = nullptr;
}

void PulseSoundOutput::onContextState(pa_context* context, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (pa_context_get_state(context) == PA_CONTEXT_READY && !output->m_stream) output->openStream();
}

void PulseSoundOutput::openStream() {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(m_sampleRate), 1};
    m_stream = pa_stream_new(m_context, "Background sounds", &format, nullptr);
    if (!m_stream) return;
    // Whole samples first, then bytes: at 44100 Hz, 0.25 s is 11025 samples or 44100 bytes, and
    // 0.1 s is 17640 bytes.
    const auto bytesOf = [&](double seconds) { return std::uint32_t(seconds * m_sampleRate) * sizeof(float); };
    pa_buffer_attr attributes;
    // All bits set is PulseAudio's "server decides" value for each field not filled in below.
    std::memset(&attributes, 0xff, sizeof attributes);
    attributes.tlength = bytesOf(0.25);
    attributes.minreq = bytesOf(0.1);
    pa_stream_set_write_callback(m_stream, &PulseSoundOutput::onWrite, this);
    pa_stream_connect_playback(m_stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr);
}

void PulseSoundOutput::onWrite(pa_stream* stream, std::size_t bytes, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    while (bytes >= sizeof(float)) {
        void* data = nullptr;
        // In: the bytes wanted; out: what the buffer holds, which may be less. If 17640 are wanted
        // and 8000 granted, 2000 samples are rendered and the loop goes round for the other 9640.
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < sizeof(float)) return;
        const std::size_t frames = size / sizeof(float);
        output->m_render(static_cast<float*>(data), frames);
        if (pa_stream_write(stream, data, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        bytes -= frames * sizeof(float);
    }
}

} // namespace platform::x11
