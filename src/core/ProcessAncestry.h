#pragma once

#include <functional>

#include <sys/types.h>

namespace platform {
class ProcessTable;
}

namespace quayline {

// The process itself when it `matches`, else the nearest of its first `steps` ancestors that does; the walk
// stops at the first process or at one without a parent. -1 when none matches.
pid_t nearestMatchingProcess(const platform::ProcessTable& processes, pid_t pid, int steps,
                             const std::function<bool(pid_t)>& matches);

} // namespace quayline
