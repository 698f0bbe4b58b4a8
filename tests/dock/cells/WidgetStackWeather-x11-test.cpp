// A weather stack on a real dock on a private X server, its client fed by a weather service of the test's own: the
// tile shows the place's temperature in white over a rain scene that moves from one grab to the next, and once the
// dock's window is hidden neither the scene nor the clock tile beside it asks for anything more.

#include "dock/cells/WidgetStackView.h"

#include "PinnedWidgetStacks.h"

#include "core/HttpsFetcher.h"
#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/windows/DockContainerView.h"
#include "model/BuiltInWidgetSettings.h"
#include "model/ClockSettings.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "support/DockCellOnScreen.h"
#include "support/DockNodeSearch.h"
#include "support/DockWindowFixture.h"
#include "support/LoopbackHttpsServer.h"
#include "support/MainThreadWakeUps.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherSceneCrossfade.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using quayline::test::waitUntil;

// The body the test's service answers with. The temperatures differ by section (11 now, 9 in each
// hour, 14 and 6 as the day's high and low), so a tile that shows 11 must have read the current
// conditions. Dates count from the present moment, which keeps the forecast from being out of date
// whenever the test runs.
QByteArray rainyForecast() {
    const QDateTime start = QDateTime::currentDateTimeUtc();
    QJsonArray daily, hourly;
    for (int i = 0; i < 5; ++i)
        daily.append(QJsonObject{{"date", start.addDays(i).toString(Qt::ISODate)},
                                 {"conditionCode", "rain"},
                                 {"high", 14},
                                 {"low", 6}});
    // The hours start one hour ahead: i = 0 gives now + 3600 s and i = 23 gives now + 24 h.
    for (int i = 0; i < 24; ++i)
        hourly.append(QJsonObject{{"date", start.addSecs(3600 * (i + 1)).toString(Qt::ISODate)},
                                  {"temperature", 9},
                                  {"conditionCode", "rain"},
                                  {"isDay", true}});
    const QJsonObject current{{"temperature", 11}, {"feelsLike", 8}, {"conditionCode", "heavyRain"},
                              {"humidity", 90},    {"windSpeed", 20}, {"uvIndex", 0},
                              {"isDay", true},     {"high", 14},      {"low", 6}};
    return QJsonDocument(QJsonObject{{"current", current}, {"daily", daily}, {"hourly", hourly}}).toJson();
}

class WidgetStackWeatherX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base's SetUp doesn't stop this function by itself, and the lines
        // below need m_platform.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_server.isRunning()) << m_server.errorText().toStdString();
        m_server.serve(QStringLiteral("/v3/weather"), rainyForecast());
        // The client fetches over HTTPS from a server whose certificate comes from the test's own
        // authority, so that authority has to be trusted before the first request.
        HttpsFetcher::addTrustedCertificateForTesting(m_server.caCertificate());
        WeatherClient::Configuration configuration;
        // The port is read from the running server, which is why the server is checked first.
        configuration.host = QStringLiteral("127.0.0.1:%1").arg(m_server.baseUrl().port());
        m_client = std::make_unique<WeatherClient>(*m_platform, configuration);
        // The shared pointer doesn't own the client, m_client does. It is set before the dock
        // opens, so that the weather tile finds this client and not one that would ask the real
        // service.
        WeatherClient::setShared(m_client.get());

        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        WidgetStackConfig stack;
        stack.id = QStringLiteral("weather-stack");
        WidgetInstance weather = WidgetInstance::make(QStringLiteral("weather"));
        weather.id = QStringLiteral("weather-1");
        WeatherSettings place;
        // A place given by its coordinates keeps the test independent of where the machine is.
        place.useCurrentLocation = false;
        place.locationLat = 59.9139;
        place.locationLon = 10.7522;
        place.locationName = QStringLiteral("Oslo");
        place.temperatureUnit = WidgetTemperatureUnit::celsius;
        weather.builtInSettings = BuiltInWidgetSettings(place);
        stack.widgetInstances = {weather};
        // A clock with seconds beside it, the other tile that ticks while seen.
        WidgetStackConfig clockStack;
        clockStack.id = QStringLiteral("clock-stack");
        WidgetInstance clock = WidgetInstance::make(QStringLiteral("clock"));
        ClockSettings seconds;
        seconds.showSeconds = true;
        clock.builtInSettings = BuiltInWidgetSettings(seconds);
        clockStack.widgetInstances = {clock};
        // Both stacks are pinned before a test opens its dock, so the dock's first layout already
        // holds the two tiles.
        test::pinWidgetStacks(m_services->profiles(), {stack, clockStack});
    }
    // The dock goes first, since its tiles use the client. The shared pointer is then cleared
    // before the client it points to is destroyed, so nobody can pick up a dangling one.
    void TearDown() override {
        m_window.reset();
        m_services.reset();
        WeatherClient::setShared(nullptr);
        m_client.reset();
        HttpsFetcher::clearTrustedCertificatesForTesting();
        X11PlatformTest::TearDown();
    }

    test::TemporarySettingsStore m_store;
    test::LoopbackHttpsServer m_server;
    std::unique_ptr<WeatherClient> m_client;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<FloatingNSWindow> m_window;
};

