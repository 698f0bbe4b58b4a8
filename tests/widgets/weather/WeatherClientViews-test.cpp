/*
 * Checks what the weather tile and the weather panel show when the client behind them has a fresh
 * forecast, only an old one, or none at all. Each view gets its data through a function built from
 * a client and the same place settings, so a test steers the view by choosing the client's
 * configuration and cache. Scheduled work and the clock are simulated, while windows, thread pool
 * and network are real; most waits therefore call settle() over and over until the view reaches
 * the expected state. The last test runs a tile for three simulated hours against a loopback
 * server.
 */
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherPanel.h"

#include "LocationForecastReplies.h"
#include "core/HttpsFetcher.h"
#include "support/LoopbackHttpsServer.h"
#include "widgets/weather/WeatherSceneCrossfade.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>
#include <QThreadPool>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// The tile and the panel over a weather client whose service cannot be reached (the build names none, so every
// request fails at once), with a forecast cached an hour before for a stored place.
class WeatherClientViewsTest : public ::testing::Test {
protected:
    WeatherClientViewsTest() {
        // Taken over before the client is built; from here on the tests drive scheduled work with
        // advance() and settle().
        desktop.scheduler().takeControl();
        WeatherClient::Configuration configuration;
        configuration.host = QString();
        configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
        configuration.timeZoneId = "Europe/Berlin";
        client = std::make_unique<WeatherClient>(desktop.platform(), configuration);
        WeatherForecastData old;
        old.current.temperature = 7;
        old.current.condition = WeatherCondition::foggy;
        // Stored first and aged afterwards. An hour is well past the 600 s for which a forecast
        // counts as fresh, yet the entry stays readable as a fallback.
        client->storeForecast(old, QStringLiteral("Bergen"), 60.39, 5.32);
        desktop.advance(1h);
    }
    // This body runs before the members are destroyed, so tasks still in the shared pool finish
    // while the client and the desktop exist.
    ~WeatherClientViewsTest() override { QThreadPool::globalInstance()->waitForDone(); }

    // A failed assertion in here ends only this helper, not the test that called it. The view is
    // attached to a window that is already exposed, and the helper waits until the view reports
    // itself visible, so the tests go on from a known state.
    void showIn(QWindow& window, WidgetVisibilityView& visibility) {
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
        visibility.attach(&window);
        ASSERT_TRUE(test::waitUntil([&] { return visibility.isVisible(); }));
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after the desktop and so destroyed before it, because the client is built on the
    // desktop's platform.
    std::unique_ptr<WeatherClient> client;
};

TEST_F(WeatherClientViewsTest, the_tile_shows_a_forecast_cached_an_hour_ago_at_full_opacity_when_the_fetch_fails) {
    WeatherWidgetContent::Inputs inputs;
    inputs.size = QSizeF(44, 44);
    inputs.useCurrentLocation = true; // the stored place wins for the first frame, and is asked for again
    inputs.locationLat = 60.39;
    inputs.locationLon = 5.32;
    inputs.locationName = QStringLiteral("Bergen");
    WeatherWidgetContent tile(desktop.platform(), inputs, WeatherWidgetContent::clientSource(*client, inputs));
    EXPECT_FALSE(tile.shown()) << "an hour old: not fresh enough for the first frame";

    inputs.useCurrentLocation = false;
    // Tile and source are given the same inputs, so both speak of the same place. Only the
    // location switch differs from the first tile.
    WeatherWidgetContent stored(desktop.platform(), inputs, WeatherWidgetContent::clientSource(*client, inputs));
    QWindow window;
    showIn(window, stored.visibility());
    ASSERT_TRUE(test::waitUntil([&] {
        // This belongs inside the condition: work may be queued between two checks, and each pass
        // has to run what has arrived since.
        desktop.settle();
        return stored.shown().has_value();
    }));
    // No request can succeed with this client, so the 7 can only be the forecast the fixture
    // stored.
    EXPECT_EQ(stored.shown()->temperature, 7);
    EXPECT_EQ(stored.scene().scene()->identity(), "foggy-true");
    EXPECT_DOUBLE_EQ(stored.scene().opacity(), 1.0);
}

TEST_F(WeatherClientViewsTest, the_panel_shows_the_old_forecast_with_its_stored_name_and_no_error) {
    WeatherPanel::Settings settings;
    settings.useCurrentLocation = false;
    settings.locationLat = 60.39;
    settings.locationLon = 5.32;
    // The first empty optional is the starting forecast, so whatever the panel shows has to come
    // through the load function.
    WeatherPanel panel(desktop.platform(), settings, std::nullopt, std::nullopt, QStringLiteral("--°"),
                       WeatherPanel::clientLoad(*client, settings));
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return panel.forecastData().has_value() && !panel.isLoading();
    }));
    EXPECT_EQ(panel.forecastData()->current.temperature, 7);
    EXPECT_EQ(panel.title(), "Bergen") << "the name stored with the forecast";
    // The error is kept beside the old forecast, but the title stays with the place.
    EXPECT_TRUE(panel.loadErrorMessage()) << "the fetch failed";
    // The failed load is not repeated while the test waits.
    EXPECT_EQ(panel.loadCount(), 1);

    // An unnamed place with nothing cached titles the panel with the failure.
    WeatherPanel::Settings elsewhere = settings;
    // Far from the cached place at 60.39, 5.32, so there is no old forecast to fall back on.
    elsewhere.locationLat = 10.5;
    elsewhere.locationLon = 20.5;
    WeatherPanel empty(desktop.platform(), elsewhere, std::nullopt, std::nullopt, QStringLiteral("--°"),
                       WeatherPanel::clientLoad(*client, elsewhere));
    empty.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return !empty.isLoading();
    }));
    EXPECT_FALSE(empty.forecastData());
    EXPECT_EQ(empty.title(), *empty.loadErrorMessage());
    EXPECT_NE(empty.title(), "Loading…");
}

