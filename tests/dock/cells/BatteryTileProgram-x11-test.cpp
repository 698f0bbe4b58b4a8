// The quayline program with a battery tile on its bar, started as a new user is, reading a UPower stand-in on a
// private bus that stands for the system bus: the tile shows the battery's level and follows its changes.

#include "support/FakeUPower.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>

#include <optional>

namespace quayline {
namespace {

const QColor red(255, 59, 48);
const QColor green(52, 199, 89);

class BatteryTileProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("battery-tile-upower")));
        ASSERT_TRUE(m_upower.publish(*m_connection));
    }
    void TearDown() override {
        ProgramDockTest::TearDown();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("battery-tile-upower"));
    }

    std::unique_ptr<QDBusConnection> m_connection;
    test::FakeUPower m_upower;
};

TEST_F(BatteryTileProgramX11Test, the_tile_shows_the_batterys_level_and_follows_its_changes) {
    m_upower.change(test::FakeUPower::battery(12, 2, 45 * 60, 0));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    m_program.setProcessEnvironment(environment);
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                                  "\"widgetIds\": [\"battery\"]}']");
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    // A low battery on battery power: a red gauge on the bar.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            bar = test::drawnPart(session(), window);
            return bar && test::colourCount(test::grabRootWindow(session()), *bar, red, 30) > 30;
        },
        test::helperStartTimeout))
        << "no red battery on the bar";
    const QRect gauge = test::colourBounds(test::grabRootWindow(session()), *bar, red, 30);
    EXPECT_GT(gauge.width(), gauge.height()) << "the battery lies on its side";

    // Plugged in: the same gauge turns green.
    m_upower.change(test::FakeUPower::battery(85, 1, 0, 30 * 60));
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QImage screen = test::grabRootWindow(session());
            return test::colourCount(screen, *bar, green, 30) > 30 && test::colourCount(screen, *bar, red, 30) == 0;
        },
        test::helperStartTimeout))
        << "the tile did not follow the change";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
