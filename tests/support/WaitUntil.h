#pragma once

#include <chrono>
#include <functional>

namespace quayline::test {

// Polls `condition` until it holds or `timeout` passes, running the event loop in between when
// called on the main thread of an application (so signals and X events keep flowing).
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

} // namespace quayline::test
