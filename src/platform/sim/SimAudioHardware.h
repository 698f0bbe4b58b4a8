#pragma once

#include "platform/AudioHardware.h"

#include <map>
#include <tuple>
#include <variant>

namespace platform::sim {

// Audio objects as a table of properties that tests fill in. The system object starts with empty
// device and process lists and no default devices. Change notices are queued, as the sound server's are.
class SimAudioHardware : public AudioHardware {
    Q_OBJECT
public:
    using Value = std::variant<float, std::uint32_t, QString, std::vector<std::uint32_t>>;

    SimAudioHardware();

    bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<bool> isPropertySettable(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<float> readFloat(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<std::uint32_t> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<QString> readString(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<std::vector<std::uint32_t>> readObjectList(AudioObjectID object,
                                                             const AudioPropertyAddress& address) const override;
    bool writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) override;
    bool writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) override;

    // Scripting. Both notify when the table changes.
    void setProperty(AudioObjectID object, const AudioPropertyAddress& address, Value value, bool settable = true);
    void removeProperty(AudioObjectID object, const AudioPropertyAddress& address);
    // Adds a device with its identifier and name to the system's device list.
    void addDevice(AudioObjectID device, const QString& uid, const QString& name);
    // Gives a device its transport code and a stream in each direction it has (none in the others).
    void setDeviceKind(AudioObjectID device, std::uint32_t transport, bool hasOutput, bool hasInput);
    // Adds a process object (a stream an application plays) to the system's list, with its process (none:
    // the stream names none), identifier (empty: none), running state and a settable volume of 1.
    void addProcessObject(AudioObjectID object, std::optional<std::int32_t> pid, const QString& bundleIdentifier,
                          bool isRunningOutput);
    // Takes it off the list and drops its properties.
    void removeProcessObject(AudioObjectID object);

    std::optional<Value> value(AudioObjectID object, const AudioPropertyAddress& address) const;
    // Writes that the product made (failed ones included).
    int writeCount() const { return m_writeCount; }

private:
    struct Property {
        Value value;
        bool settable = true;
    };
    using Key = std::tuple<AudioObjectID, std::uint32_t, std::uint32_t, std::uint32_t>;

    static Key keyOf(AudioObjectID object, const AudioPropertyAddress& address) {
        return {object, address.selector, address.scope, address.element};
    }
    const Property* find(AudioObjectID object, const AudioPropertyAddress& address) const;
    template <class T> std::optional<T> read(AudioObjectID object, const AudioPropertyAddress& address) const;
    bool write(AudioObjectID object, const AudioPropertyAddress& address, Value value);
    void notify(AudioObjectID object, const AudioPropertyAddress& address);

    std::map<Key, Property> m_properties;
    int m_writeCount = 0;
};

} // namespace platform::sim
