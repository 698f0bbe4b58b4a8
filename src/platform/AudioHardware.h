#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

using AudioObjectID = std::uint32_t;

// A property of an audio object is named by a selector, a scope and an element, each a four-character
// code or a number.
struct AudioPropertyAddress {
    std::uint32_t selector = 0;
    std::uint32_t scope = 0;
    std::uint32_t element = 0;

    bool operator==(const AudioPropertyAddress&) const = default;
};

constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

namespace audio {
constexpr AudioObjectID unknownObject = 0;
// The object that holds the device list and the default devices.
constexpr AudioObjectID systemObject = 1;

constexpr std::uint32_t globalScope = fourCharCode("glob");
constexpr std::uint32_t outputScope = fourCharCode("outp");
constexpr std::uint32_t inputScope = fourCharCode("inpt");
constexpr std::uint32_t mainElement = 0;

// System object, global scope: every device's id (list); the default output and input device (an id,
// settable; 0 for none).
constexpr std::uint32_t devices = fourCharCode("dev#");
constexpr std::uint32_t defaultOutputDevice = fourCharCode("dOut");
constexpr std::uint32_t defaultInputDevice = fourCharCode("dIn ");
// Device, global scope: the stable identifier (string) and the name shown to people (string).
constexpr std::uint32_t deviceUID = fourCharCode("uid ");
constexpr std::uint32_t name = fourCharCode("lnam");
// Device, global scope: how it is attached, a four-character code ("bltn" built in, "hdpn" headphones,
// "blue" Bluetooth, "usb ", ...); 0 when unknown.
constexpr std::uint32_t transportType = fourCharCode("tran");
// Device, output or input scope, main element: its streams in that direction (list); a device without
// streams in a direction lacks the property there.
constexpr std::uint32_t streams = fourCharCode("stm#");
// Device: the main volume (output scope, main element; float 0...1, keeps the balance), the volume of
// one channel (element = channel from 1; float 0...1) and the mute switch (main element; 0 or 1).
constexpr std::uint32_t virtualMainVolume = fourCharCode("vmvc");
constexpr std::uint32_t volumeScalar = fourCharCode("volm");
constexpr std::uint32_t mute = fourCharCode("mute");

// System object, global scope: the process objects, one for each stream an application plays (list). Their
// ids are never those of devices.
constexpr std::uint32_t processObjectList = fourCharCode("prs#");
// Process object, global scope, main element: the id of the process that plays (a pid as 32 bits; missing
// when the stream names none), whether it is running output now (0 or 1), the application's identifier
// (string; missing when the stream names none) and the stream's volume (settable; float, a linear
// amplitude factor 0...2, 1 the stream's full level).
constexpr std::uint32_t processPID = fourCharCode("ppid");
constexpr std::uint32_t processIsRunningOutput = fourCharCode("piro");
constexpr std::uint32_t processBundleID = fourCharCode("pbid");
constexpr std::uint32_t processVolume = fourCharCode("pvol");
constexpr float maximumProcessVolume = 2;
} // namespace audio

// The audio hardware as objects with typed properties. Reads come from a model of the devices kept up
// to date in the background, so they never wait for the sound server; with no server there are no
// devices. Operations belong on the main thread; change notices arrive there.
class AudioHardware : public QObject {
    Q_OBJECT
public:
    ~AudioHardware() override = default;

    virtual bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    // Nothing when the object lacks the property.
    virtual std::optional<bool> isPropertySettable(AudioObjectID object, const AudioPropertyAddress& address) const = 0;

    // Each read gives nothing when the object lacks the property or it holds another type.
    virtual std::optional<float> readFloat(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual std::optional<std::uint32_t> readUInt32(AudioObjectID object,
                                                    const AudioPropertyAddress& address) const = 0;
    virtual std::optional<QString> readString(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual std::optional<std::vector<std::uint32_t>> readObjectList(AudioObjectID object,
                                                                     const AudioPropertyAddress& address) const = 0;

    // False when the property is missing, not settable or of another type.
    virtual bool writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) = 0;
    virtual bool writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) = 0;

Q_SIGNALS:
    // A property's value changed (or the property came or went), by this process or another.
    void propertyChanged(platform::AudioObjectID object, platform::AudioPropertyAddress address);

protected:
    AudioHardware() = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::AudioPropertyAddress)
