#pragma once

#include "widgets/media/AudioDeviceServiceProtocol.h"

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// The audio device service. One instance, owned by the service container and reached through shared().
class AudioDeviceManager : public QObject, public AudioDeviceServiceProtocol {
    Q_OBJECT
public:
    explicit AudioDeviceManager(platform::Platform& platform);
    ~AudioDeviceManager() override;

    static AudioDeviceManager* shared();
    static void setShared(AudioDeviceManager* instance);

private:
    platform::Platform& m_platform;
};

} // namespace quayline
