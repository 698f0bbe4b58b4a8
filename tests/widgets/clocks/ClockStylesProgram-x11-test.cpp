// The quayline program started as a new user is, with a clock in a double slot of its bar, in each of the clock's
// styles: the tile shows the style's own face on the real dock; the world clock's tile opens its panel on a click
// and the plain clock's analog face plays its second hand.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <optional>

namespace quayline {
namespace {

struct StyleCase {
    const char* name;
    const char* options; // the instance's options, as stored JSON
    QColor colour;       // a colour only that style's face draws, over at least `minimum` pixels
    int tolerance;
    int minimum;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockStylesProgramX11Test : public test::ProgramDockTest, public testing::WithParamInterface<StyleCase> {
protected:
    // Starts the program with the clock as the first stack's widget and waits for the bar to settle; the bar's
    // rectangle on screen.
    std::optional<QRect> startWithClock(const char* options) {
        const QString instance =
            QStringLiteral("{\\\"id\\\": \\\"c1\\\", \\\"typeId\\\": \\\"clock\\\", \\\"options\\\": %1}")
                .arg(QString::fromLatin1(options).replace(u'"', QStringLiteral("\\\"")));
        const QString stack = QStringLiteral("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": "
                                             "\"double\", \"widgetInstances\": [%1]}'], ")
                                  .arg(instance);
        // The overlap clock's hour takes the custom accent colour.
        const QString accent = QStringLiteral("'customAccentColor': '{\"blue\": 0, \"green\": 0, \"red\": 1}'");
        // The ring face's hour arc grows from nothing at twelve: the program keeps a zone where it is past eight.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const int hoursEastOfUtc = (8 - QDateTime::currentDateTimeUtc().time().hour() + 24) % 24;
        environment.insert(QStringLiteral("TZ"), QStringLiteral("EIG-%1").arg(hoursEastOfUtc));
        m_program.setProcessEnvironment(environment);
        const QString window = launch(stack + accent);
        if (window.isEmpty()) return std::nullopt;
        // The bar slides in and lays out: two looks in a row agree on where it is once it has. Its faces change
        // by the second (the analog face's hand), so the screen itself is never waited on to stand still.
        std::optional<QRect> bar;
        const bool settled = test::waitUntil(
            [&] {
                const std::optional<QRect> previous = bar;
                bar = test::drawnPart(session(), window);
                return bar && bar->width() > bar->height() && bar == previous;
            },
            test::helperStartTimeout);
        if (!settled) return std::nullopt;
        return bar;
    }
};

TEST_P(ClockStylesProgramX11Test, the_tile_on_the_dock_shows_the_styles_face) {
    const StyleCase& c = GetParam();
    const std::optional<QRect> bar = startWithClock(c.options);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::colourCount(test::grabRootWindow(session()), *bar, c.colour, c.tolerance) > c.minimum; },
        test::helperStartTimeout))
        << "no " << c.name << " face on the bar";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ClockStylesProgramX11Test,
    testing::Values(StyleCase{"flip", R"({"variant": {"string": "flipClock"}})", QColor(51, 51, 51), 2, 250},
                    StyleCase{"pixel", R"({"variant": {"string": "pixelClock"}, "color": {"string": "amber"}})",
                              QColor(255, 173, 25), 12, 20},
                    StyleCase{"ring", R"({"variant": {"string": "ringClock"}})", QColor(255, 56, 94), 12, 20},
                    StyleCase{"overlap", R"({"variant": {"string": "overlapClock"}})", QColor(255, 0, 0), 12, 20}),
    [](const auto& info) { return std::string(info.param.name); });

class ClockProgramX11Test : public ClockStylesProgramX11Test {};

TEST_F(ClockProgramX11Test, a_click_on_the_world_clock_opens_its_panel_of_cities) {
    const std::optional<QRect> bar = startWithClock(R"({"variant": {"string": "worldClock"}})");
    ASSERT_TRUE(bar);
    // New York, London and Tokyo: a night or a day tile, whichever the hour; the first tile's sky, found at the same
    // place in two looks in a row once the bar stands still.
    QRect tile;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QImage screen = test::grabRootWindow(session());
            const QRect previous = tile;
            tile = QRect();
            for (const QColor sky : {QColor(41, 43, 92), QColor(77, 153, 242), QColor(50, 124, 227)}) {
                const QRect found = test::colourBounds(screen, *bar, sky, 20);
                if (found.width() > 10) {
                    tile = found;
                    break;
                }
            }
            return tile.isValid() && tile == previous;
        },
        test::helperStartTimeout));
    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(session().run("xdotool", {"mousemove", QString::number(tile.center().x()),
                                          QString::number(tile.center().y()), "click", "1"}));
    const QString panel = waitForNewWindow(before);
    EXPECT_FALSE(panel.isEmpty());
    const auto geometry = session().run("xdotool", {"getwindowgeometry", "--shell", panel});
    ASSERT_TRUE(geometry);
    int width = 0, height = 0;
    for (const QString& line : QString::fromUtf8(*geometry).split(u'\n')) {
        if (line.startsWith("WIDTH=")) width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT=")) height = line.mid(7).toInt();
    }
    EXPECT_GE(width, 280) << "the panel's width";
    EXPECT_GE(height, 3 * 40) << "three rows of cities";
}

// The plain clock in a double slot shows its analog face: a black disc with the red second hand, which moves on
// between two looks a few seconds apart.
TEST_F(ClockProgramX11Test, the_plain_clock_in_a_long_slot_plays_its_analog_faces_second_hand) {
    const std::optional<QRect> bar = startWithClock("{}");
    ASSERT_TRUE(bar);
    QImage first;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            first = test::grabRootWindow(session());
            return test::colourCount(first, *bar, QColor(255, 0, 0), 40) > 4 &&
                   test::colourCount(first, *bar, QColor(0, 0, 0), 4) > 100;
        },
        test::helperStartTimeout))
        << "no analog face on the bar";
    // The disc around the red hand and centre dot.
    const QPoint centre = test::colourBounds(first, *bar, QColor(255, 0, 0), 40).center();
    const int radius = bar->height() * 4 / 10;
    const QRect disc(centre - QPoint(radius, radius), QSize(2 * radius, 2 * radius));
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::differingPixels(test::grabRootWindow(session()).copy(disc), first.copy(disc)) > 0; },
        std::chrono::seconds(20)))
        << "the second hand did not move";
}

} // namespace
} // namespace quayline