TEST_F(WidgetStackWeatherX11Test, the_tile_shows_the_fetched_weather_over_a_moving_scene_and_rests_once_hidden) {
    test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform);
    m_window = std::move(dock.window);
    DockView& bar = dock.container->dockView();

    const WidgetStackView* view = nullptr;
    // The view is looked up again on each poll because the dock may not have built its cells yet.
    // A missing child gives null from the cast, and the later conditions are then not evaluated.
    ASSERT_TRUE(waitUntil([&] {
        view = dynamic_cast<const WidgetStackView*>(
            bar.contentNode().findChild(QStringLiteral("widgetStack-weather-stack")));
        return view && view->faceNode() && test::widgetStackOnScreen(bar);
    }, 20s));
    // The test reads this pointer again after the dock is hidden. That works because the window is
    // hidden and not reset: the view and its face stay in place.
    auto* tile = dynamic_cast<WeatherWidgetContent*>(&view->faceNode()->face());
    ASSERT_TRUE(tile);
    // shown() is empty until a forecast has arrived, so having a value is the sign that the fetch
    // and its parsing are done.
    ASSERT_TRUE(waitUntil([&] { return tile->shown().has_value(); }, 30s)) << "the forecast came from the service";
    EXPECT_EQ(tile->shown()->temperature, 11);
    // Exactly one request: opening the dock and showing the tile must not fetch the same forecast
    // twice.
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/v3/weather")), 1);

    // Both pinned stacks have the kind "widgetStack", so the id picks the weather tile. Cell
    // frames are in the bar's coordinates and are moved by the bar's global origin to match a grab
    // of the root window.
    QRect area;
    for (const DockView::CellSnapshot& cell : bar.cellSnapshots())
        if (cell.kind == QLatin1String("widgetStack") && cell.id.contains(QLatin1String("weather-stack")))
            area = cell.frame.translated(QPointF(bar.mapToGlobal(QPoint(0, 0)))).toAlignedRect();
    ASSERT_FALSE(area.isEmpty());
    // The temperature in white, once the heavy rain's loop plays on screen.
    ASSERT_TRUE(waitUntil([&] {
        // More than 10 matching pixels are needed, so that a stray bright pixel of the scene
        // doesn't pass for the digits.
        return test::colourCount(test::grabRootWindow(session()), area, Qt::white, 20) > 10;
    }, 20s));
    // Grabs a frame apart (20 frames a second) differ: the drops fall.
    QImage previous = test::grabRootWindow(session()).copy(area);
    // Each grab is compared with the one just before it, not with the first. Two equal grabs only
    // cost another poll; one pair that differs is enough.
    EXPECT_TRUE(waitUntil([&] {
        const QImage next = test::grabRootWindow(session()).copy(area);
        const bool moved = test::differingPixels(previous, next) > 0;
        previous = next;
        return moved;
    }, 10s));

    // Hidden, the scene's player, the refresh and the clock's ticks stop: the main thread gets a quiet second.
    m_window->hide();
    // The three waits go in order: the tile learns that it is hidden, a running fade finishes, and
    // only then is a quiet second asked for. A fade still running would wake the main thread and
    // spoil that second.
    ASSERT_TRUE(waitUntil([&] { return !tile->visibility().isVisible(); }, 10s));
    EXPECT_TRUE(waitUntil([&] { return !tile->scene().isFading(); }, 5s)) << "a fade under way ends on its own";
    EXPECT_TRUE(test::waitForQuietSecond()) << "no wake-ups while the weather and clock tiles are hidden";
}

} // namespace
} // namespace quayline
