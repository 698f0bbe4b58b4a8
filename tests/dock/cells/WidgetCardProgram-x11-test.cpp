// The quayline program with a widget stack on its bar, started as a new user is: the tile's card is drawn from the
// widget card settings and follows them when another program rewrites the preferences, a hovered tile's card
// takes the hover tint and comes to rest, and a resting pointer fans out a deck's cards behind the one in front
// without showing their faces through it.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace quayline {
namespace {

const QColor magenta(255, 0, 255);
const QColor cyan(0, 255, 255);

QString cardEntries(const char* colour) {
    return QStringLiteral("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                          "\"widgetIds\": [\"showDesktop\"]}'], 'widgetCardBackgroundFill': 'solidColor', "
                          "'widgetCardCustomBackgroundOpacity': 1.0, 'widgetCardStrokeEnabled': False, "
                          "'widgetCardGlimmerEnabled': False, 'widgetCardBackgroundColor': '%1'")
        .arg(QString::fromLatin1(colour));
}

using WidgetCardProgramX11Test = test::ProgramDockTest;

TEST_F(WidgetCardProgramX11Test, the_tiles_card_follows_the_widget_card_settings) {
    const QString window = launch(cardEntries(R"({\"red\": 1, \"green\": 0, \"blue\": 1})"));
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            bar = test::drawnPart(session(), window);
            return bar && test::colourCount(test::grabRootWindow(session()), *bar, magenta, 8) > 200;
        },
        test::helperStartTimeout))
        << "no magenta card on the bar";

    // Another colour written from outside: the same tile's card turns to it.
    ASSERT_TRUE(test::writeProgramPreferences(m_folder, cardEntries(R"({\"red\": 0, \"green\": 1, \"blue\": 1})")));
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QImage screen = test::grabRootWindow(session());
            return test::colourCount(screen, *bar, cyan, 8) > 200 && test::colourCount(screen, *bar, magenta, 8) == 0;
        },
        test::helperStartTimeout))
        << "the card did not follow the setting";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// Wake-ups of the program's main thread so far (its voluntary context switches); -1 when unreadable.
long long mainThreadWakeUps(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLongLong();
    return -1;
}

// Fewer wake-ups of the main thread in a second than this: nothing runs frames.
constexpr long long quietSecond = 20;

// Pixels of `area` that show the plain grey card in `before` and the same grey shifted evenly by the tint in
// `after`: the 0.08 tint of the text colour moves 128 by about 10, whichever way.
int tintedCardPixels(const QImage& before, const QImage& after, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor b = before.pixelColor(x, y);
            const QColor a = after.pixelColor(x, y);
            if (std::abs(b.red() - 128) > 2 || std::abs(b.green() - 128) > 2 || std::abs(b.blue() - 128) > 2) continue;
            const int shift = a.red() - b.red();
            if (std::abs(shift) >= 6 && std::abs(shift) <= 14 && std::abs(a.green() - b.green() - shift) <= 2 &&
                std::abs(a.blue() - b.blue() - shift) <= 2)
                ++count;
        }
    return count;
}

