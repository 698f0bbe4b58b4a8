#pragma once

#include <vector>

namespace quayline {

// The random layout of one weather scene's particles: positions are fractions of the frame's width and height,
// phases fractions of a cycle. Made once per scene, so a scene keeps its look while it lasts.
struct WeatherParticles {
    struct RainSeed {
        double x, speed, phase;
    };
    struct SnowSeed {
        double x, speed, phase, drift, scale;
    };
    struct StarSeed {
        double x, y, brightness, twinkleSpeed, phase;
    };
    struct CloudSeed {
        double x, y, scale, speed, phase;
    };
    struct FogSeed {
        double x, y, scale, speed, phase;
    };

    static constexpr int rainCount = 40;
    static constexpr int snowCount = 35;
    static constexpr int starCount = 25;
    static constexpr int cloudCount = 10;
    static constexpr int fogCount = 8;

    std::vector<RainSeed> rain;
    std::vector<SnowSeed> snow;
    std::vector<StarSeed> stars;
    std::vector<CloudSeed> clouds;
    std::vector<FogSeed> fogLayers;

    // A new layout from the system's random generator, every field uniform in its range.
    static WeatherParticles random();
};

} // namespace quayline
