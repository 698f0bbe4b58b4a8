#pragma once

#include "platform/AudioHardware.h"
#include "platform/AudioInputTap.h"

#include <QByteArray>

#include <functional>
#include <utility>
#include <vector>

// What the sound server module (the audio hardware, the input tap and a playback stream on libpulse, event sounds
// on libcanberra) offers the program that opens it. Plain classes and C entry points, no Qt meta-objects: the module
// links neither the program's libraries nor they it, so libpulse, libcanberra and their codecs are mapped, and the
// loop thread runs, only once audio is used.
namespace platform::x11 {

using AudioModelChange = std::pair<AudioObjectID, AudioPropertyAddress>;
// What a change of the model touched; called on the module's loop thread or on the thread that wrote.
using AudioModelChanged = std::function<void(std::vector<AudioModelChange> changes)>;

// The audio hardware's properties as `AudioHardware` reads and writes them (see PulseAudioHardware).
class ModuleAudioModel {
public:
    virtual ~ModuleAudioModel() = default;
    virtual bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual std::optional<bool> isPropertySettable(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual std::optional<float> readFloat(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual std::optional<std::uint32_t> readUInt32(AudioObjectID object,
                                                    const AudioPropertyAddress& address) const = 0;
    virtual std::optional<QString> readString(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual std::optional<std::vector<std::uint32_t>> readObjectList(AudioObjectID object,
                                                                     const AudioPropertyAddress& address) const = 0;
    virtual bool writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) = 0;
    virtual bool writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) = 0;
    virtual bool isConnected() const = 0;
};

// Event sounds of the freedesktop sound theme (see CanberraSystemSounds). One thread at a time; playing may wait
// for the sound server.
class ModuleEventSounds {
public:
    virtual ~ModuleEventSounds() = default;
    // False when the sound cannot be played.
    virtual bool play(const QByteArray& eventId) = 0;
};

// A playback stream of mono samples on the server's default sink, with a connection and loop thread of its own
// while it runs (none while stopped). Connecting never waits: a server that does not answer plays nothing.
class ModuleSoundOutput {
public:
    // Fills `frames` samples from -1 to 1; called on the loop thread.
    using Render = std::function<void(float* samples, std::size_t frames)>;
    virtual ~ModuleSoundOutput() = default;
    // `name` is the client's, as mixers show it. False when no loop could be started.
    virtual bool start(const char* name, int sampleRate, Render render) = 0;
    // Returns once the loop thread has ended; no render runs after it.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// Above every device id the server's indices can give.
inline constexpr AudioObjectID pulseProcessObjectBase = 0x80000000u;

// The transport code for a device's "device.bus" and "device.form_factor" properties (empty when absent): a
// Bluetooth bus, else an internal or headphone form factor, else the bus itself (four characters, blank-padded).
inline std::uint32_t pulseTransportCode(const QByteArray& bus, const QByteArray& formFactor) {
    if (bus == "bluetooth") return fourCharCode("blue");
    if (formFactor == "internal") return fourCharCode("bltn");
    if (formFactor == "headphone" || formFactor == "headset") return fourCharCode("hdpn");
    if (bus.isEmpty()) return 0;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | std::uint8_t(i < bus.size() ? bus.at(i) : ' ');
    return code;
}

} // namespace platform::x11

// The module's entry points, looked up by these names; the caller owns what they return.
extern "C" {
using QuaylineMakeAudioModel = platform::x11::ModuleAudioModel* (*)(platform::x11::AudioModelChanged changed);
using QuaylineMakeAudioInputTap = platform::AudioInputTap* (*)();
using QuaylineMakeEventSounds = platform::x11::ModuleEventSounds* (*)();
using QuaylineMakeSoundOutput = platform::x11::ModuleSoundOutput* (*)();
}
inline constexpr const char* quaylineMakeAudioModelName = "quaylineMakeAudioModel";
inline constexpr const char* quaylineMakeAudioInputTapName = "quaylineMakeAudioInputTap";
inline constexpr const char* quaylineMakeEventSoundsName = "quaylineMakeEventSounds";
inline constexpr const char* quaylineMakeSoundOutputName = "quaylineMakeSoundOutput";
