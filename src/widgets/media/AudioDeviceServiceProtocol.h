#pragma once

namespace quayline {

// The audio device service as the docks and widgets see it.
class AudioDeviceServiceProtocol {
public:
    virtual ~AudioDeviceServiceProtocol() = default;

protected:
    AudioDeviceServiceProtocol() = default;
};

} // namespace quayline
