// The quayline program with a weather slot in its "Sun Cycle" style on its bar, started as a new user is, for a
// stored place where the Sun stands high now: the tile shows the day sky and its curve, and a click opens its panel.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "widgets/weather/SolarDay.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QSet>

#include <cmath>
#include <optional>

namespace quayline {
namespace {

// The day sky's top colour.
const QColor daySky(38, 107, 217);

class SunCycleProgramX11Test : public test::ProgramDockTest {};

TEST_F(SunCycleProgramX11Test, the_tile_shows_the_day_sky_at_its_place_and_a_click_opens_its_panel) {
    // On the equator where it is about noon now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const double hours = now.time().msecsSinceStartOfDay() / 3600000.0;
    const double longitude = std::remainder((12 - hours) * 15, 360);
    ASSERT_GT(SolarDay::elevation(now.addSecs(120), 0, longitude), 45);
    const QString instance =
        QStringLiteral("{\"id\": \"sun-1\", \"typeId\": \"weather\", \"contentScale\": 1, "
                       "\"builtInSettings\": {\"kind\": \"weather\", \"weather\": {\"temperatureUnit\": \"system\", "
                       "\"useCurrentLocation\": false, \"locationLat\": 0.5, \"locationLon\": %1, "
                       "\"locationName\": \"Noon\"}}, \"options\": {\"variant\": {\"string\": \"sunCycle\"}}}")
            .arg(longitude, 0, 'f', 4);
    const QString entry = QStringLiteral("{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                                         "\"widgetInstances\": [%1]}")
                              .arg(instance);
    const QString window = launch("'widgetStackLibrary': ['" + entry + "']");
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QRect sky;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            bar = test::drawnPart(session(), window);
            if (!bar) return false;
            sky = test::colourBounds(test::grabRootWindow(session()), *bar, daySky, 12);
            return sky.width() > bar->height() / 2;
        },
        test::helperStartTimeout))
        << "no day sky on the bar";
    // The curve's white strokes and the times lie over the sky (the card's rounded clip takes the curve's ends).
    const QImage screen = test::grabRootWindow(session());
    EXPECT_GT(test::colourCount(screen, sky, Qt::white, 30), 10) << "no curve or text over the sky";

    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(sky.center().x()), QString::number(sky.center().y()), "click", "1"}));
    const QString panel = waitForNewWindow(before);
    ASSERT_FALSE(panel.isEmpty()) << "no panel opened";
    QRect frame;
    EXPECT_TRUE(test::waitUntil([&] {
        frame = test::windowFrame(session(), panel);
        return frame.width() >= 300 && test::colourCount(test::grabRootWindow(session()), frame, Qt::white, 30) > 200;
    })) << "the panel shows no events";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
