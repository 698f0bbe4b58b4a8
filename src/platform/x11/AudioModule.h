#pragma once

#include "platform/x11/multimedia/AudioModuleInterface.h"

#include <memory>

namespace platform::x11 {

// The audio module (platform/x11/multimedia), opened on the first memo recorded or played and kept open (see
// ProgramModule).
class AudioModule {
public:
    // Null when the module cannot be opened; that is logged once.
    static const AudioModule* instance();

    std::unique_ptr<ModuleAudioRecorder> makeRecorder(RecordingEvents events) const;
    std::unique_ptr<ModuleAudioPlayer> makePlayer(std::function<void()> finished) const;

private:
    AudioModule(QuaylineMakeAudioRecorder recorder, QuaylineMakeAudioPlayer player)
        : m_makeRecorder(recorder)
        , m_makePlayer(player) {}

    QuaylineMakeAudioRecorder m_makeRecorder;
    QuaylineMakeAudioPlayer m_makePlayer;
};

} // namespace platform::x11
