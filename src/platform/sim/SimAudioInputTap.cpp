/*
 * Keeps at most one block, whose presence is the running state, and calls it under the mutex, so
 * stop() waits for a delivery in progress on another thread. The block must therefore not call
 * start(), stop(), isRunning() or deliver() itself.
 */
#include "platform/sim/SimAudioInputTap.h"

namespace platform::sim {

bool SimAudioInputTap::start(Block block) {
    std::lock_guard lock(m_mutex);
    if (m_block) ++m_restartsOverRunning;
    // Cleared ahead of the input check, so a restart that fails still ends the old stream.
    m_block = nullptr;
    if (!m_hasInput) return false;
    ++m_starts;
    m_block = std::move(block);
    return true;
}

void SimAudioInputTap::stop() {
    std::lock_guard lock(m_mutex);
    m_block = nullptr;
}

bool SimAudioInputTap::isRunning() const {
    std::lock_guard lock(m_mutex);
    return bool(m_block);
}

bool SimAudioInputTap::deliver(const std::vector<float>& samples) {
    std::lock_guard lock(m_mutex);
    if (!m_block) return false;
    m_block(samples.data(), samples.size());
    return true;
}

} // namespace platform::sim
