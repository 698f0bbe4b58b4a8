/*
 * Runs the weather client against an HTTPS server on the loopback interface and checks what it
 * sends, how it sorts failures into error cases, what it caches and how it settles on a place. One
 * server serves a whole suite, while each test gets a new client over a simulated desktop, so
 * cache ages follow the test's clock and requests take real time. Answers come through callbacks,
 * which the helpers turn into return values by waiting for them. The last tests go through the
 * widget source, which joins place lookup, fetch and cache.
 */
#include "widgets/weather/WeatherClient.h"

#include "widgets/weather/AppWidgetWeatherSource.h"

#include "core/HttpsFetcher.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLocation.h"
#include "support/LoopbackHttpsServer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QString path = QStringLiteral("/v3/weather");

// Builds the JSON of a healthy answer. The defaults give 7 days and 48 hours, more than the 5 days
// and at most 24 hours the client keeps, so a test can see the trimming. Humidity is 80.5 so that
// rounding to a whole percent shows.
QByteArray forecastBody(int days = 7, int hours = 48, double temperature = 21.5) {
    QJsonArray daily, hourly;
    // Times come from the real clock. Day 0 is dated an hour ago, and hour i lies i + 2 hours
    // after that start, so hour 0 is one hour ahead of now and hour 47 is 48 hours ahead.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (int i = 0; i < days; ++i)
        daily.append(QJsonObject{
            {"date", start.addDays(i).toString(Qt::ISODate)}, {"conditionCode", "rain"}, {"high", 20}, {"low", 10}});
    for (int i = 0; i < hours; ++i)
        hourly.append(QJsonObject{{"date", start.addSecs(3600 * (i + 2)).toString(Qt::ISODate)},
                                  {"temperature", 15},
                                  {"conditionCode", "clear"},
                                  {"isDay", true}});
    const QJsonObject current{{"temperature", temperature},
                              {"feelsLike", 20},
                              {"conditionCode", "rain"},
                              {"humidity", 80.5},
                              {"windSpeed", 9},
                              {"uvIndex", 1},
                              {"isDay", true},
                              {"high", 22},
                              {"low", 11}};
    return QJsonDocument(QJsonObject{{"current", current}, {"daily", daily}, {"hourly", hourly}}).toJson();
}

// The temperature serves as a tag: forecasts built with different values can be told apart when
// they are compared whole.
WeatherForecastData forecastWithTemperature(double temperature) {
    WeatherForecastData data;
    data.current.temperature = temperature;
    return data;
}

// A client of a weather service of the test's own, trusted for the test only, on a simulated machine whose clock
// the test moves (the network itself runs in real time).
class WeatherClientTest : public testing::Test {
protected:
    // Google Test calls this pair once for each suite built on the fixture, and suites run one
    // after another, so the parameterised suite below gets a server of its own through the same
    // static pointer.
    static void SetUpTestSuite() { s_server = std::make_unique<test::LoopbackHttpsServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs; the client is then
        // null, which reset() accepts.
        ASSERT_TRUE(server().isRunning()) << server().errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(server().caCertificate());
        // The server and its counts outlive a single test, so the count so far is the zero point
        // for requestsSent(): 5 before and 6 now read as 1.
        m_requestsBefore = server().requestCount(path);
        makeClient(QStringLiteral("127.0.0.1:%1").arg(server().baseUrl().port()));
    }
    void TearDown() override {
        // The client is destroyed before the trust its connections rely on is withdrawn.
        client.reset();
        HttpsFetcher::clearTrustedCertificatesForTesting();
    }

    // Replaces the client that SetUp made. The earlier one is destroyed by the assignment, so a
    // reference to *client must be taken after this call, not before.
    void makeClient(const QString& host, std::chrono::milliseconds timeout = 15s,
                    const QString& placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml"),
                    const QByteArray& timeZoneId = "Europe/Berlin") {
        WeatherClient::Configuration configuration;
        configuration.host = host;
        configuration.requestTimeout = timeout;
        configuration.placesFile = placesFile;
        configuration.timeZoneId = timeZoneId;
        client = std::make_unique<WeatherClient>(desktop.platform(), configuration);
    }

