/*
 * Runs the input tap and turns its sample blocks into smoothed levels for one handler. Control
 * calls and measured values both go through m_queue, so the handler and the smoothed value need no
 * lock.
 */
#include "widgets/audio/MicLevelMeter.h"

#include <algorithm>
#include <cmath>

namespace quayline {

MicLevelMeter::MicLevelMeter(platform::AudioInputTap& tap, platform::Scheduler& scheduler)
    : m_tap(tap)
    , m_queue(queueLabel, scheduler) {}

MicLevelMeter::~MicLevelMeter() {
    // Waiting here lets work queued earlier finish while the members still exist.
    m_queue.sync([this] {
        m_state->handler = nullptr;
        m_tap.stop();
    });
}

double MicLevelMeter::measure(const float* samples, std::size_t frames) {
    if (!samples || frames == 0) return 0;
    float sum = 0;
    for (std::size_t i = 0; i < frames; ++i)
        sum += samples[i] * samples[i];
    const float rms = std::sqrt(sum / float(frames));
    // The floor of 0.00001 caps silence at -100 dB, since the logarithm of 0 is minus infinity. An
    // RMS of 0.1 gives -20 dB, which maps to (-20 + 55) / 50 = 0.7.
    const float decibels = 20.0f * std::log10(std::max(rms, 0.00001f));
    return std::clamp((double(decibels) + 55.0) / 50.0, 0.0, 1.0);
}

void MicLevelMeter::start(std::function<void(double)> handler) {
    m_queue.async([this, handler = std::move(handler)]() mutable {
        m_state->handler = std::move(handler);
        openTap();
    });
}

void MicLevelMeter::stop() {
    m_queue.async([this] {
        m_state->handler = nullptr;
        m_tap.stop();
    });
}

void MicLevelMeter::restart() {
    m_queue.async([this] {
        // After stop() the handler is empty, so a late restart() does not reopen the input.
        if (m_state->handler) openTap();
    });
}

void MicLevelMeter::openTap() {
    m_state->smoothed = 0;
    std::weak_ptr<State> weakState = m_state;
    platform::SerialQueue* queue = &m_queue;
    // start() stops a running stream first, so one stream runs at most. The tap never outlives the queue: the
    // destructor stops it there.
    m_tap.start([weakState, queue](const float* samples, std::size_t frames) {
        if (!samples || frames == 0) return;
        // Measuring inside the callback means that only a number crosses to the queue, not the
        // sample pointer.
        const double value = measure(samples, frames);
        queue->async([weakState, value] {
            const std::shared_ptr<State> state = weakState.lock();
            if (!state) return;
            // A fall from 0.8 towards 0.3 gives 0.4 × 0.3 + 0.6 × 0.8 = 0.6.
            state->smoothed = smooth(state->smoothed, value);
            if (state->handler) state->handler(state->smoothed);
        });
    });
}

} // namespace quayline
