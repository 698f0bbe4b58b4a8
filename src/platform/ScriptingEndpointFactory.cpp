/*
 * Chooses the endpoint by the type of the platform's lifecycle object: an X11 one is passed on to
 * the X11 endpoint, any other gives the simulated one.
 */
#include "platform/Platform.h"
#include "platform/ScriptingEndpoint.h"
#include "platform/sim/SimScriptingEndpoint.h"
#include "platform/x11/X11AppLifecycle.h"
#include "platform/x11/X11ScriptingEndpoint.h"

namespace platform {

std::unique_ptr<ScriptingEndpoint> createScriptingEndpoint(Platform& platform) {
    if (auto* lifecycle = dynamic_cast<x11::X11AppLifecycle*>(&platform.appLifecycle()))
        return std::make_unique<x11::X11ScriptingEndpoint>(*lifecycle);
    return std::make_unique<sim::SimScriptingEndpoint>();
}

} // namespace platform
