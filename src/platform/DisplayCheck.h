#pragma once

#include "platform/Platform.h"

#include <QString>

namespace platform {

// Whether the backend can reach its desktop. Runs before any QGuiApplication is built: without a
// display Qt's xcb plug-in aborts the process, and a missing display must be a clear error instead.
bool checkDisplay(Backend backend, QString* errorMessage);

} // namespace platform
