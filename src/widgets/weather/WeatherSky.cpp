/*
 * Turns a sky look into its two gradient colours by indexing a constant table with the enum's
 * value. `gradientColors` goes through `gradientComponents`, so both share the same lookup and
 * fallback.
 */
#include "widgets/weather/WeatherSky.h"

namespace quayline {
namespace {

// Rows must stay in the enum's order, because nothing but the position ties a row to its case.
constexpr std::array<std::array<WeatherSkyComponents, 2>, 11> palette{{
    {{{0.15, 0.42, 0.85}, {0.35, 0.62, 0.90}}}, // clearDay
    {{{0.04, 0.05, 0.18}, {0.08, 0.10, 0.30}}}, // clearNight
    {{{0.22, 0.45, 0.78}, {0.40, 0.58, 0.82}}}, // partlyCloudyDay
    {{{0.06, 0.08, 0.22}, {0.12, 0.15, 0.35}}}, // partlyCloudyNight
    {{{0.50, 0.53, 0.58}, {0.62, 0.65, 0.70}}}, // cloudy
    {{{0.58, 0.60, 0.64}, {0.68, 0.70, 0.74}}}, // foggy
    {{{0.38, 0.42, 0.52}, {0.48, 0.52, 0.60}}}, // drizzle
    {{{0.22, 0.27, 0.38}, {0.32, 0.36, 0.46}}}, // rain
    {{{0.15, 0.18, 0.28}, {0.25, 0.28, 0.38}}}, // heavyRain
    {{{0.65, 0.72, 0.82}, {0.80, 0.85, 0.92}}}, // snow
    {{{0.10, 0.11, 0.20}, {0.18, 0.20, 0.28}}}, // storm
}};

} // namespace

std::array<WeatherSkyComponents, 2> gradientComponents(WeatherSky sky) {
    // A negative value would become a huge index in this cast, so the single upper bound below
    // covers both ends and falls back to the first row.
    const auto index = static_cast<std::size_t>(sky);
    return index < palette.size() ? palette[index] : palette[0];
}

std::array<QColor, 2> gradientColors(WeatherSky sky) {
    const auto components = gradientComponents(sky);
    std::array<QColor, 2> colors;
    for (std::size_t i = 0; i < 2; ++i)
        colors[i] = QColor::fromRgbF(float(components[i].red), float(components[i].green), float(components[i].blue));
    return colors;
}

} // namespace quayline