    static test::LoopbackHttpsServer& server() { return *s_server; }
    int requestsSent() const { return server().requestCount(path) - m_requestsBefore; }

    // Turns the callback into a return value. The 30 s wait is twice the default request time-out
    // of 15 s, so a request that times out still reports its own error. EXPECT is used because the
    // ASSERT forms need a function that returns void; the fallback error only gives something to
    // return once the wait has been marked as failed.
    WeatherClient::ForecastResult fetch(double latitude, double longitude) {
        std::optional<WeatherClient::ForecastResult> result;
        client->fetchForecast(latitude, longitude, [&](const WeatherClient::ForecastResult& r) { result = r; });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
        return result.value_or(WeatherError::of(WeatherError::Case::invalidResponse));
    }
    // Waits in the same way as fetch(). It blocks until the answer is there, so a test that must
    // deliver a location fix in the meantime calls resolveLocation directly.
    WeatherClient::PlaceResult resolve(bool useCurrentLocation, const QString& name, double latitude,
                                       double longitude) {
        std::optional<WeatherClient::PlaceResult> result;
        client->resolveLocation(useCurrentLocation, name, latitude, longitude,
                                [&](const WeatherClient::PlaceResult& r) { result = r; });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
        return result.value_or(WeatherError::of(WeatherError::Case::invalidResponse));
    }

    static std::unique_ptr<test::LoopbackHttpsServer> s_server;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<WeatherClient> client;
    int m_requestsBefore = 0;
};

std::unique_ptr<test::LoopbackHttpsServer> WeatherClientTest::s_server;

// The two points lie about 0.002 degrees apart in latitude and 0.0005 in longitude and still count
// as one place. The second call follows at once, before the first has been answered, so it joins
// the request under way.
TEST_F(WeatherClientTest, callers_for_one_place_share_a_single_request_with_the_first_callers_coordinates) {
    server().serve(path, forecastBody());
    std::optional<WeatherClient::ForecastResult> first, second;
    client->fetchForecast(40.7128, -74.006, [&](const auto& r) { first = r; });
    client->fetchForecast(40.7149, -74.0055, [&](const auto& r) { second = r; });
    ASSERT_TRUE(test::waitUntil([&] { return first && second; }, 30s));
    // The wait only showed that both callbacks ran. The optional is also set when it holds an
    // error, so the result inside has to be tested as well.
    ASSERT_TRUE(*first) << first->error().localizedDescription().toStdString();
    ASSERT_TRUE(*second);
    EXPECT_EQ(first->value(), second->value());
    EXPECT_EQ(first->value().daily.size(), 5u);
    EXPECT_LE(first->value().hourly.size(), 24u);

    ASSERT_EQ(requestsSent(), 1);
    const auto request = server().requests(path).last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "application/json");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // The coordinates travel exactly as the first caller gave them, neither the second caller's
    // 40.7149 nor a rounded value shared by both.
    EXPECT_EQ(body.value("latitude").toDouble(), 40.7128);
    EXPECT_EQ(body.value("longitude").toDouble(), -74.006);
    EXPECT_EQ(body.value("timezone").toString(), "Europe/Berlin");
    // The fetch stores nothing by itself.
    EXPECT_FALSE(client->cachedForecast(40.7128, -74.006));

    // Once the shared request is over, the next caller starts a new one.
    EXPECT_TRUE(fetch(40.7128, -74.006));
    EXPECT_EQ(requestsSent(), 2);
}

// One answer of the service and the error it must turn into. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct ServiceAnswer {
    const char* name;
    int status;
    QByteArray body;
    WeatherError::Case errorCase;
    QString description; // empty: only the case counts
};

class WeatherClientServiceAnswers : public WeatherClientTest, public testing::WithParamInterface<ServiceAnswer> {};

