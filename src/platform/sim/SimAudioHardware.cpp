/*
 * Keeps a table from object, selector, scope and element to a typed value with a settable flag,
 * and answers reads and writes from it. Reads go through find() and read(), which want the exact
 * type stored. Product writes go through write(), which changes only existing, settable entries,
 * while the scripting calls use setProperty() and removeProperty(), which can create and erase
 * them. Changes end in notify(), which queues propertyChanged, so listeners run on a later turn
 * and see the table as it is by then.
 */
#include "platform/sim/SimAudioHardware.h"

namespace platform::sim {

SimAudioHardware::SimAudioHardware() {
    using namespace audio;
    m_properties[keyOf(systemObject, {devices, globalScope, mainElement})] = {std::vector<std::uint32_t>(), false};
    // Id 0 stands for no default device. The explicit uint32 matters: it picks the variant
    // alternative that later writes have to match.
    m_properties[keyOf(systemObject, {defaultOutputDevice, globalScope, mainElement})] = {std::uint32_t(0), true};
    m_properties[keyOf(systemObject, {defaultInputDevice, globalScope, mainElement})] = {std::uint32_t(0), true};
    m_properties[keyOf(systemObject, {processObjectList, globalScope, mainElement})] = {std::vector<std::uint32_t>(),
                                                                                        false};
}

// The pointer leads into the map and holds until that entry is erased. Null means that there is no
// such property.
const SimAudioHardware::Property* SimAudioHardware::find(AudioObjectID object,
                                                         const AudioPropertyAddress& address) const {
    const auto found = m_properties.find(keyOf(object, address));
    return found == m_properties.end() ? nullptr : &found->second;
}

template <class T>
std::optional<T> SimAudioHardware::read(AudioObjectID object, const AudioPropertyAddress& address) const {
    const Property* property = find(object, address);
    if (!property) return std::nullopt;
    // There is no conversion between kinds: readFloat() on an entry that holds the uint32 1 gives
    // nullopt, the same as for a missing property.
    if (const T* value = std::get_if<T>(&property->value)) return *value;
    return std::nullopt;
}

bool SimAudioHardware::hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const {
    return find(object, address) != nullptr;
}

std::optional<bool> SimAudioHardware::isPropertySettable(AudioObjectID object,
                                                         const AudioPropertyAddress& address) const {
    const Property* property = find(object, address);
    // Nullopt means that the property is missing, false that it exists but is read-only.
    if (!property) return std::nullopt;
    return property->settable;
}

std::optional<float> SimAudioHardware::readFloat(AudioObjectID object, const AudioPropertyAddress& address) const {
    return read<float>(object, address);
}

std::optional<std::uint32_t> SimAudioHardware::readUInt32(AudioObjectID object,
                                                          const AudioPropertyAddress& address) const {
    return read<std::uint32_t>(object, address);
}

std::optional<QString> SimAudioHardware::readString(AudioObjectID object, const AudioPropertyAddress& address) const {
    return read<QString>(object, address);
}

std::optional<std::vector<std::uint32_t>> SimAudioHardware::readObjectList(AudioObjectID object,
                                                                           const AudioPropertyAddress& address) const {
    return read<std::vector<std::uint32_t>>(object, address);
}

bool SimAudioHardware::write(AudioObjectID object, const AudioPropertyAddress& address, Value value) {
    // Counted before the checks, so refused writes and writes of the value already there count
    // too.
    ++m_writeCount;
    const auto found = m_properties.find(keyOf(object, address));
    if (found == m_properties.end() || !found->second.settable) return false;
    // A write cannot change a property's type: writeFloat() on a uint32 entry fails and leaves it
    // as it was. Only setProperty() can replace the type.
    if (found->second.value.index() != value.index()) return false;
    // Writing the present value succeeds but sends no notice.
    if (found->second.value == value) return true;
    found->second.value = std::move(value);
    notify(object, address);
    return true;
}

bool SimAudioHardware::writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) {
    return write(object, address, value);
}

bool SimAudioHardware::writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) {
    return write(object, address, value);
}

void SimAudioHardware::setProperty(AudioObjectID object, const AudioPropertyAddress& address, Value value,
                                   bool settable) {
    Property& property = m_properties[keyOf(object, address)];
    // Compared before the move below empties value. A change of the settable flag alone counts as
    // a change.
    const bool changed = property.value != value || property.settable != settable;
    property = {std::move(value), settable};
    if (changed) notify(object, address);
}

