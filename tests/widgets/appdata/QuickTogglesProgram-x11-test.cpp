// The quayline program with a quick toggles tile first on its bar, under Xvfb, over stand-ins of NetworkManager (on a
// private bus that stands for the system bus) and the session's screen saver: a click on the Wi-Fi button switches
// NetworkManager's radio off, a click on Keep Awake takes one inhibition, and quitting gives it back; the name pill
// over the tile names the button under the pointer.

#include "support/FakeQuickToggleServices.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

namespace quayline {
namespace {

class QuickTogglesProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("quick-toggles-services")));
        ASSERT_TRUE(m_networkManager.publish(*m_connection));
        // The screen saver answers on a thread of its own, so it answers while the test waits for the program.
        m_screenSaverThread.start();
        m_screenSaver.moveToThread(&m_screenSaverThread);
        ASSERT_TRUE(m_screenSaver.publish(*m_connection));
    }
    void TearDown() override {
        ProgramDockTest::TearDown();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("quick-toggles-services"));
        m_screenSaverThread.quit();
        m_screenSaverThread.wait();
    }
    // Two buttons side by side, Wi-Fi then Keep Awake, unmagnified, so they stay where the settled bar shows them
    // (or magnified to twice their size).
    QString launchWithWifiAndKeepAwake(bool magnified = false) {
        session().run("xdotool", {"mousemove", "10", "10"});
        return launch(
            QStringLiteral("'showProfileButton': False, 'enableMagnification': %1, 'magnificationScale': 2.0, "
                           "'widgetStackLibrary': ['{\"id\": ")
                .arg(magnified ? "True" : "False") +
            QStringLiteral("\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": [{\"id\": "
                           "\"t1\", \"typeId\": \"quickToggles\", \"options\": {\"show.bluetooth\": {\"bool\": "
                           "false}, \"show.darkMode\": {\"bool\": false}}}]}']"));
    }
    void clickAt(const QPoint& point) {
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
        session().run("xdotool", {"click", "1"});
    }

    std::unique_ptr<QDBusConnection> m_connection;
    test::FakeNetworkManager m_networkManager{true};
    test::FakeScreenSaverInhibitor m_screenSaver;
    QThread m_screenSaverThread;
};

TEST_F(QuickTogglesProgramX11Test, a_click_switches_the_radio_and_keep_awake_is_given_back_at_quit) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    m_program.setProcessEnvironment(environment);
    const QString window = launchWithWifiAndKeepAwake();
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
    const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
    const QPoint wifi(tile.left() + tile.width() / 4 + 1, tile.center().y());
    const QPoint keepAwake(tile.left() + 3 * tile.width() / 4 - 1, tile.center().y());

    clickAt(wifi);
    ASSERT_TRUE(test::waitUntil([&] { return !m_networkManager.wirelessEnabled(); }, test::helperStartTimeout))
        << "the click did not reach NetworkManager";
    EXPECT_EQ(m_networkManager.setCalls(), 1);

    clickAt(keepAwake);
    ASSERT_TRUE(test::waitUntil([&] { return m_screenSaver.held().size() == 1; }, test::helperStartTimeout))
        << "keep awake took no inhibition";

    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(10000));
    EXPECT_TRUE(test::waitUntil([&] { return m_screenSaver.held().isEmpty(); }))
        << "the inhibition outlived the program";
    EXPECT_EQ(m_screenSaver.inhibitCalls(), 1);
    EXPECT_EQ(m_screenSaver.unInhibitCalls(), 1);
}

// How wide the pill is: the span of the light columns in the strip above the bar, which is dark without it.
int pillWidth(const QImage& strip) {
    int left = strip.width();
    int right = -1;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (qGray(strip.pixel(x, y)) > 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

TEST_F(QuickTogglesProgramX11Test, the_name_pill_names_the_button_under_the_pointer) {
    const QString window = launchWithWifiAndKeepAwake();
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
    const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
    // The strip above the bar where the pill stands.
    const QRect above(0, std::max(0, bar->top() - 60), screen.width(), std::min(60, bar->top()));
    ASSERT_EQ(pillWidth(screen.copy(above)), 0);
    // The pill's width once it holds still over the strip.
    const auto pillWidthAt = [&](const QPoint& point, int other) {
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
        QImage last;
        int width = 0;
        test::waitUntil([&] {
            const QImage now = test::grabFramebuffer(session()).copy(above);
            width = pillWidth(now);
            const bool steady = now == last && width > 0 && width != other;
            last = now;
            return steady;
        });
        return width;
    };
    // Wi-Fi, then Keep Awake, side by side: the longer title makes the wider pill.
    const int wifi = pillWidthAt({tile.left() + tile.width() / 4 + 1, tile.center().y()}, 0);
    ASSERT_GT(wifi, 0) << "no pill over the Wi-Fi button";
    const int keepAwake = pillWidthAt({tile.left() + 3 * tile.width() / 4 - 1, tile.center().y()}, wifi);
    EXPECT_GT(keepAwake, wifi) << "the pill still names Wi-Fi over Keep Awake";
    const int wifiAgain = pillWidthAt({tile.left() + tile.width() / 4 + 1, tile.center().y()}, keepAwake);
    // Slid back over the tile, it may land a pixel off where it first stood.
    EXPECT_NEAR(wifiAgain, wifi, 2) << "the pill does not name Wi-Fi again";
}

// Magnified, the tile's buttons grow about the pointer, and the pointer's point is mapped through the magnification:
// two fifths of the way along the resting tile lies the resting Wi-Fi button, but the magnified Keep Awake button.
TEST_F(QuickTogglesProgramX11Test, the_name_pill_names_the_button_under_the_pointer_on_a_magnified_tile) {
    const QString window = launchWithWifiAndKeepAwake(true);
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
    const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
    // The strip above the tile magnified to twice its height, where the pill stands.
    const int top = std::max(0, bar->bottom() - 2 * tile.height() - 70);
    const QRect above(0, top, screen.width(), std::max(1, bar->bottom() - 2 * tile.height() - 4 - top));
    const auto pillWidthAt = [&](const QPoint& point) {
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
        QImage last;
        int width = 0;
        test::waitUntil([&] {
            const QImage now = test::grabFramebuffer(session()).copy(above);
            width = pillWidth(now);
            const bool steady = now == last && width > 0;
            last = now;
            return steady;
        });
        return width;
    };
    const int wifi = pillWidthAt({tile.left() + tile.width() / 4, tile.center().y()});
    ASSERT_GT(wifi, 0) << "no pill over the magnified Wi-Fi button";
    const int magnifiedKeepAwake = pillWidthAt({tile.left() + 2 * tile.width() / 5, tile.center().y()});
    EXPECT_GT(magnifiedKeepAwake, wifi) << "the pill names the button of the resting tile";
}

} // namespace
} // namespace quayline