TEST_P(WeatherClientServiceAnswers, give_every_waiter_the_same_error) {
    const ServiceAnswer& answer = GetParam();
    // A redirect needs a target rather than a body, so the 302 row leaves its body unused.
    if (answer.status == 302)
        server().redirect(path, server().baseUrl().resolved(QUrl(QStringLiteral("/elsewhere"))));
    else
        server().serve(path, answer.body, answer.status);
    std::optional<WeatherClient::ForecastResult> first, joined;
    client->fetchForecast(52.52, 13.405, [&](const auto& r) { first = r; });
    client->fetchForecast(52.5199, 13.4051, [&](const auto& r) { joined = r; });
    ASSERT_TRUE(test::waitUntil([&] { return first && joined; }, 30s));
    ASSERT_FALSE(*first);
    // The row is compared with the first caller's error only; this equality extends those checks
    // to the caller that joined.
    EXPECT_EQ(first->error(), joined->error());
    EXPECT_EQ(first->error().errorCase(), answer.errorCase) << first->error().localizedDescription().toStdString();
    if (!answer.description.isEmpty()) {
        EXPECT_EQ(first->error().localizedDescription(), answer.description);
    }
    EXPECT_EQ(requestsSent(), 1);
    // Unlike requestsSent(), this is the whole count since the suite's server started, and it must
    // stay 0 through all rows.
    EXPECT_EQ(server().requestCount(QStringLiteral("/elsewhere")), 0);
}

// The rows mark the borders between the cases. The 500 carries a JSON error text and becomes
// serverError with that text; the 502 page has none and ends as invalidResponse, and so does the
// 201, although its body is a good forecast. With status 200 the trouble lies in the body, JSON
// cut short or a missing hourly list, and the case is platformError.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherClientServiceAnswers,
    testing::Values(
        ServiceAnswer{"created", 201, forecastBody(), WeatherError::Case::invalidResponse, "Invalid server response"},
        ServiceAnswer{"redirect_not_followed", 302, {}, WeatherError::Case::invalidResponse, {}},
        ServiceAnswer{"server_message", 500, R"({"error":"Upstream provider unavailable"})",
                      WeatherError::Case::serverError, "Upstream provider unavailable"},
        ServiceAnswer{
            "html_gateway_page", 502, "<html><h1>502 Bad Gateway</h1></html>", WeatherError::Case::invalidResponse, {}},
        ServiceAnswer{"bad_json", 200, "{\"current\": {", WeatherError::Case::platformError, {}},
        ServiceAnswer{"missing_hourly", 200, R"({"current":{},"daily":[]})", WeatherError::Case::platformError, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherClientTest, an_endless_answer_stops_at_the_cap) {
    server().serveZeros(path, -1, false);
    const auto result = fetch(52.52, 13.405);
    ASSERT_FALSE(result);
    // The case tells the cap from the time-out: a request that runs into its time limit ends as
    // platformError, as the next test shows.
    EXPECT_EQ(result.error().errorCase(), WeatherError::Case::invalidResponse);
}

TEST_F(WeatherClientTest, a_stalled_service_ends_at_the_time_out) {
    // Same host as in SetUp, but with a limit of 1 s, so the test need not sit through the default
    // 15 s.
    makeClient(QStringLiteral("127.0.0.1:%1").arg(server().baseUrl().port()), 1s);
    server().stall(path);
    QElapsedTimer elapsed;
    elapsed.start();
    const auto result = fetch(52.52, 13.405);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().errorCase(), WeatherError::Case::platformError);
    // Real time, since the network does not follow the simulated clock. The bound is 900 ms rather
    // than 1000 to leave room for timer slack, and it rules out an error that came early for
    // another reason.
    EXPECT_GE(elapsed.elapsed(), 900);
}

TEST_F(WeatherClientTest, without_a_service_host_nothing_is_sent) {
    // The second name holds spaces and a slash, so it cannot stand as a host. It has to be turned
    // down before a connection is tried, with a case of its own and not that of a failed request.
    for (const char* host : {"", "not a host/at all"}) {
        makeClient(QString::fromLatin1(host));
        const auto result = fetch(52.52, 13.405);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().errorCase(), WeatherError::Case::serviceNotConfigured) << host;
    }
    EXPECT_EQ(requestsSent(), 0);
}

