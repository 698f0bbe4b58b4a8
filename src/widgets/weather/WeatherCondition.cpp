/*
 * Maps each weather condition to its service code, its description and its day and night symbols
 * through one constant table. Going from a condition to its texts uses the enum value as the row
 * index, while going from a code to a condition searches the code column. The table must therefore
 * list its rows in the enum's order, and a new condition needs its row at the same position.
 * Nothing here changes after compilation except the description's language, which is looked up at
 * each call.
 */
#include "widgets/weather/WeatherCondition.h"

#include <QCoreApplication>

#include <array>

namespace quayline {
namespace {

struct ConditionRow {
    // Repeats the row's own position as an enum value, so that rowOf can tell when table and enum
    // have drifted apart.
    WeatherCondition condition;
    // Matched exactly, case included, against the codes passed in.
    const char* code;
    // English source text and also the translation key: changing it here orphans its existing
    // translations.
    const char* description;
    const char* daySymbol;
    // Equal to daySymbol where the condition has no separate night form, so it is never left
    // empty.
    const char* nightSymbol;
};

// Descriptions are translated under the context "WeatherCondition" (QT_TRANSLATE_NOOP keeps them findable).
constexpr std::array<ConditionRow, 34> conditionTable{{
    {WeatherCondition::blizzard, "blizzard", "Blizzard", "wind.snow", "wind.snow"},
    {WeatherCondition::blowingDust, "blowingDust", "Blowing Dust", "sun.dust.fill", "moon.dust.fill"},
    {WeatherCondition::blowingSnow, "blowingSnow", "Blowing Snow", "wind.snow", "wind.snow"},
    {WeatherCondition::breezy, "breezy", "Breezy", "wind", "wind"},
    {WeatherCondition::clear, "clear", "Clear", "sun.max.fill", "moon.stars.fill"},
    {WeatherCondition::cloudy, "cloudy", "Cloudy", "cloud.fill", "cloud.fill"},
    {WeatherCondition::drizzle, "drizzle", "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"},
    {WeatherCondition::flurries, "flurries", "Flurries", "cloud.snow.fill", "cloud.snow.fill"},
    {WeatherCondition::foggy, "foggy", "Foggy", "cloud.fog.fill", "cloud.fog.fill"},
    {WeatherCondition::freezingDrizzle, "freezingDrizzle", "Freezing Drizzle", "cloud.sleet.fill", "cloud.sleet.fill"},
    {WeatherCondition::freezingRain, "freezingRain", "Freezing Rain", "cloud.sleet.fill", "cloud.sleet.fill"},
    {WeatherCondition::frigid, "frigid", "Frigid", "thermometer.snowflake", "thermometer.snowflake"},
    {WeatherCondition::hail, "hail", "Hail", "cloud.hail.fill", "cloud.hail.fill"},
    {WeatherCondition::haze, "haze", "Haze", "sun.haze.fill", "moon.haze.fill"},
    {WeatherCondition::heavyRain, "heavyRain", "Heavy Rain", "cloud.heavyrain.fill", "cloud.heavyrain.fill"},
    {WeatherCondition::heavySnow, "heavySnow", "Heavy Snow", "cloud.snow.fill", "cloud.snow.fill"},
    {WeatherCondition::hot, "hot", "Hot", "thermometer.sun.fill", "thermometer.sun.fill"},
    {WeatherCondition::hurricane, "hurricane", "Hurricane", "hurricane", "hurricane"},
    {WeatherCondition::isolatedThunderstorms, "isolatedThunderstorms", "Isolated Thunderstorms", "cloud.bolt.fill",
     "cloud.bolt.fill"},
    {WeatherCondition::mostlyClear, "mostlyClear", "Mostly Clear", "sun.max.fill", "moon.stars.fill"},
    {WeatherCondition::mostlyCloudy, "mostlyCloudy", "Mostly Cloudy", "cloud.sun.fill", "cloud.moon.fill"},
    {WeatherCondition::partlyCloudy, "partlyCloudy", "Partly Cloudy", "cloud.sun.fill", "cloud.moon.fill"},
    {WeatherCondition::rain, "rain", "Rain", "cloud.rain.fill", "cloud.rain.fill"},
    {WeatherCondition::scatteredThunderstorms, "scatteredThunderstorms", "Scattered Thunderstorms",
     "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
    {WeatherCondition::sleet, "sleet", "Sleet", "cloud.sleet.fill", "cloud.sleet.fill"},
    {WeatherCondition::smoky, "smoky", "Smoky", "smoke.fill", "smoke.fill"},
    {WeatherCondition::snow, "snow", "Snow", "cloud.snow.fill", "cloud.snow.fill"},
    {WeatherCondition::strongStorms, "strongStorms", "Strong Storms", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
    {WeatherCondition::sunFlurries, "sunFlurries", "Sun Flurries", "sun.snow.fill", "cloud.snow.fill"},
    {WeatherCondition::sunShowers, "sunShowers", "Sun Showers", "sun.rain.fill", "cloud.moon.rain.fill"},
    {WeatherCondition::thunderstorms, "thunderstorms", "Thunderstorms", "cloud.bolt.rain.fill",
     "cloud.bolt.rain.fill"},
    {WeatherCondition::tropicalStorm, "tropicalStorm", "Tropical Storm", "tropicalstorm", "tropicalstorm"},
    {WeatherCondition::windy, "windy", "Windy", "wind", "wind"},
    {WeatherCondition::wintryMix, "wintryMix", "Wintry Mix", "cloud.sleet.fill", "cloud.sleet.fill"},
}};

// The row at the condition's numeric value, without a search: partlyCloudy is 21 and finds row 21.
// Null when no row fits, so callers check before reading.
const ConditionRow* rowOf(WeatherCondition condition) {
    const auto index = static_cast<std::size_t>(condition);
    // The bound is tested first because the second test reads the row. A negative value cast to
    // size_t becomes huge and fails the bound too.
    if (index >= conditionTable.size() || conditionTable[index].condition != condition) return nullptr;
    return &conditionTable[index];
}

} // namespace

// Scans the rows in order and stops at the first equal code; "Clear" or an empty text matches
// none.
WeatherCondition weatherConditionFromCode(const QString& code) {
    for (const ConditionRow& row : conditionTable)
        if (code == QLatin1String(row.code)) return row.condition;
    // An unknown code can't be told from a real "clear" afterwards: converting the result back
    // gives "clear", not the text received.
    return WeatherCondition::clear;
}

QString weatherConditionCode(WeatherCondition condition) {
    const ConditionRow* row = rowOf(condition);
    return row ? QString::fromLatin1(row->code) : QString();
}

// Translated at the call, so a kept result does not follow a later language change; without a
// translation the English text comes back.
QString weatherConditionDescription(WeatherCondition condition) {
    const ConditionRow* row = rowOf(condition);
    return row ? QCoreApplication::translate("WeatherCondition", row->description) : QString();
}

QString weatherConditionSymbol(WeatherCondition condition, bool isDay) {
    const ConditionRow* row = rowOf(condition);
    // A value without a row still gets a drawable symbol, whereas its code and description are
    // empty.
    if (!row) return QStringLiteral("cloud.fill");
    return QString::fromLatin1(isDay ? row->daySymbol : row->nightSymbol);
}

} // namespace quayline
