#pragma once

#include <QColor>

#include <array>

namespace quayline {

// The eleven sky looks of the weather widgets, each a fixed pair of sRGB colours; the order indexes the palette.
enum class WeatherSky {
    clearDay,
    clearNight,
    partlyCloudyDay,
    partlyCloudyNight,
    cloudy,
    foggy,
    drizzle,
    rain,
    heavyRain,
    snow,
    storm
};

struct WeatherSkyComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The case's two palette colours, first then second, opaque.
std::array<QColor, 2> gradientColors(WeatherSky sky);
// The same palette as raw triples on a 0-1 scale, for painters that blend the components themselves.
std::array<WeatherSkyComponents, 2> gradientComponents(WeatherSky sky);

} // namespace quayline
