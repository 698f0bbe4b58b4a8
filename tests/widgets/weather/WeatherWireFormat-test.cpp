/*
 * Feeds hand-made replies to the weather client's static functions and checks the forecast or the
 * error that comes out; nothing goes over the network. Small builders make a valid reply, each
 * test changes the part it is about, and judge() turns it into bytes and has it read as of one
 * fixed moment. The rest checks the helpers around a forecast: condition codes and symbols, the
 * cache key, the default place name, the request address and the hour labels.
 */
#include "widgets/weather/WeatherClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

// Stands in for the current time, so results do not depend on when the tests run. It lies between
// two full hours on purpose, which makes the 14:00 entry past and the 15:00 entry the next one.
const QDateTime mappingMoment = QDateTime::fromString(QStringLiteral("2025-06-01T14:35:00Z"), Qt::ISODate);

// A complete and plausible current block. isDay is false, so a symbol taken from it shows the
// night form, while day entries are expected in the day form. The default humidity of 64.4 reads
// as 64.
QJsonObject currentObject(double humidity = 64.4, const QString& code = QStringLiteral("partlyCloudy")) {
    return {{"temperature", 21.4},  {"feelsLike", 20.0}, {"conditionCode", code},
            {"humidity", humidity}, {"windSpeed", 12.5}, {"uvIndex", 4},
            {"isDay", false},       {"high", 24.0},      {"low", 13.5}};
}

// Empty lists are valid: a reply without a single day or hour still gives a forecast, so tests
// about the current block pass {} for both.
QJsonObject reply(QJsonArray daily, QJsonArray hourly, QJsonObject current = currentObject()) {
    return {{"current", current}, {"daily", daily}, {"hourly", hourly}};
}

// Has no isDay field, unlike an hour.
QJsonObject day(const QString& date, const QString& code = QStringLiteral("partlyCloudy")) {
    return {{"date", date}, {"conditionCode", code}, {"high", 25.0}, {"low", 12.0}};
}

QJsonObject hour(const QString& date, bool isDay = true, const QString& code = QStringLiteral("sunShowers")) {
    return {{"date", date}, {"temperature", 18.0}, {"conditionCode", code}, {"isDay", isDay}};
}

// Goes through JSON text rather than handing over the object, so parsing is tested too. Bodies
// that are not valid JSON cannot be built this way and go to judgeForecastReply() directly.
WeatherClient::ForecastResult judge(int status, const QJsonObject& body) {
    return WeatherClient::judgeForecastReply(status, QJsonDocument(body).toJson(), mappingMoment);
}

TEST(WeatherWireFormat, keeps_five_days_and_the_next_twenty_four_hours) {
    QJsonArray days, hours;
    // Seven days, from June 1 to June 7, of which the first five must remain.
    for (int i = 0; i < 7; ++i)
        days.append(day(QStringLiteral("2025-06-0%1T00:00:00Z").arg(i + 1)));
    // 48 hours from midnight are more than the limit even after the 15 past ones, 00:00 to 14:00,
    // are dropped. What remains is entries 15 to 38, so the last one is 14:00 on June 2.
    const QDateTime start = QDateTime::fromString(QStringLiteral("2025-06-01T00:00:00Z"), Qt::ISODate);
    for (int i = 0; i < 48; ++i)
        hours.append(hour(start.addSecs(3600 * i).toString(Qt::ISODate), i % 2 == 0));
    const auto result = judge(200, reply(days, hours));
    ASSERT_TRUE(result) << result.error().localizedDescription().toStdString();
    const WeatherForecastData& data = result.value();
    ASSERT_EQ(data.daily.size(), 5u);
    // Midnight of June 1 is before the mapping moment and stays: days are not filtered by time as
    // hours are.
    EXPECT_EQ(data.daily.front().date, start);
    // 14:00 is past at 14:35; the first hour shown is 15:00, then 23 more.
    ASSERT_EQ(data.hourly.size(), 24u);
    EXPECT_EQ(data.hourly.front().date, start.addSecs(15 * 3600));
    EXPECT_EQ(data.hourly.back().date, start.addSecs(38 * 3600));
    EXPECT_TRUE(data.current.locationName.isEmpty());
    EXPECT_EQ(data.current.symbolName, "cloud.moon.fill");      // the current night form
    EXPECT_EQ(data.daily.front().symbolName, "cloud.sun.fill"); // days always use the day form
}

