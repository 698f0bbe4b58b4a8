#pragma once

#include <QList>

#include <cstdint>

namespace platform {
class Platform;
}

namespace paneforge {

// Private window-server spaces that are never shown: windows moved into one leave the visible spaces without
// being closed. Every operation fails with WindowSpaceError operationUnavailable naming the missing
// operation; where the desktop has no stash (x11) that is every operation.
class WindowStash {
public:
    // Space creations under way and when the last one ended, for the Mission Control signal.
    struct SpaceCreationActivity {
        int64_t inFlight = 0;
        double lastFinished = 0;  // seconds on the platform's continuous clock
        bool hasFinished = false; // no creation has ended yet
    };

    // A new space at absolute level 400.
    static uint64_t createSpace(platform::Platform& platform);
    // Nothing for an empty list.
    static void moveWindows(platform::Platform& platform, const QList<uint32_t>& ids, uint64_t space);
    static void destroySpace(platform::Platform& platform, uint64_t space);
    static void setAbsoluteLevel(platform::Platform& platform, uint64_t space, int32_t level);

    // The activity of the platform's own window server (each desktop keeps its own, on its own clock), a copy
    // taken under the activity lock. Any thread.
    static SpaceCreationActivity spaceCreationActivity(const platform::Platform& platform);
    // The clock the activity is kept on.
    static double absoluteTime(const platform::Platform& platform);
};

} // namespace paneforge
