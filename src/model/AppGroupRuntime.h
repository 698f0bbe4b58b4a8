#pragma once

#include "model/DockItem.h"

#include <QSet>
#include <QStringList>

#include <vector>

#include <sys/types.h>

namespace quayline {

// The live state of an app group's members.
struct AppGroupRuntime {
    int runningCount = 0;
    bool isLaunching = false;
    QSet<pid_t> memberPIDs;
    QStringList openMemberIDs; // DockItem ids of the open members, in the order they were found

    // The members as a group shows them: the open ones first, in the order of `openMemberIDs` (ids without a
    // member are skipped), then the rest in stored order.
    static std::vector<DockItem> orderedMembers(const std::vector<DockItem>& members, const QStringList& openMemberIDs);

    bool operator==(const AppGroupRuntime&) const = default;
};

} // namespace quayline
