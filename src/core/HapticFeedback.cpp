/*
 * Each interaction passes its pattern and the lowest setting that plays it to one shared check,
 * which reads the stored intensity and calls the installed performer.
 */
#include "core/HapticFeedback.h"

#include "platform/HapticFeedback.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

namespace {
// Not owned: nothing here deletes it, so it must stay alive until another pointer or nullptr is
// installed.
platform::HapticFeedback* installedPerformer = nullptr;

// Plays the pattern when the setting is at `lowest` or above.
void performAtLeast(HapticIntensity lowest, platform::HapticPattern pattern) {
    if (!installedPerformer) return;
    // Relies on the enum's values rising with strength: at moderate, performAlignmentModerate
    // plays and performAlignmentMedium does not.
    if (SettingsStore::read(SettingsKeys::hapticIntensity()) < lowest) return;
    installedPerformer->perform(pattern);
}
} // namespace

void HapticFeedback::install(platform::HapticFeedback* performer) {
    installedPerformer = performer;
}

void HapticFeedback::performLevelChange() {
    performAtLeast(HapticIntensity::light, platform::HapticPattern::levelChange);
}

void HapticFeedback::performAlignmentModerate() {
    performAtLeast(HapticIntensity::moderate, platform::HapticPattern::alignment);
}

void HapticFeedback::performAlignmentMedium() {
    performAtLeast(HapticIntensity::medium, platform::HapticPattern::alignment);
}

void HapticFeedback::performGenericFull() {
    performAtLeast(HapticIntensity::full, platform::HapticPattern::generic);
}

} // namespace quayline
