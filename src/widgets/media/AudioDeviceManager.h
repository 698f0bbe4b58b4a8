#pragma once

#include "widgets/media/AudioDeviceServiceProtocol.h"

#include <QObject>

namespace platform {
class AudioHardware;
class Platform;
} // namespace platform

namespace quayline {

// The audio device service over the platform's audio hardware. It keeps no state: every answer is read
// when asked. One instance, owned by the service container and reached through shared(). Main thread.
class AudioDeviceManager : public QObject, public AudioDeviceServiceProtocol {
    Q_OBJECT
public:
    explicit AudioDeviceManager(platform::Platform& platform);
    ~AudioDeviceManager() override;

    static AudioDeviceManager* shared();
    static void setShared(AudioDeviceManager* instance);

    std::vector<AudioDevice> devices(std::uint32_t scope) const override;
    std::optional<AudioDevice> defaultOutputDevice() const override;
    std::optional<AudioDevice> defaultInputDevice() const override;
    std::optional<AudioDevice> defaultDevice(std::uint32_t selector) const override;
    std::optional<AudioDevice> deviceInfo(std::uint32_t id) const override;
    QString transportSymbolName(const AudioDevice& device) const override;

private:
    platform::AudioHardware& m_hardware;
};

} // namespace quayline
