#pragma once

namespace platform {

// Whether the caller runs on the application's main thread; false before the application exists.
bool onMainThread();

} // namespace platform
