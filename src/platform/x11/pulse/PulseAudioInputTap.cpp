/*
 * Captures the default source and hands its first channel on in blocks of blockFrames samples.
 * start() sets up a threaded main loop and returns; on that loop's thread, the context becoming
 * ready opens the stream, and each read callback passes fragments to take(), which calls the block
 * function. stop() takes the stream, context and loop down in that order, and has to run on
 * another thread than the loop's.
 */
#include "platform/x11/pulse/PulseAudioInputTap.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstring>

namespace platform::x11 {

PulseAudioInputTap::~PulseAudioInputTap() {
    stop();
}

bool PulseAudioInputTap::start(Block block) {
    stop();
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop) return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), "Quayline Pro input level");
    if (!m_context) {
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        return false;
    }
    // Set before the loop starts, because its thread uses these fields without a lock of their
    // own.
    m_block = std::move(block);
    m_pending.assign(blockFrames, 0.0f);
    m_pendingFrames = 0;
    pa_context_set_state_callback(m_context, &PulseAudioInputTap::onContextState, this);
    // The connection is made on the loop's thread, without waiting here; no server (or none running) ends it.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_mainloop) < 0) {
        pa_context_unref(m_context);
        m_context = nullptr;
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        m_block = nullptr;
        return false;
    }
    return true;
}

void PulseAudioInputTap::stop() {
    if (!m_mainloop) return;
    // The lock keeps callbacks from running while the stream and context are taken down.
    pa_threaded_mainloop_lock(m_mainloop);
    if (m_stream) {
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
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
    pa_threaded_mainloop_unlock(m_mainloop);
    // This joins the loop's thread, so the lock has to be released first: the thread may need it
    // to leave its loop.
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
    m_mainloop = nullptr;
    // Released only once the thread has ended, since take() calls it there.
    m_block = nullptr;
}

void PulseAudioInputTap::onContextState(pa_context* context, void* self) {
    auto* tap = static_cast<PulseAudioInputTap*>(self);
    if (pa_context_get_state(context) == PA_CONTEXT_READY && !tap->m_stream) tap->openStream();
}

void PulseAudioInputTap::openStream() {
    // At the source's own channels (the count is fixed on connecting), so the level is its first channel's and
    // not a mix of all of them.
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, 44100, 1};
    m_stream = pa_stream_new(m_context, "Input level", &format, nullptr);
    if (!m_stream) return;
    pa_buffer_attr attributes;
    // All bits set means "server's choice" for a field; only the fragment size is then given.
    std::memset(&attributes, 0xff, sizeof attributes);
    attributes.fragsize = std::uint32_t(blockFrames * sizeof(float));
    pa_stream_set_read_callback(m_stream, &PulseAudioInputTap::onRead, this);
    // No device named: the server's default source at this moment.
    pa_stream_connect_record(m_stream, nullptr, &attributes,
                             pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_FIX_CHANNELS));
}

void PulseAudioInputTap::onRead(pa_stream* stream, std::size_t, void* self) {
    auto* tap = static_cast<PulseAudioInputTap*>(self);
    const void* data = nullptr;
    std::size_t bytes = 0;
    // Everything readable now, fragment by fragment; a hole (data null, bytes set) is dropped unread.
    const pa_sample_spec* format = pa_stream_get_sample_spec(stream);
    // The server may have changed the channel count on connecting, so the stream's actual format
    // is asked. With 2 channels, 4096 bytes are 4096 / (4 * 2) = 512 frames.
    const std::size_t channels = format && format->channels > 0 ? format->channels : 1;
    while (pa_stream_readable_size(stream) > 0) {
        // Zero bytes means an empty buffer, for which there is no fragment to drop.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
        if (data) tap->take(static_cast<const float*>(data), bytes / (sizeof(float) * channels), channels);
        pa_stream_drop(stream);
    }
}

void PulseAudioInputTap::take(const float* samples, std::size_t frames, std::size_t channels) {
    while (frames > 0) {
        // Fragments need not match blocks. With a block of 1024 and 1000 frames pending, 100 new
        // frames split into 24 that complete the block and 76 that begin the next.
        const std::size_t count = std::min(frames, blockFrames - m_pendingFrames);
        for (std::size_t frame = 0; frame < count; ++frame)
            m_pending[m_pendingFrames + frame] = samples[frame * channels];
        m_pendingFrames += count;
        samples += count * channels;
        frames -= count;
        if (m_pendingFrames == blockFrames) {
            if (m_block) m_block(m_pending.data(), blockFrames);
            // The same buffer is filled again, so the samples handed on hold good only during the
            // call.
            m_pendingFrames = 0;
        }
    }
}

} // namespace platform::x11
