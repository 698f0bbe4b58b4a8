#pragma once

#include <chrono>
#include <functional>

namespace quayline::test {

// How long a helper process (Xvfb, a window manager, a bus daemon, the program under test) may take
// to come up: generous, because a loaded machine running many x11 suites at once is slow to start them.
constexpr std::chrono::milliseconds helperStartTimeout(30000);

// Polls `condition` until it holds or `timeout` passes, running the event loop in between when
// called on the main thread of an application (so signals and X events keep flowing). The default bound is
// generous for the same reason as helperStartTimeout: it costs nothing unless the condition never holds.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

} // namespace quayline::test
