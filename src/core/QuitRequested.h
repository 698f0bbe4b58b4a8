#pragma once

#include <atomic>

namespace quayline {

// Set once, when the application has been asked to quit; never reset. Change handlers that would
// otherwise start work (the Setup page's) check it first.
inline std::atomic<bool> quitRequested{false};

} // namespace quayline
