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

void askForFreedMemoryRelease(platform::Scheduler& scheduler, bool onlyWithNoPanelShown) {
    const unsigned ask = ++freedMemoryAsks;
    scheduler.scheduleAfter(FreedMemoryRelease::delay, [ask, onlyWithNoPanelShown] {
        if (ask != freedMemoryAsks || (onlyWithNoPanelShown && shownPanelCount > 0)) return;
        FreedMemoryRelease::now();
    });
}
} // namespace

void FreedMemoryRelease::soon(platform::Scheduler& scheduler) {
    askForFreedMemoryRelease(scheduler, false);
}

void FreedMemoryRelease::panelShown() {
    ++shownPanelCount;
    ++freedMemoryAsks;
}

void FreedMemoryRelease::panelHidden(platform::Scheduler& scheduler) {
    if (shownPanelCount > 0) --shownPanelCount;
    askForFreedMemoryRelease(scheduler, true);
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
