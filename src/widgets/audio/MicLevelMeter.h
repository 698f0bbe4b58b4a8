#pragma once

#include "platform/AudioInputTap.h"
#include "platform/SerialQueue.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {
class Scheduler;
}

namespace quayline {

// The microphone's input level while someone wants it: the tap's blocks are measured on the audio thread and
// smoothed on the serial queue "VovudidaZov.widget.micLevel", which alone touches the handler and the smoothed
// value and starts and stops the tap. Levels rise at once and fall 40 % of the way per block.
class MicLevelMeter {
public:
    static inline const QString queueLabel = QStringLiteral("VovudidaZov.widget.micLevel");

    MicLevelMeter(platform::AudioInputTap& tap, platform::Scheduler& scheduler);
    ~MicLevelMeter(); // stops the tap and waits for it

    // `handler` runs on the meter's queue with each smoothed level; it posts on to where it is needed.
    void start(std::function<void(double)> handler);
    void stop();
    // Reopens the input (the default source changed) when a handler is set.
    void restart();

    // 20·log10 of the first channel's RMS, -55 dBFS and below 0, -5 dBFS and above 1; 0 for no samples.
    static double measure(const float* samples, std::size_t frames);
    static double smooth(double previous, double next) { return previous < next ? next : 0.4 * next + 0.6 * previous; }

    platform::SerialQueue& queue() { return m_queue; }

private:
    struct State {
        std::function<void(double)> handler;
        double smoothed = 0;
    };

    void openTap();

    platform::AudioInputTap& m_tap;
    platform::SerialQueue m_queue;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace quayline