TEST(WeatherWireFormat, reads_dates_with_fractions_and_drops_entries_without_a_time) {
    // The first day has no time and is dropped; the second is midnight at +02:00, which is 22:00
    // UTC the day before. The 16:00 hour has no zone, so its moment is unknown and it goes as
    // well. The two hours left keep the reply's order, 15:00 before 14:35, as nothing sorts them.
    const auto result = judge(200, reply({day("2025-06-01"), day("2025-06-02T00:00:00+02:00")},
                                         {hour("2025-06-01T15:00:00.000Z"), hour("2025-06-01T14:35:00Z", false),
                                          hour("2025-06-01T16:00:00"), hour("2025-06-01T14:34:59.999Z")}));
    ASSERT_TRUE(result);
    ASSERT_EQ(result.value().daily.size(), 1u);
    EXPECT_EQ(result.value().daily[0].date, QDateTime::fromString(QStringLiteral("2025-06-01T22:00:00Z"), Qt::ISODate));
    // An hour stamped exactly at the mapping moment stays; one a millisecond before goes.
    ASSERT_EQ(result.value().hourly.size(), 2u);
    EXPECT_EQ(result.value().hourly[0].symbolName, "sun.rain.fill");
    EXPECT_EQ(result.value().hourly[1].date, mappingMoment);
    EXPECT_EQ(result.value().hourly[1].symbolName, "cloud.moon.rain.fill");
}

struct HumidityCase {
    const char* name;
    double wire;
    // Empty when the figure must be left out; the reply as a whole still succeeds.
    std::optional<std::int64_t> shown;
};

class WeatherHumidity : public testing::TestWithParam<HumidityCase> {};

