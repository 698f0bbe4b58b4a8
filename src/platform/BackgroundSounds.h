#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The system's background sounds (noise and nature sounds played under everything else), reached through a
// settings object whose members are each optional: any of them may be missing, and reads may give a value of
// another kind. Main thread.
class BackgroundSounds {
public:
    enum class Member {
        enabled,          // reading whether the sounds are on
        setEnabled,       // turning them on or off
        available,        // the system's own word on whether it can play them
        volume,           // reading the relative volume
        setVolume,        // writing it
        selectedSound,    // reading the selected sound's group
        setSelectedSound, // writing a sound object as the selected sound
    };

    // Names of the change notices: the on/off state, the volume and the selected sound.
    static constexpr const char* enabledChanged = "_AXNotification_comfortSoundsEnabled";
    static constexpr const char* volumeChanged = "_AXNotification_relativeVolume";
    static constexpr const char* selectedSoundChanged = "_AXNotification_ComfortSoundsSelectedSound";

    virtual ~BackgroundSounds() = default;

    // Whether the settings object exists; without it nothing else does anything.
    virtual bool open() = 0;
    virtual bool answers(Member member) const = 0;

    // None when not answered or not of the kind (a boolean, a number, an integer group).
    virtual std::optional<bool> enabled() const = 0;
    virtual std::optional<bool> available() const = 0;
    virtual std::optional<double> volume() const = 0;
    virtual std::optional<std::int64_t> selectedSoundGroup() const = 0;

    virtual void writeEnabled(bool on) = 0;
    virtual void writeVolume(double value) = 0;
    // Whether there is a sound class to make sound objects with.
    virtual bool hasSoundClass() const = 0;
    // Makes the sound object of the group and writes it as the selected sound; false when the class cannot make
    // one (no such method, or it gives nothing), and then nothing is written.
    virtual bool writeSelectedSound(std::uint32_t group) = 0;

    // Calls `handler` on the main thread each time the notice `name` comes. A token, or none when the
    // registration failed. Registrations last as long as the facility.
    virtual std::optional<std::int32_t> observe(const std::string& name, std::function<void()> handler) = 0;

protected:
    BackgroundSounds() = default;
};

} // namespace platform
