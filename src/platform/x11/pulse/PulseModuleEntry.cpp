/*
 * Hands out a new model, input tap, event sound player or playback stream through unmangled C
 * functions, each returned as an owning raw pointer that the caller must delete.
 */
#include "platform/x11/pulse/CanberraEventSounds.h"
#include "platform/x11/pulse/PulseAudioInputTap.h"
#include "platform/x11/pulse/PulseAudioModel.h"
#include "platform/x11/pulse/PulseModuleInterface.h"
#include "platform/x11/pulse/PulseSoundOutput.h"

// C linkage keeps the symbol equal to the name the program looks up, and default visibility keeps
// it exported even if the module is built with hidden symbols. A lookup by name checks no types,
// hence the assertions below.
#define QUAYLINE_PULSE_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

QUAYLINE_PULSE_MODULE_EXPORT platform::x11::ModuleAudioModel*
quaylineMakeAudioModel(platform::x11::AudioModelChanged changed) {
    return new platform::x11::PulseAudioModel(std::move(changed));
}

QUAYLINE_PULSE_MODULE_EXPORT platform::AudioInputTap* quaylineMakeAudioInputTap() {
    return new platform::x11::PulseAudioInputTap();
}

QUAYLINE_PULSE_MODULE_EXPORT platform::x11::ModuleEventSounds* quaylineMakeEventSounds() {
    return new platform::x11::CanberraEventSounds();
}

QUAYLINE_PULSE_MODULE_EXPORT platform::x11::ModuleSoundOutput* quaylineMakeSoundOutput() {
    return new platform::x11::PulseSoundOutput();
}

// The types the program declares for these entry points must stay those defined here.
static_assert(std::is_same_v<decltype(&quaylineMakeAudioModel), QuaylineMakeAudioModel>);
static_assert(std::is_same_v<decltype(&quaylineMakeAudioInputTap), QuaylineMakeAudioInputTap>);
static_assert(std::is_same_v<decltype(&quaylineMakeEventSounds), QuaylineMakeEventSounds>);
static_assert(std::is_same_v<decltype(&quaylineMakeSoundOutput), QuaylineMakeSoundOutput>);
