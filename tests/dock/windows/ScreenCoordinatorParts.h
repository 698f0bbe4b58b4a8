#pragma once

#include "dock/bar/KeyboardInputRouter.h"
#include "dock/windows/ScreenCoordinator.h"
#include "services/window/QuaylineService.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/MediaRemoteService.h"

#include <memory>

namespace quayline::test {

// The services a ScreenCoordinator is built on, made in the program's order and let go of in reverse.
struct ScreenCoordinatorParts {
    explicit ScreenCoordinatorParts(platform::Platform& platform)
        : platform(platform)
        , media(platform)
        , audio(platform)
        , service(platform)
        , router(platform) {}

    std::unique_ptr<ScreenCoordinator> makeCoordinator() {
        return std::make_unique<ScreenCoordinator>(platform, media, audio, service, router);
    }

    platform::Platform& platform;
    MediaRemoteService media;
    AudioDeviceManager audio;
    QuaylineService service;
    KeyboardInputRouter router;
};

} // namespace quayline::test
