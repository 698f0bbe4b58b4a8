#pragma once

#include "platform/RunningApp.h"
#include "widgets/media/AppVolumeEntry.h"

#include <map>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace platform {
class Platform;
}

namespace quayline {

// Which applications own audio now: every process object (stream) is traced to the regular application
// responsible for it (its own process, else the nearest of four parents that is one), grouped by it, and
// marked playing while one of its streams runs output. Processes that belong to no regular application
// are left out. Owners are cached per process for as long as it keeps appearing. Main thread: the reads
// come from the in-memory model of the audio hardware and the workspace, and parents from the process
// table, so a scan never waits.
class AppVolumeCatalog {
public:
    static constexpr int maximumParentSteps = 4;

    explicit AppVolumeCatalog(const platform::Platform& platform);

    // Sorted by name (the file-manager comparison), equal names by key; processes of `excluding`, and
    // those it owns, are left out.
    std::vector<AppVolumeEntry> entries(pid_t excluding);
    // Forgets every owner and application seen, so that an application whose window came after its
    // stream is found at the next scan.
    void forgetOwners();

private:
    struct AppInfo {
        std::optional<platform::RunningApp> app;
        bool isRegular = false;
        std::optional<QImage> icon; // looked up once
    };

    bool isRegular(pid_t pid);
    pid_t resolveOwner(pid_t pid);
    QImage iconOf(pid_t owner);

    const platform::Platform& m_platform;
    std::map<pid_t, AppInfo> m_appCache;
    std::map<pid_t, pid_t> m_ownerCache; // -1: no owner
};

} // namespace quayline
