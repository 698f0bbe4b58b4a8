#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// A stream from the default audio input, handed on in blocks of up to `blockFrames` frames of its first
// channel as 32-bit floats. Blocks arrive on a thread of the tap's own; the samples are valid only during
// the call. Start and stop may be called from any one thread at a time, never the audio thread.
class AudioInputTap {
public:
    static constexpr std::size_t blockFrames = 4096;
    using Block = std::function<void(const float* samples, std::size_t frames)>;

    virtual ~AudioInputTap() = default;

    // Stops a running stream first, so one stream runs at most. False when there is no input to open (no
    // sound server, no source); the caller may try again later.
    virtual bool start(Block block) = 0;
    // Once it returns, no block is handed on any more.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

protected:
    AudioInputTap() = default;
};

} // namespace platform
