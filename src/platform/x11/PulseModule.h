#pragma once

#include "platform/x11/pulse/PulseModuleInterface.h"

#include <memory>

namespace platform::x11 {

// The sound server module (platform/x11/pulse), opened on the first read of an audio property, the first input
// stream or the first event sound, and kept open. Each maker gives null when the module cannot be opened; that is logged once.
namespace PulseModule {
std::unique_ptr<ModuleAudioModel> makeModel(AudioModelChanged changed);
std::unique_ptr<AudioInputTap> makeInputTap();
std::unique_ptr<ModuleEventSounds> makeEventSounds();
std::unique_ptr<ModuleSoundOutput> makeSoundOutput();
} // namespace PulseModule

} // namespace platform::x11
