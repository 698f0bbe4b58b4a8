#pragma once

#include "widgets/media/AudioDevice.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quayline {

// The audio device service as the docks and widgets see it: what the hardware holds now, read afresh at
// each call. Nothing is reported as an error: what cannot be read is missing from the answer.
class AudioDeviceServiceProtocol {
public:
    virtual ~AudioDeviceServiceProtocol() = default;

    // The devices with streams in `scope` (platform::audio::outputScope or inputScope), in the system's order.
    virtual std::vector<AudioDevice> devices(std::uint32_t scope) const = 0;
    virtual std::optional<AudioDevice> defaultOutputDevice() const = 0;
    virtual std::optional<AudioDevice> defaultInputDevice() const = 0;
    // `selector` is platform::audio::defaultOutputDevice or defaultInputDevice.
    virtual std::optional<AudioDevice> defaultDevice(std::uint32_t selector) const = 0;
    // None when the device's name cannot be read.
    virtual std::optional<AudioDevice> deviceInfo(std::uint32_t id) const = 0;
    virtual QString transportSymbolName(const AudioDevice& device) const = 0;

protected:
    AudioDeviceServiceProtocol() = default;
};

} // namespace quayline
