// The quayline program with a timer, a day progress or a calendar tile on its bar, under Xvfb: a click starts the
// timer (its ring turns orange), a held press opens its panel; the day progress ring shows in the accent colour; a
// held press on the calendar tile opens the month panel.

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramDock.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QProcess>
#include <QSet>

#include <optional>

namespace quayline {
namespace {

const QColor orange(255, 149, 0);

class ClockWidgetsProgramX11Test : public test::X11Test {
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
    // Starts the program with one single-slot stack of `typeId`, waits for its bar and rests the pointer on the
    // tile until the bar stops moving; returns the tile's square on the screen.
    QRect startWithTile(const char* typeId) {
        EXPECT_TRUE(test::writeProgramPreferences(
            m_folder, QStringLiteral("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": "
                                     "\"single\", \"widgetIds\": [\"%1\"]}']")
                          .arg(QString::fromLatin1(typeId))));
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
        EXPECT_TRUE(m_program.waitForStarted());
        m_window = test::waitForDockWindow(session(), m_program.processId());
        EXPECT_FALSE(m_window.isEmpty());
        std::optional<QRect> bar;
        EXPECT_TRUE(test::waitUntil([&] {
            bar = test::drawnPart(session(), m_window);
            return bar && bar->width() > bar->height();
        }));
        if (!bar) return {};
        const QPoint tile(bar->left() + bar->height() / 2, bar->center().y());
        session().run("xdotool", {"mousemove", QString::number(tile.x()), QString::number(tile.y())});
        std::optional<QRect> last;
        int steady = 0;
        test::waitUntil([&] {
            const std::optional<QRect> now = test::drawnPart(session(), m_window);
            steady = now && now == last ? steady + 1 : 0;
            last = now;
            return steady >= 5;
        });
        const QRect drawn = last.value_or(*bar);
        return {drawn.left(), drawn.top(), drawn.height(), drawn.height()};
    }
    int tilePixels(const QRect& tile, const QColor& colour) const {
        return test::colourCount(test::grabFramebuffer(session()), tile, colour, 30);
    }
    // Holds the button on the tile until a new window of the program shows; its id, or empty.
    QString holdForPanel() {
        const QSet<QString> before = visibleWindows();
        session().run("xdotool", {"mousedown", "1"});
        QString panel;
        test::waitUntil(
            [&] {
                for (const QString& id : visibleWindows())
                    if (!before.contains(id)) panel = id;
                return !panel.isEmpty();
            },
            test::helperStartTimeout);
        session().run("xdotool", {"mouseup", "1"});
        return panel;
    }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    QProcess m_program;
    QString m_window;
};

TEST_F(ClockWidgetsProgramX11Test, a_click_starts_the_timer_and_a_held_press_opens_its_panel) {
    const QRect tile = startWithTile("timer");
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_EQ(tilePixels(tile, orange), 0) << "an idle ring is a faint orange";
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, orange) > 30; })) << "the running ring";
    EXPECT_FALSE(holdForPanel().isEmpty()) << "the held press opens the panel";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(ClockWidgetsProgramX11Test, the_day_progress_tile_shows_its_ring) {
    const QRect tile = startWithTile("dayProgress");
    ASSERT_FALSE(tile.isEmpty());
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, accent) + tilePixels(tile, accent.darker(130)) > 0; }))
        << "the ring in the accent colour";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(ClockWidgetsProgramX11Test, a_held_press_on_the_calendar_tile_opens_the_month_panel) {
    const QRect tile = startWithTile("calendar");
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_FALSE(holdForPanel().isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
