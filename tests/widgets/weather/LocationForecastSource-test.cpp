// The weather client over the public point-forecast service's terms, against a server of the test's own on
// loopback and a simulated clock: what a request sends, Expires and If-Modified-Since for an idle dock, the long
// back-off after 403 and 429, 203 logged once, truncated and oversized bodies, and days in the place's own zone.

#include "widgets/weather/LocationForecastSource.h"

#include "LocationForecastReplies.h"

#include "core/HttpsFetcher.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/LoopbackHttpsServer.h"
#include "support/WaitUntil.h"
#include "widgets/weather/WeatherClient.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QString path = QStringLiteral("/weatherapi/locationforecast/2.0/complete");

// HTTP dates use English names and GMT whatever the machine's locale, hence the C locale, the
// conversion to UTC and the quoted literal.
QString httpDate(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
}

// The coming day at the place, hour by hour, from the simulated present.
QByteArray dayFrom(const QDateTime& now, double temperature = 4) {
    // Integer division rounds down to the full hour, 11:10 to 11:00, so the first entry is the one
    // that holds the present.
    const QDateTime hour = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 3600 * 3600, Qt::UTC);
    return test::reply(test::hourly(
        hour, 30, [temperature](int i) { return temperature + 0.1 * i; },
        [](int) { return QStringLiteral("partlycloudy_day"); }));
}

// One loopback server serves the whole suite, while each test has its own simulated desktop and
// client. The server's request count runs on from test to test, so m_before marks where a test
// begins and requestsSent() and sent() start from there. Replies arrive in real time, but expiry
// and back-off follow the simulated clock, which desktop.advance() moves.
class LocationForecastSourceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<test::LoopbackHttpsServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        // Taken over before makeClient(), so the client runs on simulated time from its start.
        desktop.scheduler().takeControl();
        ASSERT_TRUE(server().isRunning()) << server().errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(server().caCertificate());
        m_before = server().requestCount(path);
        makeClient(QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml"));
    }
    void TearDown() override {
        // The client goes before the certificate it relied on is withdrawn.
        client.reset();
        HttpsFetcher::clearTrustedCertificatesForTesting();
    }
    void makeClient(const QString& placesFile) {
        WeatherClient::Configuration configuration;
        configuration.host = QString();
        configuration.forecastService = server().baseUrl().resolved(QUrl(path));
        configuration.placesFile = placesFile;
        configuration.timeZoneId = "Europe/Oslo";
        client = std::make_unique<WeatherClient>(desktop.platform(), configuration);
    }

    static test::LoopbackHttpsServer& server() { return *s_server; }
    int requestsSent() const { return server().requestCount(path) - m_before; }
    QList<test::LoopbackHttpsServer::LoggedRequest> sent() const { return server().requests(path).mid(m_before); }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }

    // Waits for the callback and returns what it brought. After 30 seconds without one it records
    // a failure and returns invalidResponse, so the calling test still runs on.
    WeatherClient::ForecastResult fetch(double latitude = 59.9133, double longitude = 10.7389) {
        std::optional<WeatherClient::ForecastResult> result;
        client->fetchForecast(latitude, longitude, [&](const WeatherClient::ForecastResult& r) { result = r; });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
        return result.value_or(WeatherError::of(WeatherError::Case::invalidResponse));
    }
    // What every weather view does when it refreshes: the client's ten-minute cache first, then the service.
    std::optional<WeatherForecastData> refresh() {
        // The outer optional says that the callback has run, the inner one whether it brought a
        // forecast. The conditional below has the inner type, so a failed refresh stores an empty
        // inner value and still ends the wait.
        std::optional<std::optional<WeatherForecastData>> result;
        client->refresh(false, QStringLiteral("Oslo"), 59.9133, 10.7389, [&](const auto& refreshed) {
            result = refreshed ? std::optional(refreshed.value().first) : std::nullopt;
        });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
        return result.value_or(std::nullopt);
    }

    static std::unique_ptr<test::LoopbackHttpsServer> s_server;
    // Declared ahead of client and therefore destroyed after it, since the client is built on
    // desktop.platform().
    platform::sim::SimDesktop desktop;
    std::unique_ptr<WeatherClient> client;
    int m_before = 0;
};

