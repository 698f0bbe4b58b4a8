#pragma once

#include "widgets/media/AppVolumeSnapshot.h"

#include <functional>

namespace quayline {

// What the mixer's panel can ask of the shared model.
struct AppVolumeActions {
    std::function<void(double)> setSystemVolume;
    std::function<void()> toggleSystemMute;
    std::function<void(const AppVolumeRow&, double)> setVolume;
    std::function<void(const AppVolumeRow&)> toggleMute;
    std::function<void()> resetAll;
};

} // namespace quayline
