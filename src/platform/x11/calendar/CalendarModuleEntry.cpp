/*
 * Two C functions each build a store on the heap and return it as its abstract interface, moving
 * the change callback into it.
 */
#include "platform/x11/calendar/CalendarModuleInterface.h"
#include "platform/x11/calendar/EdsCalendarStore.h"
#include "platform/x11/calendar/EdsContactStore.h"

// C linkage keeps the plain name that a lookup by string needs, and default visibility exports it
// even from a module built with hidden symbols.
#define QUAYLINE_CALENDAR_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

QUAYLINE_CALENDAR_MODULE_EXPORT platform::x11::ModuleCalendarStore*
quaylineMakeCalendarStore(std::function<void()> changed) {
    return new platform::x11::EdsCalendarStore(std::move(changed));
}

// The type the program declares for this entry point must stay the one defined here.
static_assert(std::is_same_v<decltype(&quaylineMakeCalendarStore), QuaylineMakeCalendarStore>);

QUAYLINE_CALENDAR_MODULE_EXPORT platform::x11::ModuleContactStore*
quaylineMakeContactStore(std::function<void()> changed) {
    return new platform::x11::EdsContactStore(std::move(changed));
}

static_assert(std::is_same_v<decltype(&quaylineMakeContactStore), QuaylineMakeContactStore>);