TEST_F(WeatherClientViewsTest, the_panel_titles_an_unreachable_service_weather_unavailable_not_the_transport_text) {
    WeatherClient::Configuration configuration;
    configuration.host = QStringLiteral("127.0.0.1:1"); // nothing listens on port 1: the connection is refused
    configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
    configuration.timeZoneId = "Europe/Berlin";
    // The fixture's client has no host and fails before it connects. This one really tries a
    // connection, and the wording of that failure must not reach the panel.
    WeatherClient unreachable(desktop.platform(), configuration);
    WeatherPanel::Settings settings;
    settings.useCurrentLocation = false;
    settings.locationLat = 10.5;
    settings.locationLon = 20.5;
    WeatherPanel panel(desktop.platform(), settings, std::nullopt, std::nullopt, QStringLiteral("--°"),
                       WeatherPanel::clientLoad(unreachable, settings));
    panel.show();
    // The connection attempt takes real time, hence the longer limit.
    ASSERT_TRUE(test::waitUntil([&] { return panel.loadErrorMessage().has_value(); }, 30s));
    EXPECT_EQ(*panel.loadErrorMessage(), "Weather unavailable");
    EXPECT_EQ(panel.title(), "Weather unavailable");
}

TEST_F(WeatherClientViewsTest, without_a_forecast_the_tile_says_weather_unavailable_over_its_faded_sky) {
    WeatherWidgetContent::Inputs inputs;
    inputs.size = QSizeF(44, 44);
    inputs.useCurrentLocation = false;
    inputs.locationLat = 10.5;
    inputs.locationLon = 20.5;
    WeatherWidgetContent tile(desktop.platform(), inputs, WeatherWidgetContent::clientSource(*client, inputs));
    EXPECT_FALSE(tile.failure()) << "nothing to say before the first load ends";
    QWindow window;
    showIn(window, tile.visibility());
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return tile.failure().has_value();
    }));
    EXPECT_EQ(*tile.failure(), "Weather unavailable");
    EXPECT_FALSE(tile.shown());

    // The words are drawn: white where the faded sky alone has none.
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    // Opaque black lies underneath, so what the tile paints faintly stays dark and only strong
    // white passes the count below.
    image.fill(Qt::black);
    QPainter painter(&image);
    tile.paint(painter, inputs.size);
    painter.end();
    // The image has 44 × 44 = 1936 pixels. Asking for more than 10 with a grey value above 200
    // proves that text is there and leaves room for differences between fonts.
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white += qGray(image.pixel(x, y)) > 200;
    EXPECT_GT(white, 10);
}

