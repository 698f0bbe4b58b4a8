// The quayline program with a timer, a day progress or a calendar tile on its bar, under Xvfb: a click starts the
// timer (its ring turns orange), a held press opens its panel; the day progress ring shows in the accent colour; a
// held press on the calendar or the clock tile opens the month panel.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace quayline {
namespace {

const QColor orange(255, 149, 0);

class ClockWidgetsProgramX11Test : public test::ProgramDockTest {
protected:
    // Starts the program with one single-slot stack of one widget (its instance JSON, or its type id alone) first
    // on its bar (no profile button before it), waits for the bar and rests the pointer on the tile until the bar
    // stops moving; returns the tile's square on the screen.
    QRect startWithTile(const QString& widget) {
        const QString widgets = widget.startsWith(u'{') ? QStringLiteral("\"widgetInstances\": [%1]").arg(widget)
                                                        : QStringLiteral("\"widgetIds\": [\"%1\"]").arg(widget);
        m_window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"single\", %1}']")
                              .arg(widgets));
        EXPECT_FALSE(m_window.isEmpty());
        std::optional<QRect> bar;
        EXPECT_TRUE(test::waitUntil([&] {
            bar = test::drawnPart(session(), m_window);
            return bar && bar->width() > bar->height();
        }));
        if (!bar) return {};
        // The tile is read from the bar at rest, before the pointer comes: once the pointer rests on it, the window's
        // shape also holds what the hover draws above the bar (the name, a grown tile).
        std::optional<QRect> last;
        int steady = 0;
        EXPECT_TRUE(test::waitUntil([&] {
            const std::optional<QRect> now = test::drawnPart(session(), m_window);
            steady = now && now == last ? steady + 1 : 0;
            last = now;
            return steady >= 5;
        }));
        if (!last) return {};
        const QRect tile(last->left(), last->top(), last->height(), last->height());
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        return tile;
    }
    int tilePixels(const QRect& tile, const QColor& colour) const {
        return test::colourCount(test::grabFramebuffer(session()), tile, colour, 30);
    }
    // Holds the button on the tile until a new window of the program as wide as a panel shows (not the tile's name,
    // which resting on it may show); its id, or empty.
    QString holdForPanel(int panelWidth) {
        const QSet<QString> before = visibleWindows();
        session().run("xdotool", {"mousedown", "1"});
        QString panel;
        test::waitUntil(
            [&] {
                for (const QString& id : visibleWindows())
                    if (!before.contains(id) && test::windowFrame(session(), id).width() >= panelWidth) panel = id;
                return !panel.isEmpty();
            },
            test::helperStartTimeout);
        session().run("xdotool", {"mouseup", "1"});
        return panel;
    }

    QString m_window;
};

TEST_F(ClockWidgetsProgramX11Test, a_click_starts_the_timer_and_a_held_press_opens_its_panel) {
    const QRect tile = startWithTile("timer");
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_EQ(tilePixels(tile, orange), 0) << "an idle ring is a faint orange";
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, orange) > 30; })) << "the running ring";
    EXPECT_FALSE(holdForPanel(272).isEmpty()) << "the held press opens the panel";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(ClockWidgetsProgramX11Test, the_day_progress_tile_shows_its_ring) {
    // The period furthest along, so the ring's arc is long enough to see.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const auto along = [&](const QDate& start, const QDate& end) {
        return double(start.startOfDay().msecsTo(now)) / double(start.startOfDay().msecsTo(end.startOfDay()));
    };
    const QDate weekStart = today.addDays(-((today.dayOfWeek() - int(QLocale().firstDayOfWeek()) + 7) % 7));
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    const std::vector<std::pair<const char*, double>> periods = {{"day", along(today, today.addDays(1))},
                                                                 {"week", along(weekStart, weekStart.addDays(7))},
                                                                 {"month", along(monthStart, monthStart.addMonths(1))},
                                                                 {"year", along(yearStart, yearStart.addYears(1))}};
    const auto furthest = *std::max_element(periods.begin(), periods.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    if (furthest.second < 0.05) GTEST_SKIP() << "every period has only just begun";
    const QRect tile = startWithTile(QStringLiteral("{\"id\": \"w1\", \"typeId\": \"dayProgress\", "
                                                    "\"options\": {\"period\": {\"string\": \"%1\"}}}")
                                         .arg(QString::fromLatin1(furthest.first)));
    ASSERT_FALSE(tile.isEmpty());
    // The bar is drawn in greys; the ring's arc is the one strong colour on it.
    const auto colourful = [&] {
        const QImage screen = test::grabFramebuffer(session());
        int count = 0;
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                count += c.hsvSaturationF() > 0.5 && c.valueF() > 0.3;
            }
        return count;
    };
    EXPECT_TRUE(test::waitUntil([&] { return colourful() > 20; })) << "the ring's arc in the accent colour";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// The calendar tile and the clock tile both open the month panel.
class MonthPanelProgramX11Test : public ClockWidgetsProgramX11Test, public testing::WithParamInterface<const char*> {};

TEST_P(MonthPanelProgramX11Test, a_held_press_on_the_tile_opens_the_month_panel) {
    const QRect tile = startWithTile(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_FALSE(holdForPanel(280).isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Tiles, MonthPanelProgramX11Test, testing::Values("calendar", "clock"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace quayline
