#pragma once

#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"

#include <memory>

namespace quayline::test {

// The window package, shared as the program shares it, with the window service over it.
inline void startWindowService(platform::Platform& platform, std::unique_ptr<paneforge::Paneforge>& facade,
                               std::unique_ptr<QuaylineService>& service) {
    facade = std::make_unique<paneforge::Paneforge>(platform);
    paneforge::Paneforge::setShared(facade.get());
    service = std::make_unique<QuaylineService>(platform);
    service->configurePaneforge();
}

// The reverse: the service first, then the package once it no longer tracks windows.
inline void stopWindowService(std::unique_ptr<paneforge::Paneforge>& facade,
                              std::unique_ptr<QuaylineService>& service) {
    service.reset();
    if (facade) facade->stopTracking();
    paneforge::Paneforge::setShared(nullptr);
    facade.reset();
}

} // namespace quayline::test
