#include "widgets/media/AudioDeviceManager.h"

namespace quayline {
namespace {
AudioDeviceManager* sharedInstance = nullptr;
}

AudioDeviceManager::AudioDeviceManager(platform::Platform& platform)
    : m_platform(platform) {}

AudioDeviceManager::~AudioDeviceManager() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

AudioDeviceManager* AudioDeviceManager::shared() {
    return sharedInstance;
}

void AudioDeviceManager::setShared(AudioDeviceManager* instance) {
    sharedInstance = instance;
}

} // namespace quayline