TEST_F(WeatherClientTest, the_cache_keeps_sixteen_dropping_stale_entries_before_the_oldest_fresh_one) {
    // 16 fresh entries a second apart: a 17th evicts exactly the oldest.
    for (int i = 0; i < 16; ++i) {
        // Entry i is stored at second i, so no two ages are equal and the oldest is never in
        // doubt. Latitudes a whole degree apart keep the places distinct.
        client->storeForecast(forecastWithTemperature(i), std::nullopt, 10 + i, 20);
        desktop.advance(1s);
    }
    client->storeForecast(forecastWithTemperature(99), std::nullopt, 50, 20);
    // cachedForecast also returns stale entries, so an empty answer means that the entry was
    // removed, not merely that it is too old.
    EXPECT_FALSE(client->cachedForecast(10, 20));
    for (int i = 1; i < 16; ++i)
        EXPECT_TRUE(client->cachedForecast(10 + i, 20)) << i;

    // Three go stale, the rest stay fresh: the three go, no fresh one, and 14 remain.
    desktop.advance(587s); // entries 1 to 3 are now 600 s old or older, entry 4 is not
    // The clock stands at 16 + 587 = 603 s. Entry 3, stored at 3 s, is exactly 600 s old and
    // already counts as stale; entry 4 is 599 s old and does not. Of 16 entries three leave and
    // one arrives: 16 - 3 + 1 = 14.
    client->storeForecast(forecastWithTemperature(100), std::nullopt, 60, 20);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(client->cachedForecast(10 + i, 20)) << i;
    int kept = 0;
    for (int i = 4; i < 16; ++i)
        kept += client->cachedForecast(10 + i, 20) ? 1 : 0;
    // The 14 are the twelve numbered entries 4 to 15 and the two stored at latitudes 50 and 60.
    EXPECT_EQ(kept + int(client->cachedForecast(50, 20).has_value()) + int(client->cachedForecast(60, 20).has_value()),
              14);
}

TEST_F(WeatherClientTest, stale_forecasts_stay_readable_but_not_fresh) {
    client->storeForecast(forecastWithTemperature(3), std::nullopt, 52.52, 13.405);
    client->storeForecast(forecastWithTemperature(4), QStringLiteral("Paris"), 48.8566, 2.3522);
    // This entry was stored without a name, so the name passed in comes back. The other entry has
    // its own name, which wins over the one passed in.
    const auto fallback = client->freshCachedForecast(WeatherClient::forecastCacheKey(52.52, 13.405), "Berlin");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->second, "Berlin");
    EXPECT_EQ(client->freshCachedForecast(WeatherClient::forecastCacheKey(48.8566, 2.3522), "Elsewhere")->second,
              "Paris");
    // Two hours is far past the 600 s limit, and nothing is stored afterwards that could push an
    // entry out. The plain reads still answer; the fresh ones refuse the same entry.
    desktop.advance(2h);
    EXPECT_EQ(client->cachedForecast(52.52, 13.405), forecastWithTemperature(3));
    EXPECT_FALSE(client->hasFreshCache(52.52, 13.405));
    EXPECT_FALSE(client->freshCachedForecast(WeatherClient::forecastCacheKey(52.52, 13.405), "Berlin"));
    EXPECT_EQ(client->cachedLocationName(48.8566, 2.3522), "Paris");
}

TEST_F(WeatherClientTest, resolves_the_time_zone_city_or_the_stored_place) {
    // A latitude of 0 is enough for the pair to count as unset, even beside a longitude of 13.4.
    // The city's longitude is 13.4 too, so it is the latitude of 52.516667 that shows where the
    // answer came from.
    const auto guessed = resolve(false, {}, 0, 13.4);
    ASSERT_TRUE(guessed) << guessed.error().localizedDescription().toStdString();
    EXPECT_EQ(guessed.value(), (WeatherClient::Place{52.516667, 13.4, QStringLiteral("Berlin, Berlin, Germany")}));

    // Stored coordinates come back as given, and without a chosen name the place stays unnamed.
    const auto stored = resolve(false, {}, 47.37, 8.55);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.value(), (WeatherClient::Place{47.37, 8.55, std::nullopt}));
}

