/*
 * Orders a group's members in two passes over copies, leaving the stored list untouched.
 */
#include "model/AppGroupRuntime.h"

#include <QSet>

#include <algorithm>

namespace quayline {

std::vector<DockItem> AppGroupRuntime::orderedMembers(const std::vector<DockItem>& members,
                                                      const QStringList& openMemberIDs) {
    if (openMemberIDs.isEmpty()) return members;
    std::vector<DockItem> ordered;
    ordered.reserve(members.size());
    for (const QString& id : openMemberIDs) {
        const auto found =
            std::find_if(members.begin(), members.end(), [&](const DockItem& member) { return member.id() == id; });
        if (found != members.end()) ordered.push_back(*found);
    }
    const QSet<QString> open(openMemberIDs.begin(), openMemberIDs.end());
    // For members A, B, C and open ids C, X, A, the first pass gives C, A and this one adds B.
    for (const DockItem& member : members)
        if (!open.contains(member.id())) ordered.push_back(member);
    return ordered;
}

} // namespace quayline
