/*
 * Opens the audio library on first use, casts its two entry points to typed factory functions, and
 * hands each object they make to the caller in a unique_ptr.
 */
#include "platform/x11/AudioModule.h"

#include "platform/x11/ProgramModule.h"

namespace platform::x11 {

const AudioModule* AudioModule::instance() {
    // A function-local static is initialised once even when threads race, so a failed open stays
    // nullopt and is not tried again in this process.
    static const std::optional<AudioModule> module = []() -> std::optional<AudioModule> {
        const auto opened = ProgramModule::open(
            QStringLiteral("quayline-audio.so"), {quaylineMakeAudioRecorderName, quaylineMakeAudioPlayerName},
            "Audio: the audio module cannot be opened, memos neither record nor play.");
        if (!opened) return std::nullopt;
        return AudioModule(
            reinterpret_cast<QuaylineMakeAudioRecorder>(opened->entryPoint(quaylineMakeAudioRecorderName)),
            reinterpret_cast<QuaylineMakeAudioPlayer>(opened->entryPoint(quaylineMakeAudioPlayerName)));
    }();
    // The pointer leads into the static, so callers may keep it but must not delete it.
    return module ? &*module : nullptr;
}

std::unique_ptr<ModuleAudioRecorder> AudioModule::makeRecorder(RecordingEvents events) const {
    return std::unique_ptr<ModuleAudioRecorder>(m_makeRecorder(std::move(events)));
}

std::unique_ptr<ModuleAudioPlayer> AudioModule::makePlayer(std::function<void()> finished) const {
    return std::unique_ptr<ModuleAudioPlayer>(m_makePlayer(std::move(finished)));
}

} // namespace platform::x11