TEST_F(WeatherClientTest, the_current_location_ignores_stored_coordinates_and_is_asked_for_once_in_ten_minutes) {
    auto& location = desktop.location();
    location.setAuthorizationStatus(platform::Location::Authorization::authorizedWhenInUse);
    std::optional<WeatherClient::PlaceResult> result;
    client->resolveLocation(true, QStringLiteral("Zürich"), 47.37, 8.55, [&](const auto& r) { result = r; });
    // The fix is delivered only once the client has begun to listen for updates.
    ASSERT_TRUE(test::waitUntil([&] { return location.isUpdating(); }, 10s));
    location.deliver({{52.40, 13.06, desktop.platform().clock().wallNow()}});
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
    ASSERT_TRUE(*result);
    // The coordinates are those of the fix, not those of the named city, and the name is the short
    // form, without region and country. Nothing of the stored Zürich is left.
    EXPECT_EQ(result->value(), (WeatherClient::Place{52.40, 13.06, QStringLiteral("Berlin")}));

    // With the platform's last fix removed, the second answer can only come from what the client
    // remembers. 599 s is one second short of the ten minutes, and the count of starts staying at
    // 1 shows that no new search began.
    location.setLastFix(std::nullopt);
    desktop.advance(599s);
    EXPECT_EQ(resolve(true, {}, 0, 0).value(), result->value());
    EXPECT_EQ(location.starts(), 1);

    // Stored coordinates answer at once from the cache, whatever the current-location switch says.
    client->storeForecast(forecastWithTemperature(7), std::nullopt, 47.37, 8.55);
    // The entry was stored without a name, so the one passed in is returned with it.
    const auto immediate = client->immediateForecast(true, QStringLiteral("Zürich"), 47.37, 8.55);
    ASSERT_TRUE(immediate);
    EXPECT_EQ(immediate->first, forecastWithTemperature(7));
    EXPECT_EQ(immediate->second, "Zürich");
}

TEST_F(WeatherClientTest, without_location_service_or_consent_the_current_location_is_the_time_zone_city) {
    makeClient({}, 15s, WeatherClient::defaultPlacesFile(), "Europe/Berlin");
    auto& location = desktop.location();
    // No location service at all, then one the user refused.
    for (const bool servicesOn : {false, true}) {
        // Authorization is denied in both rounds, so the first has two obstacles and the second
        // only the refusal.
        location.setServicesEnabled(servicesOn);
        location.setAuthorizationStatus(platform::Location::Authorization::denied);
        const auto place = resolve(true, {}, 0, 0);
        ASSERT_TRUE(place) << place.error().localizedDescription().toStdString();
        EXPECT_EQ(place.value().name, "Berlin, Berlin, Germany");
        EXPECT_EQ(location.starts(), 0) << "nothing was asked of the location service";
    }
}

TEST_F(WeatherClientTest, the_installed_places_name_the_time_zone_city) {
    makeClient({}, 15s, WeatherClient::defaultPlacesFile(), "Europe/Berlin");
    const auto berlin = resolve(false, {}, 0, 0);
    ASSERT_TRUE(berlin) << berlin.error().localizedDescription().toStdString();
    EXPECT_EQ(berlin.value().name, "Berlin, Berlin, Germany");
    // A tolerance is used because the installed list need not give the city the same coordinates
    // as the test's own list.
    EXPECT_NEAR(berlin.value().latitude, 52.5, 0.1);
}

TEST_F(WeatherClientTest, a_zone_that_names_no_city_takes_the_chosen_name_or_no_place_and_no_city_is_sought) {
    for (const QByteArray zone : {QByteArray("UTC"), QByteArray("Etc/UTC"), QByteArray("Etc/GMT+5")}) {
        // The zone belongs to the configuration, so each round needs a new client.
        makeClient({}, 15s, WeatherClient::defaultPlacesFile(), zone);
        EXPECT_FALSE(WeatherClient::zoneNamesCity(zone));
        const auto none = resolve(false, {}, 0, 0);
        ASSERT_FALSE(none) << zone.constData();
        EXPECT_EQ(none.error().errorCase(), WeatherError::Case::noPlace) << zone.constData() << ": not City not found";
        // A chosen name is looked up even without coordinates, and the full name found replaces
        // the short one.
        const auto chosen = resolve(false, QStringLiteral("Berlin"), 0, 0);
        ASSERT_TRUE(chosen) << zone.constData() << ": " << chosen.error().localizedDescription().toStdString();
        EXPECT_EQ(chosen.value().name, "Berlin, Berlin, Germany");
    }
    // A zone of three parts, with an underscore in the last, still names a city.
    EXPECT_TRUE(WeatherClient::zoneNamesCity("America/Argentina/Buenos_Aires"));
}

