#pragma once

#include <QSet>
#include <QStringList>

#include <sys/types.h>

namespace quayline {

// The live state of an app group's members.
struct AppGroupRuntime {
    int runningCount = 0;
    bool isLaunching = false;
    QSet<pid_t> memberPIDs;
    QStringList openMemberIDs; // DockItem ids of the open members, in the order they were found

    bool operator==(const AppGroupRuntime&) const = default;
};

} // namespace quayline
