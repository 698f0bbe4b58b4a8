// The public point forecast's replies, written from its documented schema, decoded and mapped into the forecast
// the views draw: a full day, days that cross midnight in a far time zone, polar night and day, a series whose end
// has no hourly period, every documented symbol code, and replies that do not decode.

#include "widgets/weather/LocationForecastResponse.h"

#include "LocationForecastReplies.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quayline {
namespace {

using test::EntrySpec;
using test::hourly;
using test::reply;
using test::utc;

// decode() holds either a response or, as text, the reason it failed. A reason is recorded as a
// test failure and an empty response is returned, so the calling test runs on; gtest's ASSERT
// macros cannot be used in a function that returns a value.
LocationForecastResponse decoded(const QByteArray& body) {
    auto result = LocationForecastResponse::decode(body);
    if (const auto* reason = std::get_if<QString>(&result)) {
        ADD_FAILURE() << reason->toStdString();
        return {};
    }
    return std::get<LocationForecastResponse>(std::move(result));
}

// Thirty-four hours from 11:00 UTC reach 20:00 UTC the next day, rising half a degree an hour. The
// present, 11:10, lies within the first entry, which supplies the current weather. That entry
// alone has its own code, so taking the next hour by mistake would show in the condition too.
TEST(LocationForecastMapping, a_full_day_gives_now_the_coming_hours_and_the_places_days) {
    const QTimeZone oslo("Europe/Oslo");
    const QDateTime now = utc(2026, 12, 31, 11, 10);
    auto entries = hourly(
        utc(2026, 12, 31, 11), 34, [](int i) { return -3.1 + 0.5 * i; },
        [](int i) { return i == 0 ? QStringLiteral("partlycloudy_day") : QStringLiteral("cloudy"); });
    const WeatherForecastData data = decoded(reply(entries)).forecastData(now, oslo, 59.9133, 10.7389);

    const WeatherSnapshot& current = data.current;
    EXPECT_DOUBLE_EQ(current.temperature, -3.1);
    EXPECT_EQ(current.humidity, 81);
    ASSERT_TRUE(current.windSpeed);
    EXPECT_NEAR(*current.windSpeed, 15.48, 1e-9) << "4.3 m/s in km/h";
    EXPECT_EQ(current.uvIndex, 0.1);
    ASSERT_TRUE(current.feelsLike);
    // Made from the reply's own 81.2 % and 4.3 m/s. The whole-number humidity or the wind in km/h
    // would give another value.
    EXPECT_DOUBLE_EQ(*current.feelsLike, LocationForecastResponse::apparentTemperature(-3.1, 81.2, 4.3));
    EXPECT_EQ(current.condition, WeatherCondition::partlyCloudy);
    EXPECT_TRUE(current.isDay);
    EXPECT_EQ(current.symbolName, QStringLiteral("cloud.sun.fill"));
    EXPECT_EQ(current.conditionDescription, QStringLiteral("Partly Cloudy"));
    EXPECT_TRUE(current.locationName.isEmpty());

    // 11:00 is before now; the 24 hours after it follow.
    ASSERT_EQ(data.hourly.size(), 24u);
    // Of the 33 entries after 11:10 only the first 24 are kept.
    EXPECT_EQ(data.hourly.front().date, utc(2026, 12, 31, 12));
    EXPECT_EQ(data.hourly.front().condition, WeatherCondition::cloudy);

    // Oslo's 31 December holds 11:00 to 22:00 UTC; its 1 January starts at 23:00 UTC.
    ASSERT_EQ(data.daily.size(), 2u);
    EXPECT_EQ(data.daily[0].date, utc(2026, 12, 31, 11)) << "dated at the place's noon";
    EXPECT_DOUBLE_EQ(data.daily[0].lowTemperature, -3.1);
    // Entries 0 to 11 belong to the 31st and end at -3.1 + 5.5 = 2.4. Entries 12 to 33 belong to
    // the 1st and run from 2.9 to 13.4, so an hour counted in the wrong day would shift one of
    // these figures.
    EXPECT_DOUBLE_EQ(data.daily[0].highTemperature, -3.1 + 0.5 * 11);
    EXPECT_DOUBLE_EQ(data.daily[1].lowTemperature, -3.1 + 0.5 * 12);
    EXPECT_DOUBLE_EQ(data.daily[1].highTemperature, -3.1 + 0.5 * 33);
    EXPECT_EQ(data.daily[1].symbolName, QStringLiteral("cloud.fill"));
    // These are the extremes of the place's current day, not of the coming 24 hours, whose warmest
    // entry is 8.9.
    EXPECT_DOUBLE_EQ(current.highTemperature, data.daily[0].highTemperature);
    EXPECT_DOUBLE_EQ(current.lowTemperature, data.daily[0].lowTemperature);
}

// The hours fall by one degree each, from 18 at 08:00 to 9 at 17:00 UTC, so a temperature tells
// which hour it came from. Only 18, 17 and 16 lie before Auckland's midnight.
TEST(LocationForecastMapping, days_split_at_the_places_own_midnight_in_a_far_time_zone) {
    // Auckland is 13 hours ahead in December: 11:00 UTC is its midnight.
    const QTimeZone auckland("Pacific/Auckland");
    const QDateTime now = utc(2026, 12, 31, 8);
    std::vector<EntrySpec> entries = hourly(
        now, 10, [](int i) { return 18.0 - i; }, [](int) { return QStringLiteral("clearsky_night"); });
    // The six-hourly tail: the extremes of a period count for the day it ends in.
    entries.push_back({utc(2026, 12, 31, 18), 15, {}, "fair_day", 24, 14});
    entries.push_back({utc(2027, 1, 1, 0), 21, {}, "rain", 26, 20});
    // The period ends at 12:00 UTC, which is 01:00 on 2 January in Auckland. Its 35 and -5 are the
    // widest figures here, so counting them for the day the period starts in would break the high
    // of 26 and the low of 9.
    entries.push_back({utc(2027, 1, 1, 6), 19, {}, "cloudy", 35, -5}); // ends past midnight
    entries.push_back({utc(2027, 1, 1, 12), 12, {}, "cloudy", 14, 10});
    const WeatherForecastData data = decoded(reply(entries)).forecastData(now, auckland, -36.85, 174.76);

    ASSERT_GE(data.daily.size(), 2u);
    EXPECT_EQ(data.daily[0].date, utc(2026, 12, 30, 23)) << "31 December at noon in Auckland";
    EXPECT_DOUBLE_EQ(data.daily[0].highTemperature, 18);
    EXPECT_DOUBLE_EQ(data.daily[0].lowTemperature, 16);
    // Noon on 1 January is 23:00 UTC on the 31st. The rain entry is one hour away from it and the
    // fair one at 18:00 UTC five hours, which decides the day's condition below.
    EXPECT_EQ(data.daily[1].date, utc(2026, 12, 31, 23));
    EXPECT_DOUBLE_EQ(data.daily[1].highTemperature, 26);
    EXPECT_DOUBLE_EQ(data.daily[1].lowTemperature, 9) << "the hour at 17:00 UTC";
    // The condition nearest the place's noon (00:00 UTC): rain.
    EXPECT_EQ(data.daily[1].conditionDescription, QStringLiteral("Rain"));
    EXPECT_DOUBLE_EQ(data.current.highTemperature, 18);
}

// One moment on Svalbard and the codes around it. The same isDay is expected of the current
// weather and of each coming hour, so the codes of a case must agree on daylight.
struct PolarCase {
    const char* name;
    QDateTime now;
    double latitude;
    std::vector<const char*> codes; // hourly from the hour before now
    bool isDay;
    const char* currentSymbol;
};

class LocationForecastPolar : public testing::TestWithParam<PolarCase> {};

// A suffix decides daylight by itself, and polartwilight counts as night. cloudy and fog have
// none, so for them the answer depends on the time and the coordinates handed to forecastData().
TEST_P(LocationForecastPolar, day_and_night_follow_the_codes_and_the_sun_where_a_code_has_no_suffix) {
    const PolarCase& polar = GetParam();
    std::vector<EntrySpec> entries;
    // Half an hour back puts the first code on the hour that holds now: 10:30 gives 10:00, and the
    // other codes follow at 11:00, 12:00 and 13:00. The first becomes the current weather and the
    // rest the coming hours, hence size() - 1 below.
    const QDateTime start = polar.now.addSecs(-1800);
    for (std::size_t i = 0; i < polar.codes.size(); ++i)
        entries.push_back({start.addSecs(3600 * qint64(i)), -10, polar.codes[i], {}});
    const WeatherForecastData data =
        decoded(reply(entries)).forecastData(polar.now, QTimeZone("Arctic/Longyearbyen"), polar.latitude, 15.63);
    EXPECT_EQ(data.current.isDay, polar.isDay);
    EXPECT_EQ(data.current.symbolName, QString::fromLatin1(polar.currentSymbol));
    ASSERT_EQ(data.hourly.size(), polar.codes.size() - 1);
    for (const HourForecast& hour : data.hourly)
        EXPECT_EQ(hour.isDay, polar.isDay) << hour.date.toString(Qt::ISODate).toStdString();
}

// Both cases would defeat a rule based on clock hours: 10:30 UTC in December is late morning with
// the sun below the horizon, and 22:30 UTC in June is half past midnight with the sun up.
INSTANTIATE_TEST_SUITE_P(Svalbard, LocationForecastPolar,
                         testing::Values(PolarCase{"polar_night",
                                                   utc(2026, 12, 21, 10, 30),
                                                   78.22,
                                                   {"clearsky_night", "clearsky_polartwilight", "fair_polartwilight",
                                                    "cloudy"},
                                                   false,
                                                   "moon.stars.fill"},
                                         PolarCase{"polar_day_at_midnight",
                                                   utc(2026, 6, 21, 22, 30),
                                                   78.22,
                                                   {"clearsky_day", "partlycloudy_day", "cloudy", "fog"},
                                                   true,
                                                   "sun.max.fill"}),
                         [](const testing::TestParamInfo<PolarCase>& info) { return std::string(info.param.name); });

TEST(LocationForecastMapping, the_series_end_without_hourly_periods_uses_the_six_hour_ones_and_skips_bare_entries) {
    const QDateTime now = utc(2026, 12, 31, 11);
    std::vector<EntrySpec> entries = hourly(
        now, 3, [](int) { return 1.0; }, [](int) { return QStringLiteral("lightsnow"); });
    entries.push_back({utc(2026, 12, 31, 18), 2, {}, "heavysnowshowers_night"});
    entries.push_back({utc(2027, 1, 1, 0), 3, {}, "sleet"});
    entries.push_back({utc(2027, 1, 1, 6), 4, {}, {}, std::nullopt, std::nullopt, false}); // only the instant
    const WeatherForecastData data = decoded(reply(entries)).forecastData(now, QTimeZone::utc(), 59.91, 10.74);
    // An entry stamped exactly now counts as a coming hour as well as the current weather, so
    // 11:00, 12:00, 13:00, 18:00 and 00:00 make five.
    ASSERT_EQ(data.hourly.size(), 5u);
    // This is the 18:00 entry. Having no one-hour period, it takes both its condition and its
    // daylight from the six-hour code.
    EXPECT_EQ(data.hourly[3].condition, WeatherCondition::heavySnow);
    EXPECT_FALSE(data.hourly[3].isDay);
    EXPECT_EQ(data.hourly[4].condition, WeatherCondition::sleet);
    EXPECT_EQ(data.hourly.back().date, utc(2027, 1, 1, 0)) << "the entry without any period is no hour";
    EXPECT_EQ(data.current.condition, WeatherCondition::flurries);
}

// The one entry has a temperature and a code but no humidity, wind or UV index. These must come
// out as empty optionals, since a zero would read as a measured value.
TEST(LocationForecastMapping, what_the_reply_does_not_give_stays_out) {
    const QDateTime now = utc(2026, 12, 31, 11);
    const WeatherForecastData data = decoded(reply({{now, 5, "rain", {}, std::nullopt, std::nullopt, false}}))
                                         .forecastData(now, QTimeZone::utc(), 59.91, 10.74);
    EXPECT_DOUBLE_EQ(data.current.temperature, 5);
    EXPECT_FALSE(data.current.feelsLike) << "no humidity or wind: no apparent temperature";
    EXPECT_FALSE(data.current.humidity);
    EXPECT_FALSE(data.current.windSpeed);
    EXPECT_FALSE(data.current.uvIndex);
}

// A reply of two hours whose first one carries a figure beyond what the weather can be, at `path` under its data.
struct AbsurdFigure {
    const char* name;
    QStringList path;
    double value;
    std::function<void(const WeatherForecastData&)> check;
};

// Replaces the figure in the first entry only. toObject() and toArray() return copies, so a change
// reaches the document only when each level is assigned back to the one above. path needs at least
// one key, because the recursion ends at its last.
QByteArray withFigure(const QByteArray& body, const QStringList& path, double value) {
    QJsonObject root = QJsonDocument::fromJson(body).object();
    QJsonObject properties = root["properties"].toObject();
    QJsonArray series = properties["timeseries"].toArray();
    QJsonObject entry = series[0].toObject();
    // Walk down, set the figure, and write each object back on the way up.
    std::function<QJsonObject(QJsonObject, qsizetype)> set = [&](QJsonObject object, qsizetype at) {
        // A missing key yields an empty object on the way down, so a mistyped path adds a new
        // branch and leaves the real figure as it was.
        if (at == path.size() - 1)
            object[path[at]] = value;
        else
            object[path[at]] = set(object[path[at]].toObject(), at + 1);
        return object;
    };
    series[0] = set(entry, 0);
    properties["timeseries"] = series;
    root["properties"] = properties;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

class LocationForecastAbsurdFigure : public testing::TestWithParam<AbsurdFigure> {};

// The two hours are 5 and 6 degrees, and the first also has six-hour extremes of 7 and 4. One
// figure of that first entry is replaced in the finished JSON, then the temperatures of the whole
// forecast are held against -100 and 70.
TEST_P(LocationForecastAbsurdFigure, is_shown_as_unavailable_and_no_figure_shown_lies_beyond_the_plausible) {
    const QDateTime now = utc(2026, 12, 31, 11);
    std::vector<EntrySpec> entries = hourly(
        now, 2, [](int i) { return 5.0 + i; }, [](int) { return QStringLiteral("rain"); });
    entries[0].sixMax = 7;
    entries[0].sixMin = 4;
    const QByteArray body = withFigure(reply(entries), GetParam().path, GetParam().value);
    const WeatherForecastData data = decoded(body).forecastData(now, QTimeZone::utc(), 59.91, 10.74);
    // A missing feelsLike counts as 0, which is within the bounds; whether it ought to be missing
    // is left to the case's own check.
    std::vector<double> temperatures{data.current.temperature, data.current.highTemperature,
                                     data.current.lowTemperature, data.current.feelsLike.value_or(0)};
    for (const HourForecast& hour : data.hourly)
        temperatures.push_back(hour.temperature);
    for (const DayForecast& day : data.daily) {
        temperatures.push_back(day.highTemperature);
        temperatures.push_back(day.lowTemperature);
    }
    for (const double temperature : temperatures) {
        EXPECT_GE(temperature, -100);
        EXPECT_LE(temperature, 70);
    }
    GetParam().check(data);
}

const QStringList instant{"data", "instant", "details"};

// 1e308 is still a finite double, so it passes through JSON as an ordinary number and only a limit
// on the value can stop it. An absurd temperature removes the whole entry. An absurd humidity,
// wind or UV index leaves the entry in place with that figure empty; were the entry dropped, the
// next hour's good figure would appear instead.
INSTANTIATE_TEST_SUITE_P(
    Figures, LocationForecastAbsurdFigure,
    testing::Values(AbsurdFigure{"a_temperature_of_1e308", instant + QStringList{"air_temperature"}, 1e308,
                                 [](const WeatherForecastData& data) {
                                     EXPECT_EQ(data.current.temperature, 6)
                                         << "the entry is left out; the next one is now";
                                 }},
                    AbsurdFigure{"a_temperature_of_minus_1e308", instant + QStringList{"air_temperature"}, -1e308,
                                 [](const WeatherForecastData& data) { EXPECT_EQ(data.hourly.size(), 1u); }},
                    AbsurdFigure{"a_temperature_below_absolute_zero", instant + QStringList{"air_temperature"}, -300,
                                 [](const WeatherForecastData& data) { EXPECT_EQ(data.current.temperature, 6); }},
                    AbsurdFigure{"a_humidity_of_150", instant + QStringList{"relative_humidity"}, 150,
                                 [](const WeatherForecastData& data) {
                                     EXPECT_FALSE(data.current.humidity);
                                     EXPECT_FALSE(data.current.feelsLike) << "made from the humidity";
                                     EXPECT_TRUE(data.current.windSpeed);
                                 }},
                    AbsurdFigure{"a_wind_of_1e308", instant + QStringList{"wind_speed"}, 1e308,
                                 [](const WeatherForecastData& data) { EXPECT_FALSE(data.current.windSpeed); }},
                    AbsurdFigure{"a_negative_wind", instant + QStringList{"wind_speed"}, -4,
                                 [](const WeatherForecastData& data) { EXPECT_FALSE(data.current.windSpeed); }},
                    AbsurdFigure{"a_uv_index_of_1e9", instant + QStringList{"ultraviolet_index_clear_sky"}, 1e9,
                                 [](const WeatherForecastData& data) { EXPECT_FALSE(data.current.uvIndex); }},
                    AbsurdFigure{"a_six_hour_high_of_1e308",
                                 {"data", "next_6_hours", "details", "air_temperature_max"},
                                 1e308,
                                 [](const WeatherForecastData& data) {
                                     ASSERT_FALSE(data.daily.empty());
                                     // The absurd maximum took the place of 7, so the high falls
                                     // back to the warmer of the hours at 5 and 6.
                                     EXPECT_EQ(data.daily[0].highTemperature, 6) << "the day's own hours decide";
                                 }}),
    [](const testing::TestParamInfo<AbsurdFigure>& info) { return std::string(info.param.name); });

// The sign alternates to cover both ends of the range. Each entry is dropped for its temperature,
// and a series with nothing left is a failed decode, not an empty forecast.
TEST(LocationForecastMapping, a_series_of_only_absurd_temperatures_does_not_decode) {
    const QDateTime now = utc(2026, 12, 31, 11);
    const auto result = LocationForecastResponse::decode(reply(hourly(
        now, 3, [](int i) { return i % 2 ? 1e308 : -1e308; }, [](int) { return QStringLiteral("rain"); })));
    EXPECT_TRUE(std::holds_alternative<QString>(result)) << "shown as unavailable";
}

// With the vapour pressure e in hPa and the wind v in m/s, the sum is T + 0.33e - 0.70v - 4.00.
// Here that is 20 + 3.85 - 1.40 - 4.00 = 18.45.
TEST(LocationForecastMapping, the_apparent_temperature_is_steadmans_for_shade) {
    // 20 °C, 50 % and 2 m/s: vapour pressure 11.66 hPa.
    EXPECT_NEAR(LocationForecastResponse::apparentTemperature(20, 50, 2), 18.45, 0.01);
    // Below freezing the vapour pressure is only about 3.95 hPa, so -3.1 + 1.30 - 3.01 - 4.00 =
    // -8.81. The full-day test uses the same figures.
    EXPECT_NEAR(LocationForecastResponse::apparentTemperature(-3.1, 81.2, 4.3), -8.81, 0.01);
}

struct SymbolCase {
    const char* code;
    WeatherCondition condition;
    // Empty for a code without a suffix. That must stay distinct from false, because it tells
    // forecastData() to work daylight out for itself.
    std::optional<bool> isDay;
};

class LocationForecastSymbol : public testing::TestWithParam<SymbolCase> {};

TEST_P(LocationForecastSymbol, maps_to_its_condition_and_daylight) {
    const auto symbol = LocationForecastResponse::symbol(QString::fromLatin1(GetParam().code));
    // This has to stop the test, as the lines after it dereference the optional.
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->condition, GetParam().condition);
    EXPECT_EQ(symbol->isDay, GetParam().isDay);
}

using C = WeatherCondition;
// Intensity can change the condition: snow is flurries when light and heavySnow when heavy, though
// light sleet stays sleet. Thunder outranks what falls, and with showers it gives isolated,
// scattered or strong storms by intensity. The spelling with a doubled s maps to the same
// condition as the regular one.
INSTANTIATE_TEST_SUITE_P(
    Codes, LocationForecastSymbol,
    testing::Values(SymbolCase{"clearsky_day", C::clear, true}, SymbolCase{"fair_night", C::mostlyClear, false},
                    SymbolCase{"partlycloudy_polartwilight", C::partlyCloudy, false},
                    SymbolCase{"cloudy", C::cloudy, std::nullopt}, SymbolCase{"fog", C::foggy, std::nullopt},
                    SymbolCase{"lightrain", C::drizzle, std::nullopt},
                    SymbolCase{"heavyrainshowers_day", C::heavyRain, true},
                    SymbolCase{"lightsleetshowers_night", C::sleet, false},
                    SymbolCase{"lightsnow", C::flurries, std::nullopt}, SymbolCase{"heavysnow", C::heavySnow, {}},
                    SymbolCase{"rainandthunder", C::thunderstorms, std::nullopt},
                    SymbolCase{"rainshowersandthunder_day", C::scatteredThunderstorms, true},
                    SymbolCase{"lightssnowshowersandthunder_day", C::isolatedThunderstorms, true},
                    SymbolCase{"lightsnowshowersandthunder_night", C::isolatedThunderstorms, false},
                    SymbolCase{"heavysleetshowersandthunder_polartwilight", C::strongStorms, false}));

// The codes are put together from their parts: 5 without precipitation, plus 3 kinds x 2 showers x
// 2 thunder x 3 intensities = 36, which makes 41. The count keeps a part lost from one of the
// lists from quietly shrinking the test.
TEST(LocationForecastSymbols, every_documented_code_is_known_and_others_are_not) {
    QStringList codes{"clearsky", "fair", "partlycloudy", "cloudy", "fog"};
    for (const char* kind : {"rain", "sleet", "snow"})
        for (const char* showers : {"", "showers"})
            for (const char* thunder : {"", "andthunder"})
                for (const char* intensity : {"light", "", "heavy"})
                    codes << QString::fromLatin1(intensity) + kind + showers + thunder;
    ASSERT_EQ(codes.size(), 41);
    for (const QString& code : codes)
        EXPECT_TRUE(LocationForecastResponse::symbol(code)) << code.toStdString();
    // An unknown suffix or a suffix without a base is refused, not mapped to a near match. The
    // doubled s is accepted before snow but not before rain.
    for (const char* unknown : {"", "sunny", "rain_evening", "_day", "lightsrainshowersandthunder"})
        EXPECT_FALSE(LocationForecastResponse::symbol(QString::fromLatin1(unknown))) << unknown;
}

// The bodies fail at different depths: text that is no JSON, a root that is no object, missing
// properties, a timeseries that is no array, an entry with empty data, an entry without a weather
// code, and a reply cut off inside its series. In each case the variant must hold the reason.
TEST(LocationForecastDecoding, replies_without_a_usable_series_do_not_decode) {
    const QByteArray full = reply(hourly(
        utc(2026, 12, 31, 11), 30, [](int) { return 1.0; }, [](int) { return QStringLiteral("cloudy"); }));
    for (const QByteArray& body :
         {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"type":"Feature"})"),
          QByteArray(R"({"properties":{"timeseries":{}}})"),
          QByteArray(R"({"properties":{"timeseries":[{"time":"2026-12-31T11:00:00Z","data":{}}]}})"),
          reply({{utc(2026, 12, 31, 11), 1, {}, {}}}), // a temperature but no weather anywhere
          full.left(full.size() / 2)})
        EXPECT_TRUE(std::holds_alternative<QString>(LocationForecastResponse::decode(body)))
            << body.left(80).toStdString();
}

