/*
 * Makes audio objects through factory functions looked up in one shared module. The makers share
 * the handle kept by module(), and each takes ownership of the raw pointer its factory returns.
 * The handle stays open, so the code behind these objects remains mapped while they live.
 */
#include "platform/x11/PulseModule.h"

#include "platform/x11/ProgramModule.h"

namespace platform::x11 {

namespace {

const ProgramModule* module() {
    // A function-local static runs open once even when several threads call; a failure is kept
    // too, so there is no second attempt.
    static const std::optional<ProgramModule> opened = ProgramModule::open(
        QStringLiteral("quayline-pulse.so"), {quaylineMakeAudioModelName, quaylineMakeAudioInputTapName},
        "Audio: the sound server module cannot be opened, there are no audio devices or input.");
    return opened ? &*opened : nullptr;
}

} // namespace

std::unique_ptr<ModuleAudioModel> PulseModule::makeModel(AudioModelChanged changed) {
    const ProgramModule* opened = module();
    if (!opened) return nullptr;
    // open has already found this name, so the pointer is not null; the cast relies on the module
    // using the same signature.
    const auto make = reinterpret_cast<QuaylineMakeAudioModel>(opened->entryPoint(quaylineMakeAudioModelName));
    return std::unique_ptr<ModuleAudioModel>(make(std::move(changed)));
}

std::unique_ptr<AudioInputTap> PulseModule::makeInputTap() {
    const ProgramModule* opened = module();
    if (!opened) return nullptr;
    const auto make = reinterpret_cast<QuaylineMakeAudioInputTap>(opened->entryPoint(quaylineMakeAudioInputTapName));
    return std::unique_ptr<AudioInputTap>(make());
}

std::unique_ptr<ModuleEventSounds> PulseModule::makeEventSounds() {
    const ProgramModule* opened = module();
    if (!opened) return nullptr;
    const auto make = reinterpret_cast<QuaylineMakeEventSounds>(opened->entryPoint(quaylineMakeEventSoundsName));
    return std::unique_ptr<ModuleEventSounds>(make());
}

std::unique_ptr<ModuleSoundOutput> PulseModule::makeSoundOutput() {
    const ProgramModule* opened = module();
    if (!opened) return nullptr;
    const auto make = reinterpret_cast<QuaylineMakeSoundOutput>(opened->entryPoint(quaylineMakeSoundOutputName));
    // This name is not among those open requires, so the lookup may give null, which becomes no
    // output.
    return make ? std::unique_ptr<ModuleSoundOutput>(make()) : nullptr;
}

} // namespace platform::x11
