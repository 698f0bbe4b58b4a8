// The quayline program with a widget stack on its bar, started as a new user is: the tile's card is drawn from the
// widget card settings and follows them when another program rewrites the preferences.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>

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

} // namespace
} // namespace quayline
