/*
 * Answers questions about audio devices by reading hardware properties, and turns a failed read
 * into a missing answer. The list and both defaults end in the same lookup by id, so a device
 * looks the same whichever way it was found. The shared pointer is set from outside and cleared
 * when the registered instance goes.
 */
#include "widgets/media/AudioDeviceManager.h"

#include "core/AudioHardwareProperties.h"
#include "platform/Platform.h"

namespace quayline {
namespace {
// Borrowed, not owned: null until an instance is registered.
AudioDeviceManager* sharedInstance = nullptr;
namespace audio = platform::audio;
} // namespace

AudioDeviceManager::AudioDeviceManager(platform::Platform& platform)
    : m_hardware(platform.audioHardware()) {}

AudioDeviceManager::~AudioDeviceManager() {
    // Destroying an instance that is not the registered one leaves the shared pointer alone.
    if (sharedInstance == this) sharedInstance = nullptr;
}

AudioDeviceManager* AudioDeviceManager::shared() {
    return sharedInstance;
}

void AudioDeviceManager::setShared(AudioDeviceManager* instance) {
    sharedInstance = instance;
}

std::vector<AudioDevice> AudioDeviceManager::devices(std::uint32_t scope) const {
    std::vector<AudioDevice> found;
    for (std::uint32_t id : audioObjectListProperty(m_hardware, audio::systemObject, audio::devices)) {
        // Streams decide the direction: a device with both output and input streams appears in
        // both lists.
        const auto streams = m_hardware.readObjectList(id, {audio::streams, scope, audio::mainElement});
        if (!streams || streams->empty()) continue;
        // Nameless devices are left out of the list only; the lookup by id accepts an empty name,
        // so a default device can still have one.
        const auto name = audioStringProperty(m_hardware, id, audio::name);
        if (!name || name->isEmpty()) continue;
        // The device can go between the reads above and this one.
        if (auto info = deviceInfo(id)) found.push_back(std::move(*info));
    }
    return found;
}

std::optional<AudioDevice> AudioDeviceManager::defaultOutputDevice() const {
    return defaultDevice(audio::defaultOutputDevice);
}

std::optional<AudioDevice> AudioDeviceManager::defaultInputDevice() const {
    return defaultDevice(audio::defaultInputDevice);
}

std::optional<AudioDevice> AudioDeviceManager::defaultDevice(std::uint32_t selector) const {
    const auto id = m_hardware.readUInt32(audio::systemObject, {selector, audio::globalScope, audio::mainElement});
    // A successful read can still name no device, which counts as having no default.
    if (!id || *id == audio::unknownObject) return std::nullopt;
    return deviceInfo(*id);
}

std::optional<AudioDevice> AudioDeviceManager::deviceInfo(std::uint32_t id) const {
    const auto name = audioStringProperty(m_hardware, id, audio::name);
    if (!name) return std::nullopt;
    // An unreadable transport becomes 0 and so the empty text: the device is kept and gets the
    // plain speaker symbol.
    const std::uint32_t code =
        m_hardware.readUInt32(id, {audio::transportType, audio::globalScope, audio::mainElement}).value_or(0);
    return AudioDevice{id, *name, AudioDevice::transportText(code)};
}

QString AudioDeviceManager::transportSymbolName(const AudioDevice& device) const {
    return device.symbolName();
}

} // namespace quayline
