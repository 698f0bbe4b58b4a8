#pragma once

#include "platform/AudioInputTap.h"

#include <atomic>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace platform::x11 {

// A record stream on the sound server's default source, mono 32-bit floats, in fragments of a block, on a
// connection and loop thread of its own while it runs. Connecting never waits: a server that does not answer
// simply delivers nothing.
class PulseAudioInputTap : public AudioInputTap {
public:
    PulseAudioInputTap() = default;
    ~PulseAudioInputTap() override;

    bool start(Block block) override;
    void stop() override;
    bool isRunning() const override { return m_mainloop != nullptr; }

private:
    static void onContextState(pa_context* context, void* self);
    static void onRead(pa_stream* stream, std::size_t bytes, void* self);
    void openStream();
    // Interleaved frames of `channels` samples; the first of each goes into the block.
    void take(const float* samples, std::size_t frames, std::size_t channels);

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    Block m_block;
    // Filled up to a whole block before it is handed on; allocated once per start.
    std::vector<float> m_pending;
    std::size_t m_pendingFrames = 0;
};

} // namespace platform::x11
