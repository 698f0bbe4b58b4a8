#pragma once

namespace platform {
class HapticFeedback;
}

namespace quayline {

// Decides from `hapticIntensity`, read at every call, whether a dock interaction's feedback plays. Each
// level plays what the one below it plays and more: light the level change, moderate and medium the
// alignment feedback of the interactions marked so, full also the generic feedback. Main thread.
class HapticFeedback {
public:
    HapticFeedback() = delete;

    // The platform's performer; nothing plays before it is installed or after nullptr.
    static void install(platform::HapticFeedback* performer);

    static void performLevelChange();
    static void performAlignmentModerate();
    static void performAlignmentMedium();
    static void performGenericFull();
};

} // namespace quayline
