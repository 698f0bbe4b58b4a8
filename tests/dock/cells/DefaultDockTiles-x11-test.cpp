// The quayline program as a new user first meets it: with empty preferences, its default bar draws something on
// every tile's card.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

using test::waitUntil;

// The side of the square looked for: well inside a tile's card at the default icon size, so a card with nothing
// on it holds one wherever it lies, while a card with a symbol, a picture or a sky in it holds none.
constexpr int blankSide = 20;

// A card with nothing drawn on it: a square of one colour that is not the bar's own, however close (an empty card
// on a light bar is two levels lighter than the bar). The bar's colour is that of its leading end, beside the
// first cell; no other stretch of bare bar is that large. The squares tried overlap by half, so any blank square
// twice the side holds one of them.
std::optional<QRect> blankCard(const QImage& screen, const QRect& bar) {
    const QRgb background = screen.pixel(bar.left() + 2, bar.center().y());
    for (int top = bar.top(); top + blankSide <= bar.bottom(); top += blankSide / 2)
        for (int left = bar.left(); left + blankSide <= bar.right(); left += blankSide / 2) {
            const QRgb first = screen.pixel(left, top);
            if (first == background) continue;
            bool uniform = true;
            for (int y = top; uniform && y < top + blankSide; ++y)
                for (int x = left; uniform && x < left + blankSide; ++x)
                    uniform = screen.pixel(x, y) == first;
            if (uniform) return QRect(left, top, blankSide, blankSide);
        }
    return std::nullopt;
}

class DefaultDockTilesX11Test : public test::ProgramDockTest {
protected:
    // The part of `window` drawn and the screen, once two looks in a row agree on both.
    void waitForTheSettledBar(const QString& window, std::optional<QRect>& bar, QImage& screen) {
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::optional<QRect> previous = bar;
                const QImage before = screen;
                bar = test::drawnPart(session(), window);
                screen = test::grabRootWindow(session());
                return bar && !bar->isEmpty() && bar == previous && !screen.isNull() && screen == before;
            },
            test::helperStartTimeout))
            << "the bar never settled";
    }
};

// The bar of the default profile holds the Now Playing and weather tiles before the file viewer; idle and without
// a forecast they show their symbol and their faded sky, and two looks in a row agree once the bar has settled.
TEST_F(DefaultDockTilesX11Test, the_default_bar_of_a_new_profile_draws_something_on_every_card) {
    // Preferences that hold only the finished onboarding, as a new user's would once it has run.
    const QString window = launch();
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_NO_FATAL_FAILURE(waitForTheSettledBar(window, bar, screen));
    const QRect drawn = *bar & screen.rect();
    ASSERT_GT(drawn.width(), 4 * blankSide);
    const std::optional<QRect> blank = blankCard(screen, drawn);
    EXPECT_FALSE(blank) << "a blank card at " << blank->x() << "," << blank->y() << " in the bar at " << drawn.x()
                        << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    if (blank) screen.copy(drawn).save(QDir::temp().filePath(QStringLiteral("default-dock-bar.png")));
}

// A profile naming stacks the dock cannot read beside one it can, and the file viewer: the bar leaves the unreadable
// ones out rather than drawing an empty card for each (they stay in the file, and the Stacks page counts them).
struct UnreadableStacksCase {
    const char* name;
    const char* library; // the stored 'widgetStackLibrary', a Python literal
};

void PrintTo(const UnreadableStacksCase& row, std::ostream* out) {
    *out << row.name;
}

class UnreadableStacksX11Test : public DefaultDockTilesX11Test,
                                public ::testing::WithParamInterface<UnreadableStacksCase> {};

TEST_P(UnreadableStacksX11Test, draw_no_empty_card_on_the_bar) {
    QJsonArray pinned{QJsonObject{{"app", QJsonObject{{"bundleIdentifier", "com.apple.finder"}, {"name", "Files"}}}},
                      QJsonObject{{"widgetStack", QJsonObject{{"id", "shown"}}}}};
    for (const char* id : {"kept-1", "kept-2", "kept-3"})
        pinned.append(QJsonObject{{"widgetStack", QJsonObject{{"id", id}}}});
    const QString window = launch(QStringLiteral("'showProfileButton': False, ") + test::defaultProfileEntry(pinned) +
                                  QStringLiteral(", 'widgetStackLibrary': ") + QLatin1String(GetParam().library));
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_NO_FATAL_FAILURE(waitForTheSettledBar(window, bar, screen));
    const QRect drawn = *bar & screen.rect();
    const std::optional<QRect> blank = blankCard(screen, drawn);
    EXPECT_FALSE(blank) << "a blank card at " << blank->x() << "," << blank->y() << " in the bar at " << drawn.x()
                        << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, UnreadableStacksX11Test,
    ::testing::Values(
        UnreadableStacksCase{
            "EntriesThatDoNotRead",
            R"(['{"id": "shown", "slotSize": "single", "widgetInstances": [{"id": "c1", "typeId": "calculator"}]}', )"
            R"('{"id": "kept-1", "name": 5, "slotSize": "single", "widgetInstances": []}', )"
            R"('{"id": "kept-2", "slotSize": "single", "widgetInstances": [{"id": "n2", "typeId": 5}]}', 'kept-3'])"},
        UnreadableStacksCase{"ALibraryThatIsNoList", R"({'kept-1': '{"id": "kept-1"}'})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
