// The quayline program with a weather slot on its bar, started as a new user is, on a desktop whose system bus
// (a private one) carries a GeoClue stand-in. The pointer over the slot has the dock ask ahead for the weather's
// place: GeoClue is asked once with our desktop id, and stopped once it has answered. With its forecasts pointed at
// a point-forecast server of the test's own (trusted through SSL_CERT_FILE), the default dock's weather tile asks
// once for the located point, with four decimals and the program's name, and draws the forecast's clear day sky at
// full strength; a click opens its panel. With no forecast to be had, the panel shows the tile's unavailable state,
// and nothing of the window beneath reads through it, composited or not.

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
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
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

// How much of an area is white: the cloud and the words over the faded sky.
int whitePixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 235 && c.green() > 235 && c.blue() > 235;
        }
    return count;
}

// The largest difference in any channel between two looks of the same place.
int widestApart(const QImage& a, const QImage& b) {
    int widest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            widest = std::max(
                {widest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return widest;
}

// Where a panel without a forecast says so.
QRect middle(const QImage& panel) {
    return QRect(panel.width() / 4, panel.height() / 3, panel.width() / 2, panel.height() / 2);
}

// The weather panel of a place whose forecast cannot be had (the service does not answer), opened from a weather
// slot over a white window and then over a black one: it shows what the tile shows, the faded clear sky and
// "Weather unavailable", no rows of dashes, and nothing of the window beneath reads through it.
class WeatherPanelOverWindowsX11Test : public WeatherProgramX11Test {
protected:
    bool hasGeoClue() const override { return false; }
    void SetUp() override {
        WeatherProgramX11Test::SetUp();
        if (HasFatalFailure()) return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBus.address());
        // Nothing listens on port 1: every request fails at once.
        environment.insert(QStringLiteral("QUAYLINE_FORECAST_URL"),
                           QStringLiteral("https://127.0.0.1:1/weatherapi/locationforecast/2.0/complete"));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        m_program.setProcessEnvironment(environment);
    }
    void TearDown() override {
        for (test::XvfbSession::StartedClient& client : m_clients)
            if (client.process) {
                client.process->kill();
                client.process->waitForFinished(5000);
            }
        WeatherProgramX11Test::TearDown();
    }
    // A window of one colour with text of the other over the whole screen, below the dock.
    void cover(const QColor& paper, const QColor& ink) {
        test::XvfbSession::StartedClient client = session().startClientWindow(
            QStringLiteral("xterm"),
            {QStringLiteral("-bg"), paper.name(), QStringLiteral("-fg"), ink.name(), QStringLiteral("-geometry"),
             QStringLiteral("210x60+0+0"), QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("yes 'Choose your displays' | head -c 12000; exec sleep 1000")});
        ASSERT_NE(client.window, 0u) << session().errorMessage().toStdString();
        m_clients << client;
    }
    // The panel as it shows once the weather tile's click has opened it, it holds still and it says the weather is
    // unavailable (its load has failed); as it last showed when it does not.
    QImage openPanel(const QRect& bar) {
        const QPoint tile(bar.left() + bar.height() + (bar.width() / 2 - bar.height()) / 2, bar.center().y());
        const QSet<QString> before = visibleWindows();
        if (!session().run("xdotool",
                           {"mousemove", QString::number(tile.x()), QString::number(tile.y()), "click", "1"}))
            return {};
        const QString panel = waitForNewWindow(before);
        if (panel.isEmpty()) return {};
        QImage last;
        test::waitUntil([&] {
            const QRect frame = test::windowFrame(session(), panel);
            if (frame.width() < 200) return false;
            const QImage now = test::grabFramebuffer(session()).copy(frame);
            const bool steady = now == last;
            last = now;
            return steady && whitePixels(now, middle(now)) > 100;
        });
        return last;
    }
    bool closePanel() {
        const QSet<QString> shown = visibleWindows();
        // A click elsewhere puts the panel away.
        if (!session().run("xdotool", {"mousemove", "600", "200", "click", "1"})) return false;
        return test::waitUntil([&] { return visibleWindows().size() < shown.size(); });
    }
    QList<test::XvfbSession::StartedClient> m_clients;
};

TEST_F(WeatherPanelOverWindowsX11Test, shows_the_tiles_unavailable_state_and_nothing_of_the_window_beneath) {
    ASSERT_NO_FATAL_FAILURE(cover(Qt::white, Qt::black));
    const QString dock = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                                "\"widgetIds\": [\"weather\"]}']");
    ASSERT_FALSE(dock.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::optional<QRect> previous = bar;
            bar = test::drawnPart(session(), dock);
            return bar && bar->width() > bar->height() && bar == previous;
        },
        test::helperStartTimeout));

    // Without a compositor: the title over the faded sky, the cloud and "Weather unavailable", and no rows below.
    const QImage plain = openPanel(*bar);
    ASSERT_FALSE(plain.isNull()) << "the click opened no panel";
    EXPECT_LT(plain.height(), 200) << "no rows of dashes under it";
    EXPECT_GT(whitePixels(plain, middle(plain)), 100) << "the cloud and Weather unavailable across the middle";
    ASSERT_TRUE(closePanel());

    // Blended by a compositor, over the white window and then over a black one, the panel looks the same: the text
    // beneath does not read through it.
    ASSERT_TRUE(session().startCompositor());
    const auto stop = qScopeGuard([&] { session().stopCompositor(); });
    const QImage overWhite = openPanel(*bar);
    ASSERT_FALSE(overWhite.isNull());
    ASSERT_TRUE(closePanel());
    ASSERT_NO_FATAL_FAILURE(cover(Qt::black, Qt::white));
    const QImage overBlack = openPanel(*bar);
    ASSERT_FALSE(overBlack.isNull());
    ASSERT_EQ(overWhite.size(), overBlack.size());
    // Inside its rounded corners; one step of rounding in each blend.
    const QRect inside = overWhite.rect().adjusted(24, 24, -24, -24);
    EXPECT_LE(widestApart(overWhite.copy(inside), overBlack.copy(inside)), 1);
}

} // namespace
} // namespace quayline