TEST(LocationForecastDecoding, the_documented_example_decodes_with_what_each_entry_has) {
    // The macro must expand to a string literal, because it is joined to the file name by literal
    // concatenation.
    QFile file(QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/locationforecast-complete.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const LocationForecastResponse response = decoded(file.readAll());
    ASSERT_EQ(response.series.size(), 3u);
    const auto& first = response.series[0];
    EXPECT_EQ(first.time, utc(2026, 12, 31, 11));
    EXPECT_EQ(first.nextHourSymbol, "partlycloudy_day");
    EXPECT_EQ(first.nextTwelveHoursSymbol, "lightsnow");
    EXPECT_EQ(first.sixHoursMaximum, -1.2);
    EXPECT_EQ(first.uvIndex, 0.1);
    EXPECT_FALSE(response.series[1].uvIndex);
    EXPECT_FALSE(response.series[2].nextHourSymbol) << "the six-hourly tail";
    EXPECT_FALSE(response.series[2].relativeHumidity);
}

// The first two of 500 hours change places and the 16:00 entry is repeated at the end, so the
// input is unordered, holds a duplicate and exceeds the limit. i % 50 keeps temperatures between 0
// and 49; a plain i would climb to 499 and lose entries for being implausible.
TEST(LocationForecastDecoding, entries_are_kept_in_time_order_once_each_and_bounded) {
    std::vector<EntrySpec> entries = hourly(
        utc(2026, 12, 31, 11), 500, [](int i) { return double(i % 50); }, [](int) { return QStringLiteral("fog"); });
    std::swap(entries[0], entries[1]);
    entries.push_back(entries[5]);
    const LocationForecastResponse response = decoded(reply(entries));
    ASSERT_EQ(response.series.size(), LocationForecastResponse::maximumEntries);
    EXPECT_TRUE(std::is_sorted(response.series.begin(), response.series.end(),
                               [](const auto& a, const auto& b) { return a.time < b.time; }));
    // 0 belongs to the 11:00 entry, which the swap had moved to second place.
    EXPECT_DOUBLE_EQ(response.series[0].airTemperature, 0);
}

} // namespace
} // namespace quayline
