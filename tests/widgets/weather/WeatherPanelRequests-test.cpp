// The weather panel opened again and again over a forecast service that fails in each way it can, on a server of
// the test's own and the simulated clock: the panel asks nothing the tile's back-off holds back, and once the
// back-off has passed and the service answers, the forecast is shown.

#include "widgets/weather/LocationForecastSource.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherPanel.h"

#include "LocationForecastReplies.h"
#include "core/HttpsFetcher.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QString path = QStringLiteral("/weatherapi/locationforecast/2.0/complete");

// The coming day at the place, hour by hour, from the simulated present.
QByteArray dayFrom(const QDateTime& now) {
    const QDateTime hour = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 3600 * 3600, Qt::UTC);
    return test::reply(test::hourly(
        hour, 30, [](int i) { return 4 + 0.1 * i; }, [](int) { return QStringLiteral("partlycloudy_day"); }));
}

// A service that fails in one way, set up on the test's server.
struct FailingService {
    const char* name;
    std::function<void(test::LoopbackHttpsServer&, const QByteArray& forecast)> serve;
    bool trusted = true;
    // The requests that reach the service in one fetch: one resend follows a connection closed before the answer.
    int requestsPerFetch = 1;
};

class WeatherPanelOverFailingService : public testing::TestWithParam<FailingService> {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<test::LoopbackHttpsServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        desktop.scheduler().takeControl();
        ASSERT_TRUE(server().isRunning()) << server().errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(server().caCertificate());
        m_before = server().requestCount(path);
        WeatherClient::Configuration configuration;
        configuration.host = QString();
        configuration.forecastService = server().baseUrl().resolved(QUrl(path));
        configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
        configuration.timeZoneId = "Europe/Oslo";
        configuration.requestTimeout = 2s; // a stall gives up soon
        client = std::make_unique<WeatherClient>(desktop.platform(), configuration);
    }
    void TearDown() override {
        client.reset();
        HttpsFetcher::clearTrustedCertificatesForTesting();
        QThreadPool::globalInstance()->waitForDone();
    }

    static test::LoopbackHttpsServer& server() { return *s_server; }
    int requestsSent() const { return server().requestCount(path) - m_before; }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    // What the tile does when it comes on screen.
    std::optional<WeatherForecastData> refresh() {
        std::optional<std::optional<WeatherForecastData>> result;
        client->refresh(false, QStringLiteral("Oslo"), 59.9133, 10.7389, [&](const auto& refreshed) {
            result = refreshed ? std::optional(refreshed.value().first) : std::nullopt;
        });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
        return result.value_or(std::nullopt);
    }

    static std::unique_ptr<test::LoopbackHttpsServer> s_server;
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<WeatherClient> client;
    int m_before = 0;
};

std::unique_ptr<test::LoopbackHttpsServer> WeatherPanelOverFailingService::s_server;

TEST_P(WeatherPanelOverFailingService, ten_openings_of_the_panel_in_a_minute_add_no_request_to_the_tiles_one) {
    GetParam().serve(server(), dayFrom(now()));
    if (!GetParam().trusted) HttpsFetcher::clearTrustedCertificatesForTesting();
    const int connectionsBefore = server().connectionCount();
    // A refused certificate ends the connection before any request is made of it.
    const auto asked = [&] {
        return GetParam().trusted ? requestsSent() : server().connectionCount() - connectionsBefore;
    };

    // The tile on screen refreshes first, and gets nothing.
    EXPECT_FALSE(refresh());
    ASSERT_EQ(asked(), GetParam().requestsPerFetch);

    WeatherPanel::Settings settings;
    settings.useCurrentLocation = false;
    settings.locationLat = 59.9133;
    settings.locationLon = 10.7389;
    settings.locationName = QStringLiteral("Oslo");
    WeatherPanel panel(desktop.platform(), settings, std::nullopt, std::nullopt, QStringLiteral("--°"),
                       WeatherPanel::clientLoad(*client, settings));
    for (int opening = 0; opening < 10; ++opening) {
        panel.show();
        // Open for six seconds, the time of any tries of its own.
        for (int step = 0; step < 12; ++step) {
            ASSERT_TRUE(test::waitUntil([&] { return !panel.isLoading() || panel.loadErrorMessage(); }, 30s));
            desktop.advance(500ms);
        }
        panel.hide();
    }
    EXPECT_EQ(asked(), GetParam().requestsPerFetch) << "the service is asked again only once the back-off has passed";
    EXPECT_FALSE(panel.forecastData());
    EXPECT_EQ(panel.title(), "Oslo");
    EXPECT_EQ(panel.unavailableText(), "Weather unavailable") << "what the tile says";
    EXPECT_EQ(panel.hourCellCount(), 0) << "no rows of dashes";
    EXPECT_EQ(panel.dayRowCount(), 0);

    // The back-off passed, the service is asked again, and once it answers the panel shows the forecast.
    if (!GetParam().trusted) return;
    server().serve(path, dayFrom(now()));
    desktop.advance(LocationForecastSource::firstTooManyRequestsBackOff);
    desktop.advance(LocationForecastSource::firstForbiddenBackOff);
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] { return !panel.isLoading(); }, 30s));
    EXPECT_TRUE(panel.forecastData());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WeatherPanelOverFailingService,
    testing::Values(
        FailingService{"a_reply_that_does_not_parse",
                       [](test::LoopbackHttpsServer& s, const QByteArray&) { s.serve(path, "{\"type\": \"Feat"); }},
        FailingService{"a_body_over_the_limit",
                       [](test::LoopbackHttpsServer& s, const QByteArray&) {
                           s.serveZeros(path, LocationForecastSource::replyByteLimit + 1, true);
                       }},
        FailingService{"a_redirect",
                       [](test::LoopbackHttpsServer& s, const QByteArray&) {
                           s.redirect(path, s.baseUrl().resolved(QUrl(QStringLiteral("/elsewhere"))));
                       }},
        FailingService{"a_closed_connection",
                       [](test::LoopbackHttpsServer& s, const QByteArray& forecast) {
                           test::LoopbackHttpsServer::Reply truncated;
                           truncated.body = forecast;
                           truncated.truncateAt = forecast.size() / 2;
                           s.serveReply(path, truncated);
                       }},
        FailingService{"a_connection_closed_without_an_answer",
                       [](test::LoopbackHttpsServer& s, const QByteArray&) { s.hangUp(path); }, true, 2},
        FailingService{"a_stall", [](test::LoopbackHttpsServer& s, const QByteArray&) { s.stall(path); }},
        FailingService{"a_bad_certificate",
                       [](test::LoopbackHttpsServer& s, const QByteArray& forecast) { s.serve(path, forecast); },
                       false},
        FailingService{"forbidden", [](test::LoopbackHttpsServer& s, const QByteArray&) { s.serve(path, "no", 403); }},
        FailingService{"too_many_requests",
                       [](test::LoopbackHttpsServer& s, const QByteArray&) { s.serve(path, "{}", 429); }},
        FailingService{"a_server_error",
                       [](test::LoopbackHttpsServer& s, const QByteArray&) { s.serve(path, "down", 503); }}),
    [](const testing::TestParamInfo<FailingService>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
