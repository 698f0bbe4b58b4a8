#pragma once

#include <chrono>

namespace quayline {

// Gives the pages that malloc keeps after a panel has gone back to the system. A closed panel frees its views a
// turn or two after it hides, and its pictures were the biggest allocations of their moment: without a trim the
// heap keeps its high mark for the life of the program.
class FreedMemoryRelease {
public:
    static constexpr std::chrono::milliseconds delay{1500};

    // Once, `delay` after the last ask on the main thread (panels shown one after another trim once).
    static void soon();
    // At once; returns whether memory was given back.
    static bool now();
};

} // namespace quayline