void SimAudioHardware::removeProperty(AudioObjectID object, const AudioPropertyAddress& address) {
    // erase() returns the number of entries removed, so taking away a property that is not there
    // sends no notice.
    if (m_properties.erase(keyOf(object, address))) notify(object, address);
}

void SimAudioHardware::addDevice(AudioObjectID device, const QString& uid, const QString& name) {
    using namespace audio;
    setProperty(device, {deviceUID, globalScope, mainElement}, uid, false);
    // The parameter called name hides the selector of that name, hence the qualifier.
    setProperty(device, {audio::name, globalScope, mainElement}, name, false);
    const AudioPropertyAddress list{devices, globalScope, mainElement};
    // A list that is missing or of another type is started afresh. The id is then appended without
    // a look for an earlier one, so add each device once.
    auto ids = read<std::vector<std::uint32_t>>(systemObject, list).value_or(std::vector<std::uint32_t>());
    ids.push_back(device);
    setProperty(systemObject, list, std::move(ids), false);
}

// Can be called again to change a device's directions. For device 7 with output only, the output
// scope gets the stream list {7} and the input scope loses its entry, so hasProperty() on it turns
// false.
void SimAudioHardware::setDeviceKind(AudioObjectID device, std::uint32_t transport, bool hasOutput, bool hasInput) {
    using namespace audio;
    setProperty(device, {transportType, globalScope, mainElement}, transport, false);
    const std::pair<std::uint32_t, bool> directions[] = {{outputScope, hasOutput}, {inputScope, hasInput}};
    for (const auto& [scope, has] : directions) {
        if (has)
            setProperty(device, {streams, scope, mainElement}, std::vector<std::uint32_t>{device}, false);
        else
            removeProperty(device, {streams, scope, mainElement});
    }
}

void SimAudioHardware::addProcessObject(AudioObjectID object, std::optional<std::int32_t> pid,
                                        const QString& bundleIdentifier, bool isRunningOutput) {
    using namespace audio;
    // The variant has no signed type, so the process id is stored as unsigned; ordinary positive
    // ids keep their value.
    if (pid) setProperty(object, {processPID, globalScope, mainElement}, std::uint32_t(*pid), false);
    // With no identifier the property is left out rather than stored empty, so readString() gives
    // nullopt for it.
    if (!bundleIdentifier.isEmpty())
        setProperty(object, {processBundleID, globalScope, mainElement}, bundleIdentifier, false);
    // The variant has no boolean either; the running state is kept as 1 or 0.
    setProperty(object, {processIsRunningOutput, globalScope, mainElement}, std::uint32_t(isRunningOutput ? 1 : 0),
                false);
    // Left settable by the default argument, unlike the other properties here, so that
    // writeFloat() can change the volume.
    setProperty(object, {processVolume, globalScope, mainElement}, 1.0f);
    const AudioPropertyAddress list{processObjectList, globalScope, mainElement};
    auto ids = read<std::vector<std::uint32_t>>(systemObject, list).value_or(std::vector<std::uint32_t>());
    ids.push_back(object);
    setProperty(systemObject, list, std::move(ids), false);
}

void SimAudioHardware::removeProcessObject(AudioObjectID object) {
    using namespace audio;
    const AudioPropertyAddress list{processObjectList, globalScope, mainElement};
    auto ids = read<std::vector<std::uint32_t>>(systemObject, list).value_or(std::vector<std::uint32_t>());
    // Removes every occurrence of the id. If there was none, the list stays equal and
    // setProperty() sends no notice for it.
    std::erase(ids, object);
    setProperty(systemObject, list, std::move(ids), false);
    // These are the selectors that addProcessObject() may set; one added there has to be added
    // here too. Those the object never had are passed over silently.
    for (std::uint32_t selector : {processPID, processIsRunningOutput, processBundleID, processVolume})
        removeProperty(object, {selector, globalScope, mainElement});
}

std::optional<SimAudioHardware::Value> SimAudioHardware::value(AudioObjectID object,
                                                               const AudioPropertyAddress& address) const {
    const Property* property = find(object, address);
    if (!property) return std::nullopt;
    return property->value;
}

void SimAudioHardware::notify(AudioObjectID object, const AudioPropertyAddress& address) {
    // Captured by value because the caller's address is often a temporary that is gone when the
    // call runs. With this as context, Qt drops the call if the object is destroyed first. Notices
    // are not merged: two changes give two signals.
    QMetaObject::invokeMethod(
        this, [this, object, address] { Q_EMIT propertyChanged(object, address); }, Qt::QueuedConnection);
}

} // namespace platform::sim
