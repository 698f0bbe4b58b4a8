#pragma once

#include "platform/AudioHardware.h"

#include <memory>

namespace platform::x11 {

class ModuleAudioModel;

// The audio hardware through the PulseAudio client API (which PipeWire serves too), in the sound server module
// (platform/x11/pulse/PulseAudioModel has the model and its ids). The module is opened, and the connection made,
// on the first call: until then no sound library is mapped and no loop thread runs. Without a server (or without
// the module) there are no devices.
class PulseAudioHardware : public AudioHardware {
    Q_OBJECT
public:
    PulseAudioHardware();
    ~PulseAudioHardware() override;

    bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<bool> isPropertySettable(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<float> readFloat(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<std::uint32_t> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<QString> readString(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<std::vector<std::uint32_t>> readObjectList(AudioObjectID object,
                                                             const AudioPropertyAddress& address) const override;
    bool writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) override;
    bool writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) override;

    // Whether the server has answered and the model holds its devices.
    bool isConnected() const;

private:
    // The module's model, made on the first call; null when the module cannot be opened.
    ModuleAudioModel* model() const;

    mutable bool m_started = false;
    mutable std::unique_ptr<ModuleAudioModel> m_model;
};

} // namespace platform::x11