std::unique_ptr<test::LoopbackHttpsServer> LocationForecastSourceTest::s_server;

TEST_F(LocationForecastSourceTest, a_request_sends_the_point_with_four_decimals_and_the_programs_name_only) {
    server().serve(path, dayFrom(now()));
    const auto result = fetch(59.913345678, 10.738912345);
    ASSERT_TRUE(result) << result.error().localizedDescription().toStdString();
    EXPECT_NEAR(result.value().current.temperature, 4, 0.11);
    ASSERT_EQ(requestsSent(), 1);
    const auto request = sent().front();
    EXPECT_EQ(request.target, path + QStringLiteral("?lat=59.9133&lon=10.7389"));
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_EQ(request.userAgent.toLatin1(), HttpsFetcher::userAgent());
    EXPECT_TRUE(request.ifModifiedSince.isEmpty());

    fetch(-33.9, 151.2);
    EXPECT_EQ(sent().back().target, path + QStringLiteral("?lat=-33.9&lon=151.2")) << "no trailing zeros";
    // The answer is an empty URL for a latitude past 90, for a coordinate that is not a number and
    // for a scheme other than https.
    EXPECT_EQ(LocationForecastSource::requestUrl(QUrl(QStringLiteral("https://h/x")), 91, 0), QUrl());
    EXPECT_EQ(LocationForecastSource::requestUrl(QUrl(QStringLiteral("https://h/x")), qQNaN(), 0), QUrl());
    EXPECT_EQ(LocationForecastSource::requestUrl(QUrl(QStringLiteral("http://h/x")), 1, 1), QUrl());
}

TEST_F(LocationForecastSourceTest, an_idle_dock_asks_again_only_once_expires_has_passed_and_a_304_keeps_the_forecast) {
    const QString lastModified = QStringLiteral("Thu, 31 Dec 2026 10:14:33 GMT");
    // The answer stands for 45 minutes by the server's own clock (its Date is the real present).
    test::LoopbackHttpsServer::Reply answer;
    answer.body = dayFrom(now(), 4);
    // What counts is the span from the server's Date to Expires, 45 minutes, carried over to the
    // simulated clock. Holding Expires directly against simulated time would compare two unrelated
    // clocks.
    answer.headers = {{QStringLiteral("Expires"), httpDate(QDateTime::currentDateTimeUtc().addSecs(45 * 60))}};
    answer.lastModified = lastModified;
    server().serveReply(path, answer);

    // A tile that refreshes every 5 minutes for three hours, four times as often as the tile itself does.
    std::vector<int> askedAt;
    // The views' cache lets a refresh through at 0, 10, 20, 30, 40 and 50 minutes. At 40 the
    // answer still holds, and at 45, when it expires, the cache covers the refresh, so the next
    // request leaves at 50. The 304 grants another 45 minutes, and the same steps lead to 100 and
    // 150.
    for (int minute = 0; minute <= 180; minute += 5) {
        const int before = requestsSent();
        const auto forecast = refresh();
        ASSERT_TRUE(forecast) << "minute " << minute;
        // The body stays the first one, so within 180 minutes the present moves three entries
        // along it, to 4.3 degrees; hence the 0.31.
        EXPECT_NEAR(forecast->current.temperature, 4, 0.31) << "minute " << minute;
        if (requestsSent() > before) askedAt.push_back(minute);
        desktop.advance(5min);
    }
    // Never before Expires, and at the first refresh after it that the views' ten-minute cache lets through.
    EXPECT_EQ(askedAt, (std::vector<int>{0, 50, 100, 150}));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests[0].ifModifiedSince.isEmpty());
    for (qsizetype i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].ifModifiedSince, lastModified) << "each later ask is conditional and got a 304";
}

