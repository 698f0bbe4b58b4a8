#pragma once

#include "platform/AudioHardware.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Volume, string and list properties of audio devices, over the platform's AudioHardware. Every
// failure is swallowed: reads give none or an empty list, writes do nothing. Main thread.
namespace quayline {

// A device and the scope (output or input) whose volume is meant. Only the output scope has a main
// volume of its own; any other scope goes through the channels.
struct AudioDeviceScope {
    platform::AudioObjectID device = platform::audio::unknownObject;
    std::uint32_t scope = platform::audio::outputScope;
};

// [0] when the main element has a volume scalar; else those of the channels 1 and 2 that have one.
std::vector<std::uint32_t> audioVolumeChannels(const platform::AudioHardware& hardware, AudioDeviceScope target);
// The main volume where the output has one (the channels are then not read); else the mean of the
// channel volumes that read; none when nothing reads.
std::optional<double> audioVolume(const platform::AudioHardware& hardware, AudioDeviceScope target);
// Clamped to 0...1; to the main volume only where the output has one, else to every channel.
void setAudioVolume(platform::AudioHardware& hardware, AudioDeviceScope target, double value);
bool isAudioVolumeSettable(const platform::AudioHardware& hardware, AudioDeviceScope target);
// What to listen on for volume changes: each channel's volume scalar, then the output's main volume
// and the mute switch where the device has them.
std::vector<platform::AudioPropertyAddress> audioVolumeAddresses(const platform::AudioHardware& hardware,
                                                                 AudioDeviceScope target);

// The object's string property at (selector, global scope, main element).
std::optional<QString> audioStringProperty(const platform::AudioHardware& hardware, platform::AudioObjectID object,
                                           std::uint32_t selector);
// The object's identifier-list property at (selector, global scope, main element); empty on failure.
std::vector<std::uint32_t> audioObjectListProperty(const platform::AudioHardware& hardware,
                                                   platform::AudioObjectID object, std::uint32_t selector);

// One listener on one property of one object, active from its creation until cancel() or its
// destruction; it never becomes active again. The handler runs on the main thread for every change
// notice while active.
class AudioHALListener {
public:
    // None when the object lacks the property.
    static std::unique_ptr<AudioHALListener> create(platform::AudioHardware& hardware, platform::AudioObjectID object,
                                                    platform::AudioPropertyAddress address,
                                                    std::function<void()> handler);
    ~AudioHALListener();
    AudioHALListener(const AudioHALListener&) = delete;
    AudioHALListener& operator=(const AudioHALListener&) = delete;

    platform::AudioObjectID object() const { return m_object; }
    const platform::AudioPropertyAddress& address() const { return m_address; }
    bool isActive() const { return m_isActive; }
    // Nothing when already cancelled.
    void cancel();

private:
    AudioHALListener(platform::AudioObjectID object, platform::AudioPropertyAddress address);

    platform::AudioObjectID m_object;
    platform::AudioPropertyAddress m_address;
    QMetaObject::Connection m_block;
    bool m_isActive = false;
};

} // namespace quayline
