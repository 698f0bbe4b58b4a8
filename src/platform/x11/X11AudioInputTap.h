#pragma once

#include "platform/AudioInputTap.h"

#include <memory>

namespace platform::x11 {

// The default audio input through the sound server module's tap (platform/x11/pulse/PulseAudioInputTap), made on
// the first start: until then no sound library is mapped.
class X11AudioInputTap : public AudioInputTap {
public:
    X11AudioInputTap();
    ~X11AudioInputTap() override;

    bool start(Block block) override;
    void stop() override;
    bool isRunning() const override;

private:
    std::unique_ptr<AudioInputTap> m_tap;
};

} // namespace platform::x11