struct Refusal {
    const char* name;
    int status;
    std::chrono::minutes backOff;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the fixture's.
class LocationForecastRefusal : public LocationForecastSourceTest, public testing::WithParamInterface<Refusal> {};

TEST_P(LocationForecastRefusal, holds_every_request_back_for_a_long_while_and_shows_no_forecast) {
    server().serve(path, "<html>refused</html>", GetParam().status);
    const auto refused = fetch();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().errorCase(), WeatherError::Case::platformError) << "the views say Weather unavailable";

    // From here on the server would answer well, so a failed fetch can only come from the client's
    // own hold. One minute before the hold ends both ways of asking fail, and one minute after it
    // a request goes out.
    server().serve(path, dayFrom(now()));
    desktop.advance(GetParam().backOff - 1min);
    EXPECT_FALSE(fetch());
    EXPECT_FALSE(refresh());
    EXPECT_EQ(requestsSent(), 1) << "nothing was sent while held back";

    desktop.advance(2min);
    EXPECT_TRUE(fetch());
    EXPECT_EQ(requestsSent(), 2);
}

INSTANTIATE_TEST_SUITE_P(Statuses, LocationForecastRefusal,
                         testing::Values(Refusal{"forbidden", 403, 60min}, Refusal{"too_many_requests", 429, 10min},
                                         Refusal{"server_error", 503, 5min}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(LocationForecastSourceTest, a_second_429_waits_twice_as_long_and_retry_after_can_ask_for_longer) {
    // 1800 seconds are 30 minutes, longer than the ten a first 429 costs, and the longer wait
    // applies.
    test::LoopbackHttpsServer::Reply tooMany{"{}", 429, {{QStringLiteral("Retry-After"), QStringLiteral("1800")}}};
    server().serveReply(path, tooMany);
    ASSERT_FALSE(fetch());
    desktop.advance(29min);
    EXPECT_FALSE(fetch());
    EXPECT_EQ(requestsSent(), 1) << "Retry-After's half hour beats the first ten minutes";
    desktop.advance(2min);
    server().serve(path, "{}", 429);
    EXPECT_FALSE(fetch());
    EXPECT_EQ(requestsSent(), 2);
    // This refusal had no Retry-After, so the doubled ten minutes apply. After 19 minutes a hold
    // of ten would be over and a third request would have been counted.
    desktop.advance(19min);
    EXPECT_FALSE(fetch());
    EXPECT_EQ(requestsSent(), 2) << "the second refusal holds back twenty minutes";
}

TEST_F(LocationForecastSourceTest, an_outage_is_asked_again_ever_more_rarely_up_to_an_hour) {
    server().serve(path, "<html>down</html>", 500);
    // The holds run 5, 10, 20, 40, 60 and 60 minutes, as 40 doubled is cut to the hour. Each round
    // asks one minute early, when nothing may be sent; the next round asks exactly when the hold
    // ends, and then one request must go out.
    std::chrono::minutes wait = 5min;
    for (int sent = 1; sent <= 6; ++sent) {
        ASSERT_FALSE(fetch());
        ASSERT_EQ(requestsSent(), sent);
        desktop.advance(wait - 1min);
        EXPECT_FALSE(fetch());
        EXPECT_EQ(requestsSent(), sent) << "held back " << wait.count() << " minutes";
        desktop.advance(1min);
        wait = std::min<std::chrono::minutes>(wait * 2, 60min);
    }
}

// Qt's message handler is a plain function that cannot capture anything, so it finds the list to
// fill through this pointer. Null means that nothing is recorded.
QStringList* s_logged = nullptr;
// Messages of other categories are swallowed while this is installed, as the earlier handler is
// not called.
void recordForecastLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (s_logged && context.category && QByteArray(context.category) == "quayline.weather.forecast")
        s_logged->append(message);
}

TEST_F(LocationForecastSourceTest, a_203_is_a_forecast_and_is_logged_once) {
    server().serve(path, dayFrom(now(), 9), 203);
    QStringList logged;
    s_logged = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(recordForecastLog);
    const auto first = fetch();
    const auto second = fetch(); // no Expires: asked again
    // Restored ahead of the first ASSERT, which could otherwise leave the test with the handler
    // still pointing at a list that is gone.
    qInstallMessageHandler(previous);
    s_logged = nullptr;
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NEAR(first.value().current.temperature, 9, 0.11);
    EXPECT_EQ(requestsSent(), 2);
    EXPECT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LocationForecastSourceTest, truncated_and_oversized_bodies_give_no_forecast_and_keep_none) {
    const QByteArray body = dayFrom(now());
    test::LoopbackHttpsServer::Reply truncated;
    truncated.body = body;
    truncated.truncateAt = body.size() / 2;
    server().serveReply(path, truncated);
    EXPECT_FALSE(fetch());

    for (const bool announced : {true, false}) {
        // The longest back-off ends the hold however many failures came before, so each step
        // really reaches the server; the four requests counted at the end confirm it.
        desktop.advance(LocationForecastSource::longestFailureBackOff); // each failure holds the next ask back
        server().serveZeros(path, LocationForecastSource::replyByteLimit + 1, announced);
        const auto oversized = fetch();
        ASSERT_FALSE(oversized);
        EXPECT_EQ(oversized.error().errorCase(), WeatherError::Case::invalidResponse) << announced;
    }
    // A 304 for a point never answered in full is no forecast either.
    desktop.advance(LocationForecastSource::longestFailureBackOff);
    // A 304 says that an earlier copy still stands, and here no body has arrived whole.
    server().serve(path, {}, 304);
    EXPECT_FALSE(fetch());
    EXPECT_EQ(requestsSent(), 4);
    EXPECT_FALSE(client->cachedForecast(59.9133, 10.7389));
}

TEST_F(LocationForecastSourceTest, days_are_counted_in_the_zone_the_places_file_gives_the_nearest_city) {
    QTemporaryDir folder;
    const QString places = folder.filePath(QStringLiteral("Places.xml"));
    QFile file(places);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<gweather format="1.0"><region><country><_name>New Zealand</_name>
        <tz-hint>Pacific/Auckland</tz-hint>
        <city><_name>Auckland</_name><coordinates>-36.848461 174.763336</coordinates></city>
        </country></region></gweather>)");
    // Closed first, so the text is on disk before a client is given the file.
    file.close();
    makeClient(places);
    desktop.scheduler().time().setWallNow(test::utc(2026, 12, 31, 8));
    server().serve(path, test::reply(test::hourly(
                             test::utc(2026, 12, 31, 8), 20, [](int i) { return 20.0 - i; },
                             [](int) { return QStringLiteral("cloudy"); })));
    // The hours before Auckland's midnight are 20, 19 and 18 degrees, at 08:00 to 10:00 UTC. Split
    // at Oslo's midnight, 23:00 UTC, the first day would hold 15 hours and its low would be 6.
    const auto result = fetch(-36.85, 174.76);
    ASSERT_TRUE(result) << result.error().localizedDescription().toStdString();
    ASSERT_EQ(result.value().daily.size(), 2u);
    // Auckland's 31 December ends at 11:00 UTC, three hours in; the client's own zone (Oslo) would hold all.
    EXPECT_DOUBLE_EQ(result.value().daily[0].lowTemperature, 18);
    EXPECT_DOUBLE_EQ(result.value().daily[1].highTemperature, 17);
}

TEST_F(LocationForecastSourceTest, the_views_credit_the_public_service_but_not_a_host_of_ones_own) {
    EXPECT_EQ(client->dataCredit(), QStringLiteral("Weather data from MET Norway"));
    WeatherClient::Configuration own;
    own.host = QStringLiteral("weather.example");
    // A temporary client on the same simulated desktop, gone at the end of the statement; the
    // fixture's own keeps its configuration.
    EXPECT_TRUE(WeatherClient(desktop.platform(), own).dataCredit().isEmpty());
}

} // namespace
} // namespace quayline
