// The quayline program with a weather slot on its bar, started as a new user is, on a desktop whose system bus
// (a private one) carries a GeoClue stand-in. The pointer over the slot has the dock ask ahead for the weather's
// place: GeoClue is asked once with our desktop id, and stopped once it has answered. With its forecasts pointed at
// a point-forecast server of the test's own (trusted through SSL_CERT_FILE), the default dock's weather tile asks
// once for the located point, with four decimals and the program's name, and draws the forecast's clear day sky at
// full strength; a click opens its panel.

#include "FakeGeoClue.h"
#include "LocationForecastReplies.h"
#include "platform/x11/BusConnections.h"
#include "support/LoopbackHttpsServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>

namespace quayline {
namespace {

class WeatherProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_systemBus.isRunning()) << m_systemBus.errorMessage().toStdString();
        if (hasGeoClue()) ASSERT_TRUE(m_geoClue.publish(m_systemConnections.open()));
    }
    virtual bool hasGeoClue() const { return true; }
    // The fixture's bus is the program's session bus; this one stands for the system bus.
    test::PrivateSessionBus m_systemBus;
    test::BusConnections m_systemConnections{m_systemBus};
    test::FakeGeoClue m_geoClue;
};

TEST_F(WeatherProgramX11Test, the_pointer_over_a_weather_slot_locates_the_machine_once) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBus.address());
    m_program.setProcessEnvironment(environment);
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                                  "\"widgetIds\": [\"weather\"]}']");
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    // The bar at rest (its tile's sky moves, so the screen itself never stands still).
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::optional<QRect> previous = bar;
            bar = test::drawnPart(session(), window);
            return bar && bar->width() > bar->height() && bar == previous;
        },
        test::helperStartTimeout));
    // The tile on screen asks for its place at once; the hover's fetch ahead shares that one wait.

    // The stack's tile comes after the drawer's button.
    const QPoint tile(bar->left() + bar->height() + (bar->width() / 2 - bar->height()) / 2, bar->center().y());
    ASSERT_TRUE(session().run("xdotool", {"mousemove", QString::number(tile.x() - 6), QString::number(tile.y())}));
    ASSERT_TRUE(session().run("xdotool", {"mousemove", QString::number(tile.x()), QString::number(tile.y())}));
    ASSERT_TRUE(test::waitUntil([&] { return m_geoClue.isStarted(); }, test::helperStartTimeout))
        << m_geoClue.calls().join(", ").toStdString();
    EXPECT_TRUE(m_geoClue.calls().contains("Set DesktopId com.vovudidazov.quayline"));
    EXPECT_EQ(m_geoClue.accuracyLevel, 5u);

    m_geoClue.report();
    ASSERT_TRUE(test::waitUntil([&] { return !m_geoClue.isStarted(); }, test::helperStartTimeout));
    EXPECT_EQ(m_geoClue.calls().count("Start"), 1);
    EXPECT_EQ(m_geoClue.calls().last(), "Stop");
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

const QString forecastPath = QStringLiteral("/weatherapi/locationforecast/2.0/complete");

// The clear day sky drawn at full strength: the faded placeholder over the bar never gets this blue.
bool isClearDaySky(const QColor& c) {
    return c.blue() > 180 && c.red() < 90 && c.green() > 70 && c.green() < 160;
}

// How many of the bar's pixels show the clear day sky, and where.
int clearSkyPixels(const QImage& screen, const QRect& bar, QRect& sky) {
    sky = QRect();
    int count = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x)
            if (isClearDaySky(screen.pixelColor(x, y))) {
                ++count;
                sky |= QRect(x, y, 1, 1);
            }
    return count;
}

class WeatherForecastProgramX11Test : public WeatherProgramX11Test {
protected:
    void SetUp() override {
        WeatherProgramX11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_server.isRunning()) << m_server.errorText().toStdString();
        QFile authority(m_authorityFolder.filePath(QStringLiteral("ca.pem")));
        ASSERT_TRUE(authority.open(QIODevice::WriteOnly));
        authority.write(m_server.caCertificate().toPem());
        authority.close();
        const QDateTime hour = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() / 3600 * 3600, Qt::UTC);
        m_server.serve(forecastPath,
                       test::reply(test::hourly(
                           hour, 30, [](int) { return 21.0; }, [](int) { return QStringLiteral("clearsky_day"); })));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBus.address());
        environment.insert(QStringLiteral("QUAYLINE_FORECAST_URL"),
                           m_server.baseUrl().resolved(QUrl(forecastPath)).toString());
        environment.insert(QStringLiteral("SSL_CERT_FILE"), authority.fileName());
        m_program.setProcessEnvironment(environment);
    }

    test::LoopbackHttpsServer m_server;
    QTemporaryDir m_authorityFolder;
};

TEST_F(WeatherForecastProgramX11Test, the_default_weather_tile_draws_the_forecast_of_the_located_point) {
    const QString window = launch();
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));

    // The tile on screen asks for its place at once.
    ASSERT_TRUE(test::waitUntil([&] { return m_geoClue.isStarted(); }, test::helperStartTimeout));
    m_geoClue.report();

    // The sky's pixels, and where they are.
    QRect sky;
    ASSERT_TRUE(test::waitUntil([&] { return clearSkyPixels(test::grabRootWindow(session()), *bar, sky) > 200; },
                                test::helperStartTimeout))
        << "the forecast's clear sky is on the tile; requests: " << m_server.requestCount(forecastPath);

    const auto requests = m_server.requests(forecastPath);
    ASSERT_EQ(requests.size(), 1) << "one request for the place";
    EXPECT_EQ(requests[0].target, forecastPath + QStringLiteral("?lat=52.4&lon=13.06"));
    EXPECT_EQ(requests[0].method, QStringLiteral("GET"));
    EXPECT_TRUE(requests[0].userAgent.startsWith(QStringLiteral("QuaylinePro/")))
        << requests[0].userAgent.toStdString();
    EXPECT_LT(sky.width(), bar->width() / 2) << "one tile, not the bar";

    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(sky.center().x()), QString::number(sky.center().y()), "click", "1"}));
    EXPECT_FALSE(waitForNewWindow(before).isEmpty()) << "the click opens the weather panel";
    EXPECT_EQ(m_server.requestCount(forecastPath), 1) << "the panel draws the fresh forecast without asking again";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// No GeoClue on the system bus: the default tile, set to the current location, shows the forecast of the time
// zone's city instead of a refusal.
class WeatherWithoutGeoClueProgramX11Test : public WeatherForecastProgramX11Test {
protected:
    bool hasGeoClue() const override { return false; }
    void SetUp() override {
        WeatherForecastProgramX11Test::SetUp();
        if (HasFatalFailure()) return;
        QProcessEnvironment environment = m_program.processEnvironment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        m_program.setProcessEnvironment(environment);
    }
};

TEST_F(WeatherWithoutGeoClueProgramX11Test, the_default_weather_tile_draws_the_forecast_of_the_time_zones_city) {
    const QString window = launch();
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));
    QRect sky;
    ASSERT_TRUE(test::waitUntil([&] { return clearSkyPixels(test::grabRootWindow(session()), *bar, sky) > 200; },
                                test::helperStartTimeout))
        << "the forecast's clear sky is on the tile; requests: " << m_server.requestCount(forecastPath);
    const auto requests = m_server.requests(forecastPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].target.contains(QStringLiteral("lat=52.5")))
        << "Berlin: " << requests[0].target.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
