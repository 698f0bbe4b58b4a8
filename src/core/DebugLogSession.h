#pragma once

namespace quayline::DebugLogSession {

// Main thread, once, in place of DebugLogger::startObserving(): follows `debugModeEnabled`, and holds the lines
// logged meanwhile until start(), none of them reaching the disk without it. A launch that hands over to the copy
// already running ends without touching that copy's log file.
void startObservingBeforeSession();
// Main thread: re-creates the log file with the session header, followed by the lines held since
// startObservingBeforeSession(); does nothing once the session has started.
void start();

} // namespace quayline::DebugLogSession
