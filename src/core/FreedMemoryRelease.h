#pragma once

#include <chrono>

namespace platform {
class Scheduler;
} // namespace platform

namespace quayline {

// Gives the pages that malloc keeps after a panel has gone back to the system. A closed panel frees its views a
// turn or two after it hides, and its pictures were the biggest allocations of their moment: without a trim the
// heap keeps its high mark for the life of the program.
class FreedMemoryRelease {
public:
    static constexpr std::chrono::milliseconds delay{1500};

    // Once, `delay` after the last ask on the main thread (panels shown one after another trim once), and only
    // when no panel shows then.
    static void soon(platform::Scheduler& scheduler);
    // A panel window shows: a trim asked for is dropped, and none runs until the last panel has hidden.
    static void panelShown();
    // A panel window that showed hides: a trim `delay` after it, when no panel shows by then.
    static void panelHidden(platform::Scheduler& scheduler);
    // At once; returns whether memory was given back.
    static bool now();
    // How many trims have run in this process (tests).
    static unsigned trimCount();
};

} // namespace quayline
