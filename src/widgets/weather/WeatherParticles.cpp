/*
 * Fills five lists of seeds from the global random generator, one loop for each kind of particle,
 * and returns them by value. Nothing is kept between calls, so each call gives a fresh layout.
 */
#include "widgets/weather/WeatherParticles.h"

#include <QRandomGenerator>

namespace quayline {

WeatherParticles WeatherParticles::random() {
    QRandomGenerator& generator = *QRandomGenerator::global();
    // generateDouble() lies in [0, 1), so a draw of 0.5 for in(0.5, 1.4) gives 0.95.
    const auto in = [&generator](double low, double high) { return low + generator.generateDouble() * (high - low); };
    WeatherParticles made;
    // Drawn in this order, each seed's fields in order, so one stream of numbers gives one layout.
    for (int i = 0; i < rainCount; ++i) {
        // Declarators of one statement are evaluated left to right, which keeps the draw order;
        // arguments of an ordinary function call would have no fixed order.
        const double x = in(0, 1), speed = in(0.5, 1.4), phase = in(0, 1);
        made.rain.push_back({x, speed, phase});
    }
    for (int i = 0; i < snowCount; ++i) {
        const double x = in(0, 1), speed = in(0.15, 0.4), phase = in(0, 1), drift = in(-1, 1), scale = in(0.2, 1.0);
        made.snow.push_back({x, speed, phase, drift, scale});
    }
    for (int i = 0; i < starCount; ++i) {
        // The narrower ranges keep star positions off the frame's edges and out of its lowest
        // fifth.
        const double x = in(0.02, 0.98), y = in(0.05, 0.8), brightness = in(0.25, 1.0), twinkle = in(0.4, 2.0),
                     phase = in(0, 1);
        made.stars.push_back({x, y, brightness, twinkle, phase});
    }
    for (int i = 0; i < cloudCount; ++i) {
        const double x = in(0, 1), y = in(0.12, 0.55), scale = in(0.4, 1.0), speed = in(0.2, 0.5), phase = in(0, 1);
        made.clouds.push_back({x, y, scale, speed, phase});
    }
    for (int i = 0; i < fogCount; ++i) {
        const double x = in(0.1, 0.9), y = in(0.1, 0.9), scale = in(0.5, 1.2), speed = in(0.1, 0.3), phase = in(0, 1);
        made.fogLayers.push_back({x, y, scale, speed, phase});
    }
    return made;
}

} // namespace quayline
