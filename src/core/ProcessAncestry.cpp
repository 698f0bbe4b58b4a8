#include "core/ProcessAncestry.h"

#include "platform/ProcessTable.h"

namespace quayline {

pid_t nearestMatchingProcess(const platform::ProcessTable& processes, pid_t pid, int steps,
                             const std::function<bool(pid_t)>& matches) {
    if (matches(pid)) return pid;
    // No system here keeps a "responsible process": the parent chain is the whole search.
    pid_t current = pid;
    for (int step = 0; step < steps; ++step) {
        const std::optional<pid_t> parent = processes.parent(current);
        if (!parent || *parent < 2) return -1;
        if (matches(*parent)) return *parent;
        current = *parent;
    }
    return -1;
}

} // namespace quayline
