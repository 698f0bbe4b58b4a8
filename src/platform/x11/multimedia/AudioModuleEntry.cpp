/*
 * Builds the recorder and the player behind two C-named factory functions, moving the caller's
 * callbacks into the new objects and returning them as base-class pointers.
 */
#include "platform/x11/multimedia/AudioModuleInterface.h"
#include "platform/x11/multimedia/GStreamerAudioRecorder.h"
#include "platform/x11/multimedia/MultimediaAudioPlayer.h"

// C linkage leaves the names unmangled, so a lookup by plain string finds them; default visibility
// exports them even from a build that hides its symbols.
#define QUAYLINE_AUDIO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

QUAYLINE_AUDIO_MODULE_EXPORT platform::x11::ModuleAudioRecorder*
quaylineMakeAudioRecorder(platform::x11::RecordingEvents events) {
    return new platform::x11::GStreamerAudioRecorder(std::move(events));
}

QUAYLINE_AUDIO_MODULE_EXPORT platform::x11::ModuleAudioPlayer* quaylineMakeAudioPlayer(std::function<void()> finished) {
    return new platform::x11::MultimediaAudioPlayer(std::move(finished));
}

// The types the program declares for these entry points must stay those defined here.
static_assert(std::is_same_v<decltype(&quaylineMakeAudioRecorder), QuaylineMakeAudioRecorder>);
static_assert(std::is_same_v<decltype(&quaylineMakeAudioPlayer), QuaylineMakeAudioPlayer>);
