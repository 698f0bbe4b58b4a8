#pragma once

#include <functional>

namespace quayline {

// Runs `work` on a thread of its own that nobody joins: a mount that stopped answering holds only that thread. The
// application's teardown waits a moment for those still running, so that none of them goes on using Qt's globals
// while the process destroys them.
void startDetachedThread(std::function<void()> work);

// Waits until no detached thread runs, or `timeoutMs` has passed; true when none runs.
bool waitForDetachedThreads(int timeoutMs);

} // namespace quayline
