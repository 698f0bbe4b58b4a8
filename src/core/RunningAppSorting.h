#pragma once

#include "platform/RunningApp.h"
#include "settings/store/RunningAppSortOrder.h"

#include <QList>

namespace platform {
class Platform;
}

namespace quayline {

// The one ordering of running applications that every list the dock makes by itself uses.
struct RunningAppSorting {
    // A new list of the same applications. processStartTime: oldest process first, a process whose start
    // time cannot be read counting as the oldest, equal times by ascending pid. alphabetical: by display
    // name (case-insensitive, numbers by value), equal names by the processStartTime rule. Any thread;
    // on the main thread an application's pid is the one the window package tracks for it.
    static QList<platform::RunningApp> sorted(const platform::Platform& platform,
                                              const QList<platform::RunningApp>& apps, RunningAppSortOrder order);
};

} // namespace quayline
