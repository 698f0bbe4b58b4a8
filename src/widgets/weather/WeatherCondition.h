#pragma once

#include <QString>

namespace quayline {

// The sky conditions the weather service names by code ("conditionCode"), in the order of their codes.
enum class WeatherCondition {
    blizzard,
    blowingDust,
    blowingSnow,
    breezy,
    clear,
    cloudy,
    drizzle,
    flurries,
    foggy,
    freezingDrizzle,
    freezingRain,
    frigid,
    hail,
    haze,
    heavyRain,
    heavySnow,
    hot,
    hurricane,
    isolatedThunderstorms,
    mostlyClear,
    mostlyCloudy,
    partlyCloudy,
    rain,
    scatteredThunderstorms,
    sleet,
    smoky,
    snow,
    strongStorms,
    sunFlurries,
    sunShowers,
    thunderstorms,
    tropicalStorm,
    windy,
    wintryMix
};

// The condition whose code is `code` (the case name, "partlyCloudy"); an unknown code is `clear`.
WeatherCondition weatherConditionFromCode(const QString& code);
// The code the service sends for the condition.
QString weatherConditionCode(WeatherCondition condition);
// The condition in words, localized ("Partly Cloudy").
QString weatherConditionDescription(WeatherCondition condition);
// The symbol that draws the condition; eight conditions have a night form.
QString weatherConditionSymbol(WeatherCondition condition, bool isDay);

} // namespace quayline
