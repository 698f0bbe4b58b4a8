/*
 * Passes the sim backend without touching errorMessage and leaves the rest to X11.
 */
#include "platform/DisplayCheck.h"

#include "platform/x11/X11DisplayCheck.h"

namespace platform {

bool checkDisplay(Backend backend, QString* errorMessage) {
    if (backend == Backend::sim) return true;
    return x11::checkDisplay(errorMessage);
}

} // namespace platform
