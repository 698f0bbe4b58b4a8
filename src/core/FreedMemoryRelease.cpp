/*
 * Puts off heap trims until panels are gone: each ask takes a number from a shared counter, and
 * its timer trims only if that number is still the latest and no panel shows.
 */
#include "core/FreedMemoryRelease.h"

#include "platform/Scheduler.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quayline {

namespace {
unsigned freedMemoryAsks = 0;
unsigned freedMemoryTrims = 0;
int shownPanelCount = 0;

// A panel that shows asks again when it hides, so an ask that finds one showing is dropped.
void askForFreedMemoryRelease(platform::Scheduler& scheduler) {
    const unsigned ask = ++freedMemoryAsks;
    scheduler.scheduleAfter(FreedMemoryRelease::delay, [ask] {
        if (ask != freedMemoryAsks || shownPanelCount > 0) return;
        FreedMemoryRelease::now();
    });
}
} // namespace

void FreedMemoryRelease::soon(platform::Scheduler& scheduler) {
    askForFreedMemoryRelease(scheduler);
}

void FreedMemoryRelease::panelShown() {
    ++shownPanelCount;
    // Taking a number without scheduling anything makes every pending timer stale.
    ++freedMemoryAsks;
}

void FreedMemoryRelease::panelHidden(platform::Scheduler& scheduler) {
    // A hide without a matching show leaves the count at zero.
    if (shownPanelCount > 0) --shownPanelCount;
    askForFreedMemoryRelease(scheduler);
}

bool FreedMemoryRelease::now() {
    ++freedMemoryTrims;
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

unsigned FreedMemoryRelease::trimCount() {
    return freedMemoryTrims;
}

} // namespace quayline
