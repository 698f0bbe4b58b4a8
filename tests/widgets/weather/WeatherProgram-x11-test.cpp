// The quayline program with a weather slot on its bar, started as a new user is, on a desktop whose system bus
// (a private one) carries a GeoClue stand-in. The pointer over the slot has the dock ask ahead for the weather's
// place: GeoClue is asked once with our desktop id, and stopped once it has answered.

#include "FakeGeoClue.h"
#include "platform/x11/BusConnections.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <optional>

namespace quayline {
namespace {

class WeatherProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_systemBus.isRunning()) << m_systemBus.errorMessage().toStdString();
        ASSERT_TRUE(m_geoClue.publish(m_systemConnections.open()));
    }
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

} // namespace
} // namespace quayline