TEST_P(WeatherHumidity, rounds_halves_away_from_zero_and_leaves_out_what_humidity_cannot_be) {
    const auto result = judge(200, reply({}, {}, currentObject(GetParam().wire)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value().current.humidity, GetParam().shown);
}

// 64.5 becomes 65, where rounding halves to even would give 64. The limits 0 and 100 are allowed,
// while -0.5 and 100.5 are out both before and after rounding. 1e300 does not fit an int64, and
// converting such a double is undefined in C++, so the range has to be checked before the
// conversion.
INSTANTIATE_TEST_SUITE_P(Cases, WeatherHumidity,
                         testing::Values(HumidityCase{"half_up", 64.5, 65}, HumidityCase{"below_half", 64.4, 64},
                                         HumidityCase{"saturated", 100, 100}, HumidityCase{"dry", 0, 0},
                                         HumidityCase{"negative", -0.5, std::nullopt},
                                         HumidityCase{"over_a_hundred", 100.5, std::nullopt},
                                         HumidityCase{"past_int64", 1e300, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// What an absurd number costs depends on where it stands. An optional current figure is left
// empty, a day or an hour is dropped whole, and a current temperature, high or low fails the
// reply. All the values used are finite, so a test for infinity alone would let them through.
TEST(WeatherWireFormat, figures_beyond_what_the_weather_can_be_are_left_out_and_a_current_one_fails_the_reply) {
    QJsonObject current = currentObject();
    current["feelsLike"] = -1e308;
    current["windSpeed"] = 1e308;
    current["uvIndex"] = 1e9;
    QJsonObject hot = day(QStringLiteral("2025-06-02T00:00:00Z"));
    hot["high"] = 1e308;
    QJsonObject cold = hour(QStringLiteral("2025-06-01T16:00:00Z"));
    cold["temperature"] = -1e308;
    const auto result = judge(200, reply({day(QStringLiteral("2025-06-01T00:00:00Z")), hot},
                                         {hour(QStringLiteral("2025-06-01T15:00:00Z")), cold}, current));
    ASSERT_TRUE(result) << result.error().localizedDescription().toStdString();
    const WeatherForecastData& data = result.value();
    EXPECT_EQ(data.current.temperature, 21.4);
    EXPECT_FALSE(data.current.feelsLike);
    EXPECT_FALSE(data.current.windSpeed);
    EXPECT_FALSE(data.current.uvIndex);
    EXPECT_EQ(data.current.humidity, 64) << "the plausible figures stay";
    ASSERT_EQ(data.daily.size(), 1u) << "the day of 1e308 degrees is not shown";
    EXPECT_EQ(data.daily[0].highTemperature, 25);
    ASSERT_EQ(data.hourly.size(), 1u);
    EXPECT_EQ(data.hourly[0].temperature, 18);

    // One figure is spoiled at a time, so each of the three must be enough to fail the reply by
    // itself. The low is pushed downwards, the other two upwards.
    for (const char* key : {"temperature", "high", "low"}) {
        QJsonObject absurd = currentObject();
        absurd[QLatin1String(key)] = key == QLatin1String("low") ? -1e308 : 1e308;
        EXPECT_FALSE(judge(200, reply({}, {}, absurd))) << key << ": no forecast rather than a wrong one";
    }
}

// The body is raw bytes, so a case can hold HTML, cut-off JSON or nothing at all.
struct ReplyCase {
    const char* name;
    int status;
    QByteArray body;
    WeatherError::Case errorCase;
    QString description; // empty: only the case is checked
};

class WeatherReplyJudging : public testing::TestWithParam<ReplyCase> {};

// Checks the kind of error in each case, and the text only where the case gives one, since a JSON
// parser's wording is not fixed here.
TEST_P(WeatherReplyJudging, turns_answers_other_than_a_forecast_into_the_right_error) {
    const ReplyCase& c = GetParam();
    const auto result = WeatherClient::judgeForecastReply(c.status, c.body, mappingMoment);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().errorCase(), c.errorCase);
    if (!c.description.isEmpty()) {
        EXPECT_EQ(result.error().localizedDescription(), c.description);
    }
}

// Changes a copy of the valid current block. insert() replaces the value of a key that is already
// there, so exactly one field differs.
QJsonObject withCurrent(const char* key, const QJsonValue& value) {
    QJsonObject current = currentObject();
    current.insert(QLatin1String(key), value);
    return current;
}

// This body is accepted with status 200, so its refusal with 201 can only come from the status.
const QByteArray goodBody = QJsonDocument(reply({}, {})).toJson();
const QByteArray missingHourly =
    QJsonDocument(QJsonObject{{"current", currentObject()}, {"daily", QJsonArray()}}).toJson();

// The status decides how the body is read. With 200 it must decode as a forecast, and a missing
// key, broken JSON or wrong type is a platformError. With the other statuses here, an "error"
// string in the body becomes a serverError with that text; without one, as for HTML, an empty body
// or the number 42, the result is invalidResponse. An isDay of 1 is refused because a JSON number
// is not read as a boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherReplyJudging,
    testing::Values(
        ReplyCase{"created_is_no_forecast", 201, goodBody, WeatherError::Case::invalidResponse,
                  "Invalid server response"},
        ReplyCase{"no_content", 204, {}, WeatherError::Case::invalidResponse, {}},
        ReplyCase{"redirect_is_an_error", 302, {}, WeatherError::Case::invalidResponse, {}},
        ReplyCase{"server_message_shown_verbatim", 500, R"({"error":"Quota exceeded for key"})",
                  WeatherError::Case::serverError, "Quota exceeded for key"},
        ReplyCase{
            "html_error_page", 502, "<html><body>Bad Gateway</body></html>", WeatherError::Case::invalidResponse, {}},
        ReplyCase{"error_not_a_string", 400, R"({"error":42})", WeatherError::Case::invalidResponse, {}},
        ReplyCase{"missing_hourly_is_the_decoders", 200, missingHourly, WeatherError::Case::platformError,
                  R"(The key "hourly" is missing)"},
        ReplyCase{"malformed_json", 200, "{\"current\":", WeatherError::Case::platformError, {}},
        ReplyCase{"wrong_type",
                  200,
                  QJsonDocument(reply({}, {}, withCurrent("isDay", 1))).toJson(),
                  WeatherError::Case::platformError,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A code the client does not know must not cost the user the forecast. The fallback happens before
// the symbol is chosen, so the night hour gets the moon and the day gets the sun.
TEST(WeatherWireFormat, an_unknown_condition_code_reads_as_clear) {
    const auto result = judge(200, reply({day("2025-06-02T00:00:00Z", "volcanicAsh")},
                                         {hour("2025-06-01T15:00:00Z", false, "volcanicAsh")},
                                         currentObject(50, QStringLiteral("volcanicAsh"))));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value().current.condition, WeatherCondition::clear);
    EXPECT_EQ(result.value().current.conditionDescription, weatherConditionDescription(WeatherCondition::clear));
    EXPECT_EQ(result.value().hourly[0].symbolName, "moon.stars.fill");
    EXPECT_EQ(result.value().daily[0].symbolName, "sun.max.fill");
}

struct SymbolCase {
    WeatherCondition condition;
    bool isDay;
    const char* symbol;
};

class WeatherConditionSymbols : public testing::TestWithParam<SymbolCase> {};

TEST_P(WeatherConditionSymbols, draws_the_day_or_night_form) {
    EXPECT_EQ(WeatherClient::conditionSymbol(GetParam().condition, GetParam().isDay), GetParam().symbol);
}

// sunShowers has different day and night forms. A night form need not show a moon: sunFlurries and
// thunderstorms have a plain cloud symbol at night.
INSTANTIATE_TEST_SUITE_P(Cases, WeatherConditionSymbols,
                         testing::Values(SymbolCase{WeatherCondition::sunShowers, false, "cloud.moon.rain.fill"},
                                         SymbolCase{WeatherCondition::sunShowers, true, "sun.rain.fill"},
                                         SymbolCase{WeatherCondition::sunFlurries, false, "cloud.snow.fill"},
                                         SymbolCase{WeatherCondition::blowingDust, false, "moon.dust.fill"},
                                         SymbolCase{WeatherCondition::thunderstorms, false, "cloud.bolt.rain.fill"},
                                         SymbolCase{WeatherCondition::wintryMix, true, "cloud.sleet.fill"}));

// Walks the enum by number, so it relies on wintryMix being the last value and on there being no
// gaps; a condition added after it would not be checked. Reading back also proves that no two
// conditions share a code. One whose code is not recognised would come back as clear and fail
// here.
TEST(WeatherConditionCodes, every_code_reads_back_as_its_own_condition) {
    for (int i = 0; i <= static_cast<int>(WeatherCondition::wintryMix); ++i) {
        const auto condition = static_cast<WeatherCondition>(i);
        EXPECT_EQ(weatherConditionFromCode(weatherConditionCode(condition)), condition) << i;
        EXPECT_FALSE(weatherConditionDescription(condition).isEmpty()) << i;
    }
}

TEST(WeatherForecastKey, rounds_to_two_decimals_and_always_writes_a_fraction) {
    EXPECT_EQ(WeatherClient::forecastCacheKey(40.7128, -74.006), "40.71,-74.01");
    EXPECT_EQ(WeatherClient::forecastCacheKey(40.7149, -74.0055), "40.71,-74.01");
    EXPECT_EQ(WeatherClient::forecastCacheKey(40.0, 0.005), "40.0,0.01");
    EXPECT_EQ(WeatherClient::forecastCacheKey(-0.005, 12.345), "-0.01,12.35");
}

// Underscores become spaces, and a trailing slash does not leave an empty name: Europe/Berlin/
// still gives Berlin. An empty zone has no piece to take, so a fixed city is used.
TEST(WeatherDefaultLocationName, takes_the_last_piece_of_the_time_zone) {
    EXPECT_EQ(WeatherClient::defaultLocationName("America/Argentina/Buenos_Aires"), "Buenos Aires");
    EXPECT_EQ(WeatherClient::defaultLocationName("UTC"), "UTC");
    EXPECT_EQ(WeatherClient::defaultLocationName("Europe/Berlin/"), "Berlin");
    EXPECT_EQ(WeatherClient::defaultLocationName(""), "New York");
}

// A port may follow the host. A path, user name, query or space would change what the finished
// address means, so these give an empty URL, as does an empty host.
TEST(WeatherForecastUrl, needs_a_plain_host) {
    EXPECT_EQ(WeatherClient::forecastURL(QStringLiteral("weather.example.org")).toString(),
              "https://weather.example.org/v3/weather");
    EXPECT_EQ(WeatherClient::forecastURL(QStringLiteral("127.0.0.1:8443")).toString(),
              "https://127.0.0.1:8443/v3/weather");
    for (const char* bad : {"", "host/path", "user@host", "host?x=1", "ho st"})
        EXPECT_TRUE(WeatherClient::forecastURL(QString::fromLatin1(bad)).isEmpty()) << bad;
}

} // namespace
} // namespace quayline

#include "widgets/weather/WeatherFormat.h"

namespace quayline {
namespace {

struct HourLabelCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* timeZone;
    QString expected;
};

class WeatherHourLabel : public testing::TestWithParam<HourLabelCase> {};

TEST_P(WeatherHourLabel, writes_the_hour_in_the_views_time_zone_as_the_locale_does) {
    // Keeps the current default locale. Setting a default affects the whole process, so it is put
    // back at the end for the tests that follow. The check in between is an EXPECT, which carries
    // on after a failure, so the restoring line is still reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(GetParam().language, GetParam().territory));
    const WeatherFormat format{WidgetTemperatureUnit::system, QTimeZone(GetParam().timeZone), mappingMoment};
    EXPECT_EQ(format.hourLabel(QDateTime::fromString(QStringLiteral("2025-06-01T15:00:00Z"), Qt::ISODate)),
              GetParam().expected);
    QLocale::setDefault(previous);
}

// 15:00 UTC on June 1 is 17:00 in Berlin, two hours ahead in summer, and 11:00 in New York, four
// hours behind. Berlin appears with two locales to show that the zone sets the hour while the
// locale sets the form, 5 PM or 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherHourLabel,
    testing::Values(HourLabelCase{"us_in_berlin", QLocale::English, QLocale::UnitedStates, "Europe/Berlin", "5 PM"},
                    HourLabelCase{"german_in_berlin", QLocale::German, QLocale::Germany, "Europe/Berlin", "17"},
                    HourLabelCase{"us_in_new_york", QLocale::English, QLocale::UnitedStates, "America/New_York",
                                  "11 AM"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
