// The quayline program with a weather tile on its bar, started as a new user's: the tile's sky is on screen and
// moves (the sun's glow pulses), and a click on it opens the weather panel. The tests turn the forecast service off,
// so the tile keeps its faded clear-day sky and the panel says why it has no forecast.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <optional>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class WeatherTileProgramX11Test : public test::ProgramDockTest {};

TEST_F(WeatherTileProgramX11Test, without_a_forecast_the_weather_tile_shows_its_faded_sky_and_a_click_opens_its_panel) {
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                                  "\"widgetIds\": [\"weather\"]}']");
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));
    const QPoint tile = test::firstItemCentre(*bar);
    // High on the tile's trailing side.
    const QRect glow(tile.x(), bar->top() + 4, bar->height() / 2 - 4, bar->height() / 3);

    // The clear-day sky's blue shows in the tile, faded and still: the tests reach no forecast service.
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

    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(
        session().run("xdotool", {"mousemove", QString::number(tile.x()), QString::number(tile.y()), "click", "1"}));
    const QString panel = waitForNewWindow(before);
    EXPECT_FALSE(panel.isEmpty()) << "the click opens the weather panel";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