TEST_F(WeatherClientViewsTest, the_panel_credits_the_public_service_and_nothing_for_a_host_of_ones_own) {
    WeatherPanel::Settings settings;
    settings.useCurrentLocation = false;
    settings.locationLat = 60.39;
    settings.locationLon = 5.32;
    WeatherClient::Configuration configuration;
    configuration.host = QString();
    configuration.forecastService =
        QUrl(QStringLiteral("https://127.0.0.1:1/weatherapi/locationforecast/2.0/complete"));
    configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
    WeatherClient service(desktop.platform(), configuration);
    // Credited where a forecast is shown.
    WeatherPanel credited(desktop.platform(), settings, WeatherForecastData{}, std::nullopt, QStringLiteral("--°"),
                          WeatherPanel::clientLoad(service, settings));
    // Read before the panel is shown, to compare with the height afterwards. The panel starts with
    // a forecast of its own, so the credit does not have to wait for a service that cannot answer.
    const int plainHeight = credited.height();
    credited.show();
    EXPECT_EQ(credited.credit(), "Weather data from MET Norway");
    EXPECT_GT(credited.height(), plainHeight) << "a line of its own at the foot";

    WeatherPanel own(desktop.platform(), settings, std::nullopt, std::nullopt, QStringLiteral("--°"),
                     WeatherPanel::clientLoad(*client, settings));
    own.show();
    EXPECT_TRUE(own.credit().isEmpty()) << "the client here has no public service";
}

TEST_F(WeatherClientViewsTest, an_idle_tile_asks_the_point_forecast_service_again_only_once_expires_has_passed) {
    // A local server starts its counts at zero. Locals go in reverse order, so the tile and the
    // service are destroyed first, then the trust is withdrawn, and the server ends last.
    test::LoopbackHttpsServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
    // Trusted for this test only, however it ends.
    const auto untrust = qScopeGuard([] { HttpsFetcher::clearTrustedCertificatesForTesting(); });
    const QString path = QStringLiteral("/weatherapi/locationforecast/2.0/complete");
    // The forecast hours follow the simulated clock. Integer division cuts the time down to the
    // full hour, so 10:14:33 would become 10:00:00, and 30 hours from there cover the three that
    // the test runs through.
    const QDateTime now = desktop.platform().clock().wallNow();
    test::LoopbackHttpsServer::Reply answer;
    answer.body = test::reply(test::hourly(
        QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 3600 * 3600, Qt::UTC), 30, [](int) { return 12.0; },
        [](int) { return QStringLiteral("rain"); }));
    // 40 minutes by the server's clock, whatever the simulated one says.
    answer.headers = {
        {QStringLiteral("Expires"), QLocale::c().toString(QDateTime::currentDateTimeUtc().addSecs(40 * 60),
                                                          QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))}};
    // Its value matters only as text: later requests must send it back unchanged.
    answer.lastModified = QStringLiteral("Thu, 31 Dec 2026 10:14:33 GMT");
    server.serveReply(path, answer);
    WeatherClient::Configuration configuration;
    configuration.host = QString();
    configuration.forecastService = server.baseUrl().resolved(QUrl(path));
    configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
    WeatherClient service(desktop.platform(), configuration);

    WeatherWidgetContent::Inputs inputs;
    inputs.size = QSizeF(44, 44);
    inputs.useCurrentLocation = false;
    inputs.locationLat = 59.91;
    inputs.locationLon = 10.75;
    inputs.locationName = QStringLiteral("Oslo");
    WeatherWidgetContent tile(desktop.platform(), inputs, WeatherWidgetContent::clientSource(service, inputs));
    QWindow window;
    showIn(window, tile.visibility());
    // Three hours on screen: the tile refreshes every 15 minutes, and each refresh ends in a fresh forecast, from
    // the service or from its last answer.
    std::vector<int> askedAt;
    for (int minute = 0; minute <= 180; minute += 15) {
        if (minute > 0) desktop.advance(15min);
        const int before = server.requestCount(path);
        // A forecast is fresh for 600 s and a round moves the clock by 900 s. The entry from the
        // round before is therefore stale at this point, and the condition turns true only when
        // this round's refresh has come in.
        ASSERT_TRUE(test::waitUntil(
            [&] {
                desktop.settle();
                return service.hasFreshCache(inputs.locationLat, inputs.locationLon);
            },
            30s))
            << "minute " << minute;
        // Tells the rounds that reached the server from those answered out of the last reply.
        if (server.requestCount(path) > before) askedAt.push_back(minute);
        ASSERT_TRUE(tile.shown());
        EXPECT_EQ(tile.shown()->temperature, 12);
    }
    // An answer lasts 40 minutes. The refreshes at 15 and 30 fall within that time and the one at
    // 45 is the first after it; the server then sends the same headers again, which gives another
    // 40 minutes, and so the next asks come at 90, 135 and 180.
    EXPECT_EQ(askedAt, (std::vector<int>{0, 45, 90, 135, 180}));
    const auto requests = server.requests(path);
    // Starts at 1, since the first request has no earlier answer whose date it could send.
    for (qsizetype i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].ifModifiedSince, answer.lastModified) << "later asks are conditional";
}

} // namespace
} // namespace quayline
