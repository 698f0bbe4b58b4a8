// The quayline program with a weather tile on its bar, started as a new user's: the tile's sky is on screen and
// moves (the sun's glow pulses), and a click on it opens the weather panel. The build names no weather service,
// so the tile keeps its faded clear-day sky and the panel says why it has no forecast.

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramDock.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <optional>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class WeatherTileProgramX11Test : public test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
    }
    void TearDown() override {
        if (m_program.state() == QProcess::NotRunning) return;
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) m_program.kill();
        m_program.waitForFinished(5000);
    }
    QSet<QString> visibleWindows() const {
        const auto out =
            session().run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_program.processId())});
        if (!out) return {};
        const QStringList lines = QString::fromUtf8(*out).split(u'\n', Qt::SkipEmptyParts);
        return QSet<QString>(lines.begin(), lines.end());
    }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    QProcess m_program;
};

TEST_F(WeatherTileProgramX11Test, the_weather_tile_shows_a_moving_sky_and_a_click_opens_its_panel) {
    ASSERT_TRUE(test::writeProgramPreferences(
        m_folder, "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"weather\"]}']"));
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));
    const QPoint tile(bar->left() + bar->height() / 2, bar->center().y());
    // Around the sun's glow, high on the tile's trailing side.
    const QRect glow(tile.x(), bar->top() + 4, bar->height() / 2 - 4, bar->height() / 3);

    // The clear-day sky's blue shows in the tile once its loop is drawn, and one grab differs from the next.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QImage screen = test::grabRootWindow(session());
            int blue = 0; // the sky, faded over the bar: clearly bluer than it is red
            for (int y = glow.top(); y <= glow.bottom(); ++y)
                for (int x = glow.left(); x <= glow.right(); ++x) {
                    const QColor c = screen.pixelColor(x, y);
                    blue += c.blue() > c.red() + 25;
                }
            return blue > 10;
        },
        test::helperStartTimeout))
        << "the sky is on the tile";
    QImage previous = test::grabRootWindow(session()).copy(glow);
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QImage next = test::grabRootWindow(session()).copy(glow);
            const bool moved = test::differingPixels(previous, next) > 0;
            previous = next;
            return moved;
        },
        20s))
        << "the sun's glow pulses";

    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(
        session().run("xdotool", {"mousemove", QString::number(tile.x()), QString::number(tile.y()), "click", "1"}));
    QString panel;
    EXPECT_TRUE(test::waitUntil(
        [&] {
            for (const QString& id : visibleWindows())
                if (!before.contains(id)) panel = id;
            return !panel.isEmpty();
        },
        test::helperStartTimeout))
        << "the click opens the weather panel";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
