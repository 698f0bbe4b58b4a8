#pragma once

#include "platform/AudioInputTap.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::sim {

// A scripted input: deliver() hands a block to the running stream on the caller's thread, which stands for
// the audio thread. Starts fail while there is no input.
class SimAudioInputTap : public AudioInputTap {
public:
    bool start(Block block) override;
    void stop() override;
    bool isRunning() const override;

    void setHasInput(bool hasInput) { m_hasInput = hasInput; }
    // False when no stream runs.
    bool deliver(const std::vector<float>& samples);
    int startCount() const { return m_starts; }
    // Starts made while a stream ran (each stopped it first).
    int restartsOverRunning() const { return m_restartsOverRunning; }

private:
    mutable std::mutex m_mutex;
    Block m_block;
    std::atomic<bool> m_hasInput = true;
    std::atomic<int> m_starts = 0;
    std::atomic<int> m_restartsOverRunning = 0;
};

} // namespace platform::sim
