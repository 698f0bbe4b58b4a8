/*
 * Reads, writes and watches device volumes by choosing between an output's main volume and the
 * per-channel scalars. The choice is made afresh from the device's properties on each call, so
 * nothing is cached between calls. The address builders at the top are shared, so reading, writing
 * and listening name the same properties. AudioHALListener turns the hardware's change signal into
 * a callback for one object and address, and holds the connection that cancel() cuts.
 */
#include "core/AudioHardwareProperties.h"

#include <QObject>

#include <cmath>

namespace quayline {

namespace {

using platform::AudioPropertyAddress;
namespace audio = platform::audio;

AudioPropertyAddress mainVolumeAddress() {
    return {audio::virtualMainVolume, audio::outputScope, audio::mainElement};
}

// Any scope but output answers false before the device is asked, which sends the callers to the
// channels.
bool hasMainVolume(const platform::AudioHardware& hardware, AudioDeviceScope target) {
    return target.scope == audio::outputScope && hardware.hasProperty(target.device, mainVolumeAddress());
}

AudioPropertyAddress channelAddress(AudioDeviceScope target, std::uint32_t channel) {
    return {audio::volumeScalar, target.scope, channel};
}

} // namespace

std::vector<std::uint32_t> audioVolumeChannels(const platform::AudioHardware& hardware, AudioDeviceScope target) {
    if (hardware.hasProperty(target.device, channelAddress(target, audio::mainElement))) return {audio::mainElement};
    std::vector<std::uint32_t> channels;
    // A device with a scalar only on channel 2 gives {2}; one with neither gives an empty list,
    // which turns the callers' loops into no-ops.
    for (std::uint32_t channel : {1u, 2u})
        if (hardware.hasProperty(target.device, channelAddress(target, channel))) channels.push_back(channel);
    return channels;
}

std::optional<double> audioVolume(const platform::AudioHardware& hardware, AudioDeviceScope target) {
    if (hasMainVolume(hardware, target)) {
        const auto volume = hardware.readFloat(target.device, mainVolumeAddress());
        // A main volume that exists but does not read ends the call here; the channels are not
        // tried in its place.
        if (!volume) return std::nullopt;
        return double(*volume);
    }
    double sum = 0;
    int count = 0;
    for (std::uint32_t channel : audioVolumeChannels(hardware, target)) {
        if (const auto volume = hardware.readFloat(target.device, channelAddress(target, channel))) {
            sum += double(*volume);
            ++count;
        }
    }
    // Only channels that read are counted, so 0.4 beside a failed read gives 0.4, not 0.2. With no
    // reading at all this return also prevents a division by zero.
    if (count == 0) return std::nullopt;
    return sum / count;
}

void setAudioVolume(platform::AudioHardware& hardware, AudioDeviceScope target, double value) {
    // NaN fails both comparisons of the clamp below and would otherwise be written to the device.
    if (std::isnan(value)) return;
    const float clamped = value < 0 ? 0.0f : value >= 1 ? 1.0f : float(value);
    if (hasMainVolume(hardware, target)) {
        hardware.writeFloat(target.device, mainVolumeAddress(), clamped);
        return;
    }
    for (std::uint32_t channel : audioVolumeChannels(hardware, target))
        hardware.writeFloat(target.device, channelAddress(target, channel), clamped);
}

bool isAudioVolumeSettable(const platform::AudioHardware& hardware, AudioDeviceScope target) {
    if (hasMainVolume(hardware, target))
        return hardware.isPropertySettable(target.device, mainVolumeAddress()).value_or(false);
    // One settable channel is enough, and a query without an answer counts as not settable.
    for (std::uint32_t channel : audioVolumeChannels(hardware, target))
        if (hardware.isPropertySettable(target.device, channelAddress(target, channel)).value_or(false)) return true;
    return false;
}

std::vector<AudioPropertyAddress> audioVolumeAddresses(const platform::AudioHardware& hardware,
                                                       AudioDeviceScope target) {
    std::vector<AudioPropertyAddress> addresses;
    for (std::uint32_t channel : audioVolumeChannels(hardware, target))
        addresses.push_back(channelAddress(target, channel));
    if (hasMainVolume(hardware, target)) addresses.push_back(mainVolumeAddress());
    const AudioPropertyAddress mute{audio::mute, target.scope, audio::mainElement};
    if (hardware.hasProperty(target.device, mute)) addresses.push_back(mute);
    return addresses;
}

std::optional<QString> audioStringProperty(const platform::AudioHardware& hardware, platform::AudioObjectID object,
                                           std::uint32_t selector) {
    return hardware.readString(object, {selector, audio::globalScope, audio::mainElement});
}

std::vector<std::uint32_t> audioObjectListProperty(const platform::AudioHardware& hardware,
                                                   platform::AudioObjectID object, std::uint32_t selector) {
    return hardware.readObjectList(object, {selector, audio::globalScope, audio::mainElement})
        .value_or(std::vector<std::uint32_t>());
}

AudioHALListener::AudioHALListener(platform::AudioObjectID object, platform::AudioPropertyAddress address)
    : m_object(object)
    , m_address(address) {}

std::unique_ptr<AudioHALListener> AudioHALListener::create(platform::AudioHardware& hardware,
                                                           platform::AudioObjectID object,
                                                           platform::AudioPropertyAddress address,
                                                           std::function<void()> handler) {
    if (!hardware.hasProperty(object, address)) return nullptr;
    std::unique_ptr<AudioHALListener> listener(new AudioHALListener(object, address));
    // The handler lives in the connection, so it may destroy its own listener while it runs.
    listener->m_block =
        QObject::connect(&hardware, &platform::AudioHardware::propertyChanged,
                         [object, address, handler = std::move(handler)](
                             platform::AudioObjectID changedObject, platform::AudioPropertyAddress changedAddress) {
                             // The signal carries the object and address that changed, so both
                             // must match before the handler runs. Both are captured by value,
                             // which leaves this test independent of the listener's lifetime.
                             if (changedObject == object && changedAddress == address) handler();
                         });
    listener->m_isActive = true;
    return listener;
}

AudioHALListener::~AudioHALListener() {
    cancel();
}

void AudioHALListener::cancel() {
    if (!m_isActive) return;
    // The cleared flag makes a second call return early, such as the destructor's after an
    // explicit cancel().
    m_isActive = false;
    QObject::disconnect(m_block);
}

} // namespace quayline
