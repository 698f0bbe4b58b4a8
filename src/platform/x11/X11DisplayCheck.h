#pragma once

#include <QString>

namespace platform::x11 {

// Opens and closes one xcb connection to $DISPLAY; false with a one-line reason when that fails.
bool checkDisplay(QString* errorMessage);

} // namespace platform::x11