TEST(AppWidgetWeather, what_the_service_did_not_give_stays_absent_and_the_record_equals_itself) {
    WeatherForecastData data;
    data.current.temperature = 4;
    const WidgetWeather missing = AppWidgetWeatherSource::makeWidgetWeather(data, std::nullopt, 59.9, 10.7);
    EXPECT_FALSE(missing.humidity) << "not a made-up 0 %";
    EXPECT_FALSE(missing.uvIndex);
    EXPECT_FALSE(missing.feelsLikeCelsius);
    EXPECT_FALSE(missing.windSpeedKmh);
    // Two records made from the same input must be equal. A NaN left in a field to mean "absent"
    // would break this, since NaN does not equal itself.
    EXPECT_EQ(missing, AppWidgetWeatherSource::makeWidgetWeather(data, std::nullopt, 59.9, 10.7));

    data.current.humidity = 0;
    data.current.uvIndex = 0;
    const WidgetWeather given = AppWidgetWeatherSource::makeWidgetWeather(data, std::nullopt, 59.9, 10.7);
    EXPECT_EQ(given.humidity, 0);
    EXPECT_EQ(given.uvIndex, 0.0);
    EXPECT_NE(given, missing) << "a real 0 is not the same as none";
}

TEST_F(WeatherClientTest, widgets_get_the_forecast_named_after_its_place) {
    server().serve(path, forecastBody(7, 48, 17.5));
    // The source is built on the fixture's client, so requestsSent() counts its fetches too.
    AppWidgetWeatherSource source(*client);
    const WeatherLocationSettings zurich{false, 47.37, 8.55, QStringLiteral("Zürich, Switzerland"),
                                         WidgetTemperatureUnit::system};
    EXPECT_FALSE(source.cachedWeather(zurich));
    std::optional<WidgetWeatherSource::WeatherResult> fetched;
    source.weather(zurich, [&](const WidgetWeatherSource::WeatherResult& result) { fetched = result; });
    ASSERT_TRUE(test::waitUntil([&] { return fetched.has_value(); }, 30s));
    ASSERT_TRUE(*fetched) << fetched->error().toStdString();
    EXPECT_EQ(fetched->value().locationName, "Zürich, Switzerland");
    EXPECT_EQ(fetched->value().temperatureCelsius, 17.5);
    // The service sent 80.5, which is rounded up to a whole percent.
    EXPECT_EQ(fetched->value().humidity, 81);
    EXPECT_EQ(fetched->value().daily.size(), 5u);
    // Stored on the way: the next widget draws it at once, and the next refresh sends nothing.
    EXPECT_EQ(source.cachedWeather(zurich), fetched->value());
    // Without the reset the next wait would end at once on the earlier result.
    fetched.reset();
    source.weather(zurich, [&](const WidgetWeatherSource::WeatherResult& result) { fetched = result; });
    ASSERT_TRUE(test::waitUntil([&] { return fetched.has_value(); }, 30s));
    // The simulated clock has not moved since the first fetch, so the stored forecast is still
    // fresh.
    EXPECT_EQ(requestsSent(), 1);

    // The time zone's city resolves through the places, then also answers from the cache.
    const WeatherLocationSettings guessed{false, 0, 0, {}, WidgetTemperatureUnit::system};
    EXPECT_FALSE(source.cachedWeather(guessed));
    fetched.reset();
    source.weather(guessed, [&](const WidgetWeatherSource::WeatherResult& result) { fetched = result; });
    ASSERT_TRUE(test::waitUntil([&] { return fetched.has_value(); }, 30s));
    ASSERT_TRUE(*fetched);
    EXPECT_EQ(fetched->value().locationName, "Berlin, Berlin, Germany");
    const auto cached = source.cachedWeather(guessed);
    ASSERT_TRUE(cached);
    // The record carries the city's own coordinates, not the 0, 0 of the settings.
    EXPECT_EQ(cached->latitude, 52.516667);
}

} // namespace
} // namespace quayline
