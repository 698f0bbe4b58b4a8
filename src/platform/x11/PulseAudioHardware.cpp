/*
 * Forwards audio property reads and writes to a model that a separately loaded module makes. Every
 * accessor except isConnected goes through model(), which makes the model on the first call; if
 * that fails, they answer false or no value. Changes travel the other way: the model's callback
 * posts them to this object's thread, where they are emitted as propertyChanged. m_started and
 * m_model have no lock, so calls belong on one thread.
 */
#include "platform/x11/PulseAudioHardware.h"

#include "platform/x11/PulseModule.h"

namespace platform::x11 {

PulseAudioHardware::PulseAudioHardware() = default;

// The model goes first: its loop thread ends before this object, which its change notices are posted to.
PulseAudioHardware::~PulseAudioHardware() {
    m_model.reset();
}

ModuleAudioModel* PulseAudioHardware::model() const {
    if (!m_started) {
        // Set before the attempt, so a module that fails to open is not tried again on each
        // property read.
        m_started = true;
        auto* self = const_cast<PulseAudioHardware*>(this);
        m_model = PulseModule::makeModel([self](std::vector<AudioModelChange> changes) {
            // The queued call owns the moved list, and Qt drops it if this object is destroyed
            // before it runs.
            QMetaObject::invokeMethod(
                self,
                [self, changes = std::move(changes)] {
                    for (const auto& [object, address] : changes)
                        Q_EMIT self->propertyChanged(object, address);
                },
                Qt::QueuedConnection);
        });
    }
    return m_model.get();
}

bool PulseAudioHardware::isConnected() const {
    // Reads m_model directly, so asking does not open the module: the answer is false until
    // another call has made the model.
    return m_model && m_model->isConnected();
}

bool PulseAudioHardware::hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const {
    const ModuleAudioModel* hardware = model();
    return hardware && hardware->hasProperty(object, address);
}

std::optional<bool> PulseAudioHardware::isPropertySettable(AudioObjectID object,
                                                           const AudioPropertyAddress& address) const {
    const ModuleAudioModel* hardware = model();
    // No value, rather than false, keeps a missing model apart from a property that cannot be set.
    return hardware ? hardware->isPropertySettable(object, address) : std::nullopt;
}

std::optional<float> PulseAudioHardware::readFloat(AudioObjectID object, const AudioPropertyAddress& address) const {
    const ModuleAudioModel* hardware = model();
    return hardware ? hardware->readFloat(object, address) : std::nullopt;
}

std::optional<std::uint32_t> PulseAudioHardware::readUInt32(AudioObjectID object,
                                                            const AudioPropertyAddress& address) const {
    const ModuleAudioModel* hardware = model();
    return hardware ? hardware->readUInt32(object, address) : std::nullopt;
}

std::optional<QString> PulseAudioHardware::readString(AudioObjectID object, const AudioPropertyAddress& address) const {
    const ModuleAudioModel* hardware = model();
    return hardware ? hardware->readString(object, address) : std::nullopt;
}

std::optional<std::vector<std::uint32_t>>
PulseAudioHardware::readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const {
    const ModuleAudioModel* hardware = model();
    return hardware ? hardware->readObjectList(object, address) : std::nullopt;
}

bool PulseAudioHardware::writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) {
    ModuleAudioModel* hardware = model();
    // A write can be the first call too, and then opens the module.
    return hardware && hardware->writeFloat(object, address, value);
}

bool PulseAudioHardware::writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) {
    ModuleAudioModel* hardware = model();
    return hardware && hardware->writeUInt32(object, address, value);
}

} // namespace platform::x11
