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
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
        return launchTile(magnified ? 2.0 : 0.0, QStringLiteral("{\"show.bluetooth\": {\"bool\": false}, "
                                                                "\"show.darkMode\": {\"bool\": false}}"));
    }
    // The tile with its options (a JSON object), magnified up to `scale` (0: not magnified).
    QString launchTile(double scale, const QString& options) {
        session().run("xdotool", {"mousemove", "10", "10"});
        return launch(
            QStringLiteral("'showProfileButton': False, 'enableMagnification': %1, 'magnificationScale': %2, "
                           "'widgetStackLibrary': ['{\"id\": ")
                .arg(scale > 0 ? "True" : "False")
                .arg(scale > 0 ? scale : 2.0, 0, 'f', 1) +
            QStringLiteral("\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": [{\"id\": "
                           "\"t1\", \"typeId\": \"quickToggles\", \"options\": %1}]}']")
                .arg(options));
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

// Where the two buttons of the magnified tile are drawn, as the middles of their circles along the bar: over the bar
// the circles are the first two wide runs of grey darker than the tile from the bar's leading end (the tile's outline
// makes narrow runs, the tile after this one is blue), and the row that cuts them widest passes through their
// middles. With a button under the pointer the tile is tinted and its circles darker than with none: the light
// circles count only where the dark ones are not there. Rows from the pointer down hold its picture.
// Other `rows` (from, to) may be searched, and `middleRow` is set to the row that cuts the circles widest.
std::optional<std::pair<double, double>> drawnButtons(const QImage& screen, const QRect& bar, const QRect& tile,
                                                      const QPoint& pointer,
                                                      std::optional<std::pair<int, int>> rows = std::nullopt,
                                                      int* middleRow = nullptr) {
    const auto [fromRow, toRow] = rows.value_or(std::pair(bar.top(), std::min(bar.bottom(), pointer.y() - 3)));
    for (const int lightest : {0xdd, 0xee}) {
        std::optional<std::pair<double, double>> best;
        int widest = 0;
        for (int y = std::max(0, fromRow); y < toRow; ++y) {
            std::vector<std::pair<int, int>> runs;
            std::optional<int> runStart;
            const int right = std::min(screen.width(), tile.right() + tile.width());
            for (int x = std::max(0, bar.left() - 2 * tile.width()); x <= right && runs.size() < 2; ++x) {
                bool grey = false;
                if (x < right) {
                    const QRgb pixel = screen.pixel(x, y);
                    const int spread = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) -
                                       std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                    grey = qGray(pixel) > 0x20 && qGray(pixel) <= lightest && spread < 16;
                }
                if (grey && !runStart) runStart = x;
                if (!grey && runStart && x - *runStart >= tile.width() / 4) runs.emplace_back(*runStart, x);
                if (!grey) runStart.reset();
            }
            if (runs.size() < 2) continue;
            const int width = (runs[0].second - runs[0].first) + (runs[1].second - runs[1].first);
            if (width <= widest) continue;
            widest = width;
            best = std::pair((runs[0].first + runs[0].second - 1) / 2.0, (runs[1].first + runs[1].second - 1) / 2.0);
            if (middleRow) *middleRow = y;
        }
        if (best) return best;
    }
    return std::nullopt;
}

class MagnifiedQuickTogglesX11Test : public QuickTogglesProgramX11Test {
protected:
    virtual QString launchMagnified() { return launchWithWifiAndKeepAwake(true); }
    void SetUp() override {
        QuickTogglesProgramX11Test::SetUp();
        if (HasFatalFailure()) return;
        const QString window = launchMagnified();
        ASSERT_FALSE(window.isEmpty());
        std::optional<QRect> bar;
        QImage screen;
        ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
        m_bar = *bar;
        m_tile = QRect(bar->left(), bar->top(), bar->height(), bar->height());
        // The strip above the tile magnified to twice its height, where the pill stands.
        const int top = std::max(0, bar->bottom() - 2 * m_tile.height() - 70);
        m_above = QRect(0, top, screen.width(), std::max(1, bar->bottom() - 2 * m_tile.height() - 4 - top));
    }
    void moveTo(const QPoint& point) {
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
        m_pointer = point;
    }
    // Once the pill and the tile under the resting pointer hold still: the pill's width and where the buttons are
    // drawn, and the face they were read from.
    struct Seen {
        int pill = 0;
        std::optional<std::pair<double, double>> buttons;
        QImage face;
    };
    // The bar's rows of the tile's neighbourhood above the pointer's picture, where the buttons are found: the pill
    // and the pointer's picture change with a move before the dock draws its answer.
    QImage faceIn(const QImage& screen) const {
        return screen.copy(QRect(0, m_bar.top(), m_tile.right() + m_tile.width(), m_pointer.y() - 3 - m_bar.top()));
    }
    // Only a face other than `aimedFrom`, the one a move was aimed from, answers that move: until the dock draws
    // its answer, the screen holds that face still, with the button aimed at under the pointer.
    Seen steadySight(const QImage& aimedFrom = {}) {
        QImage last;
        Seen seen;
        const bool steadied = test::waitUntil([&] {
            const QImage screen = test::grabFramebuffer(session());
            // The strip and the tile's neighbourhood: other cells of the bar may change on their own.
            const QImage now =
                screen.copy(QRect(0, m_above.top(), m_tile.right() + m_tile.width(), m_bar.bottom() - m_above.top()));
            seen = {pillWidth(screen.copy(m_above)), drawnButtons(screen, m_bar, m_tile, m_pointer), faceIn(screen)};
            const bool steady =
                !last.isNull() && now == last && seen.face != aimedFrom && seen.pill > 0 && seen.buttons;
            last = now;
            return steady;
        });
        if (!steadied)
            ADD_FAILURE() << "the magnified tile and its pill did not hold still on a face answering the move";
        return seen;
    }
    // Moves until the pointer rests where the chosen button's circle is drawn (moving makes the tile grow anew).
    Seen restOn(bool keepAwake) {
        Seen seen;
        QImage aimedFrom;
        for (int i = 0; i < 8; ++i) {
            seen = steadySight(aimedFrom);
            if (!seen.buttons) return seen;
            const int x = int(std::lround(keepAwake ? seen.buttons->second : seen.buttons->first));
            if (std::abs(x - m_pointer.x()) <= 1) break;
            aimedFrom = seen.face;
            moveTo({x, m_pointer.y()});
        }
        return seen;
    }
    // Which button is drawn under the pointer: the one whose circle's middle is nearer; none too near both.
    std::optional<bool> keepAwakeDrawnUnderPointer(const std::pair<double, double>& buttons) const {
        const double between = (buttons.first + buttons.second) / 2;
        if (std::abs(m_pointer.x() - between) < 4) return std::nullopt;
        return m_pointer.x() > between;
    }

    QRect m_bar;
    QRect m_tile;
    QRect m_above;
    QPoint m_pointer;
};

// Magnified, the tile's buttons grow about the pointer: the pill names the button drawn where the pointer rests,
// wherever that button lay at rest.
TEST_F(MagnifiedQuickTogglesX11Test, the_name_pill_names_the_button_drawn_under_the_pointer) {
    moveTo({m_tile.center().x(), m_tile.center().y()});
    const Seen wifi = restOn(false);
    ASSERT_TRUE(wifi.buttons) << "the magnified tile's buttons were not found";
    ASSERT_EQ(keepAwakeDrawnUnderPointer(*wifi.buttons), false) << "the pointer does not rest on Wi-Fi";
    ASSERT_GT(wifi.pill, 0) << "no pill over the magnified Wi-Fi button";
    const Seen keepAwake = restOn(true);
    ASSERT_TRUE(keepAwake.buttons);
    ASSERT_EQ(keepAwakeDrawnUnderPointer(*keepAwake.buttons), true) << "the pointer does not rest on Keep Awake";
    // The longer title makes the wider pill.
    EXPECT_GT(keepAwake.pill, wifi.pill) << "the pill still names Wi-Fi over the drawn Keep Awake button";
    const Seen wifiAgain = restOn(false);
    ASSERT_TRUE(wifiAgain.buttons);
    EXPECT_NEAR(wifiAgain.pill, wifi.pill, 2) << "the pill does not name Wi-Fi again";
}

// A pointer that lands on the tile in one jump and stays still: the tile grows about it after the views first saw
// it, and the pill ends naming the button the grown tile draws there, not the one that lay there at rest.
TEST_F(MagnifiedQuickTogglesX11Test, a_still_pointer_ends_naming_the_button_drawn_under_it_once_the_tile_grows) {
    // Two fifths along the tile at rest lies the resting Wi-Fi button; the grown tile draws Keep Awake there.
    moveTo({m_tile.left() + 2 * m_tile.width() / 5, m_tile.center().y()});
    const Seen landed = steadySight();
    ASSERT_TRUE(landed.buttons) << "the magnified tile's buttons were not found";
    const std::optional<bool> keepAwake = keepAwakeDrawnUnderPointer(*landed.buttons);
    ASSERT_TRUE(keepAwake) << "the pointer rests between the drawn buttons";
    // The pill over each drawn button, found by resting on it, to tell the two names apart.
    const Seen other = restOn(!*keepAwake);
    ASSERT_TRUE(other.buttons);
    ASSERT_NE(other.pill, landed.pill) << "the pill names the same button over both";
    EXPECT_EQ(landed.pill > other.pill, *keepAwake) << "the pill named the button that lay under the pointer at rest";
}

// Four switches, two rows of two, magnified three times: the top row, Dark Mode and Keep Awake, is drawn beyond the
// bar.
class FarMagnifiedQuickTogglesX11Test : public MagnifiedQuickTogglesX11Test {
protected:
    QString launchMagnified() override {
        return launchTile(
            3.0, QStringLiteral("{\"show.wifi\": {\"bool\": false}, \"show.bluetooth\": {\"bool\": false}, "
                                "\"show.hiddenFiles\": {\"bool\": true}, \"show.nightShift\": {\"bool\": true}}"));
    }
};

// A press on Keep Awake, drawn at the top right of the tile beyond the bar, takes an inhibition: it reaches that
// button, not the one drawn below it.
TEST_F(FarMagnifiedQuickTogglesX11Test, a_press_on_the_top_row_drawn_beyond_the_bar_reaches_that_button) {
    moveTo({m_tile.center().x(), m_tile.center().y()});
    // Keep Awake's circle as drawn: its middle, and the row that cuts it widest.
    const std::pair<int, int> aboveBar(m_bar.top() - 4 * m_tile.height(), m_bar.top());
    const auto drawnKeepAwake = [&]() -> std::optional<QPoint> {
        int row = 0;
        const auto buttons = drawnButtons(test::grabFramebuffer(session()), m_bar, m_tile, m_pointer, aboveBar, &row);
        return buttons ? std::optional(QPoint(int(std::lround(buttons->second)), row)) : std::nullopt;
    };
    // The circle is three times as wide as at rest: a pointer this near its middle rests on it.
    const int near = std::max(2, m_tile.width() / 8);
    // The pointer stays on the bar, where it keeps the magnification, until the face has grown far enough that its
    // top row is drawn well beyond the bar and Keep Awake is drawn over the pointer's place along the bar (the face
    // grows about the pointer: each move along the bar draws it a little elsewhere). A spot beyond the bar found on
    // a face still growing may lie off the face drawn when the pointer gets there, and the pointer leaves the dock.
    const int wholeRow = m_bar.top() - m_tile.height() / 2;
    std::optional<QPoint> keepAwake;
    for (int i = 0; i < 8; ++i) {
        test::waitUntil([&] {
            keepAwake = drawnKeepAwake();
            return keepAwake && keepAwake->y() <= wholeRow;
        });
        ASSERT_TRUE(keepAwake) << "the top row of the magnified tile was not found";
        if (keepAwake->y() > wholeRow || std::abs(keepAwake->x() - m_pointer.x()) <= 1) break;
        moveTo({keepAwake->x(), m_pointer.y()});
    }
    ASSERT_LE(keepAwake->y(), wholeRow) << "the top row is not drawn beyond the bar";
    ASSERT_LE(std::abs(keepAwake->x() - m_pointer.x()), near) << "Keep Awake is not drawn over the pointer";
    // Up onto the circle as drawn, then after it while the face, drawn about the pointer, settles around it: each
    // spot is taken from a face whose top row is drawn well beyond the bar, so the pointer stays over the face.
    for (int i = 0; i < 8 && (*keepAwake - m_pointer).manhattanLength() > near; ++i) {
        moveTo(*keepAwake);
        test::waitUntil([&] {
            keepAwake = drawnKeepAwake();
            return keepAwake && keepAwake->y() <= wholeRow;
        });
        ASSERT_TRUE(keepAwake) << "the top row went when the pointer moved onto it";
    }
    ASSERT_LE((*keepAwake - m_pointer).manhattanLength(), near) << "the pointer does not rest on Keep Awake";
    ASSERT_LT(m_pointer.y(), m_bar.top() - 4) << "the top row is not drawn beyond the bar";
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return m_screenSaver.held().size() == 1; }, test::helperStartTimeout))
        << "the press on the drawn Keep Awake button took no inhibition";
}

} // namespace
} // namespace quayline