TEST_F(WidgetCardProgramX11Test,
       a_hovered_deck_tile_takes_the_tint_and_the_program_goes_quiet_between_the_hints_lifts) {
    session().run("xdotool", {"mousemove", "640", "100"});
    const QString window = launch(
        QStringLiteral("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                       "\"widgetIds\": [\"showDesktop\", \"trash\"]}'], 'widgetCardBackgroundFill': 'solidColor', "
                       "'widgetCardCustomBackgroundOpacity': 1.0, 'widgetCardStrokeEnabled': False, "
                       "'widgetCardGlimmerEnabled': False, "
                       "'widgetCardBackgroundColor': '{\"red\": 0.502, \"green\": 0.502, \"blue\": 0.502}'"));
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage before;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, before) && bar);
    const QPoint tile = test::firstItemCentre(*bar);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            before = test::grabRootWindow(session());
            return test::colourCount(before, *bar, QColor(128, 128, 128), 2) > 300;
        },
        test::helperStartTimeout))
        << "no grey card on the bar";

    session().run("xdotool", {"mousemove", QString::number(tile.x()), QString::number(tile.y())});
    // The deck fans out, its hint lifts the cards behind every 4.5 s for 1.75 s: a whole second of quiet comes in
    // the first gap, with the tint at rest. Frames wake the main thread a hundred times a second or more; at rest,
    // only the magnification's check of a pointer resting on the bar runs, four times a second.
    const qint64 pid = m_program.processId();
    long long last = mainThreadWakeUps(pid);
    auto secondStart = std::chrono::steady_clock::now();
    long long lastSecond = -1;
    const bool quiet = test::waitUntil(
        [&] {
            if (std::chrono::steady_clock::now() - secondStart < std::chrono::seconds(1)) return false;
            const long long now = mainThreadWakeUps(pid);
            lastSecond = now - last;
            last = now;
            secondStart = std::chrono::steady_clock::now();
            return lastSecond < quietSecond;
        },
        std::chrono::seconds(8));
    EXPECT_TRUE(quiet) << "the main thread woke " << lastSecond << " times in the last second";
    // Without the tint, only the few grey pixels that the cards behind come to cover change.
    const QImage after = test::grabRootWindow(session());
    EXPECT_GT(tintedCardPixels(before, after, *bar), 1000) << "the hovered card shows no tint";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// Pixels of `area` that changed by more than the hover tint can change one (8 % toward the text colour).
int pixelsBeyondTheTint(const QImage& before, const QImage& after, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor b = before.pixelColor(x, y);
            const QColor a = after.pixelColor(x, y);
            if (std::max(
                    {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 24)
                ++count;
        }
    return count;
}

TEST_F(WidgetCardProgramX11Test,
       a_fanned_out_deck_shows_only_the_front_widgets_face_with_the_cards_behind_peeking_out) {
    session().run("xdotool", {"mousemove", "640", "100"});
    // Two faces that differ, each an emblem on clear ground over the card; nothing magnifies the tile.
    const QString window = launch(
        QStringLiteral("'enableMagnification': False, 'widgetStackLibrary': ['{\"id\": \"default-now-playing\", "
                       "\"slotSize\": \"double\", "
                       "\"widgetIds\": [\"showDesktop\", \"trash\"]}'], 'widgetCardBackgroundFill': 'solidColor', "
                       "'widgetCardCustomBackgroundOpacity': 1.0, 'widgetCardStrokeEnabled': False, "
                       "'widgetCardGlimmerEnabled': False, "
                       "'widgetCardBackgroundColor': '{\"red\": 0.502, \"green\": 0.502, \"blue\": 0.502}'"));
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage before;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, before) && bar);
    const QColor grey(128, 128, 128);
    QRect card;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            before = test::grabRootWindow(session());
            // The stack's, at the bar's leading end (the Trash's stack at its other end is grey too).
            const QRect lead(bar->topLeft(), QSize(bar->width() / 2, bar->height()));
            card = test::colourBounds(before, lead, grey, 2);
            return test::colourCount(before, lead, grey, 2) > 300;
        },
        test::helperStartTimeout))
        << "no grey card on the bar";
    // Above the front card, where the cards behind it peek out once the deck fans out.
    const QRect above(card.left(), card.top() - 4, card.width(), 4);

    session().run("xdotool", {"mousemove", QString::number(card.center().x()), QString::number(card.center().y())});
    // Fanned out and still: the cards behind show above the front one, and two looks in a row agree (the hint
    // lifts them for 1.75 s every 4.5 s).
    QImage after, last;
    const bool fanned = test::waitUntil(
        [&] {
            after = test::grabRootWindow(session());
            const bool still = after == last;
            last = after;
            return still && test::differingPixels(after.copy(above), before.copy(above)) > card.width() / 2;
        },
        test::helperStartTimeout);
    EXPECT_TRUE(fanned) << "no card behind peeks out above the front one";
    // Over the front card only the tint changed: nothing of the other widget's face shows through its own.
    EXPECT_LT(pixelsBeyondTheTint(before, after, card), card.width()) << "another face shows through the front card";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
