// The Pomodoro's pane on the Stacks page of the built program: the focus length set to 5 minutes there is the time
// its tile shows, the tile of a program started with 5 minutes stored.

#include "widgets/clocks/StackOptionsRun.h"

namespace quayline::test {
namespace {

class PomodoroOptionsRun : public StackOptionsRun {
protected:
    // The slider's groove in the accent, left of its knob, first below the lit `row` in `shot`: where it starts.
    static std::optional<QPoint> firstSliderBelow(const QImage& shot, const QRect& row) {
        for (int y = row.bottom() + 1; y < shot.height(); ++y) {
            int run = 0;
            for (int x = row.left(); x <= row.right() && x < shot.width(); ++x) {
                run = isAccent(shot.pixel(x, y)) ? run + 1 : 0;
                if (run >= 60) return QPoint(x - run + 1, y);
            }
        }
        return std::nullopt;
    }
};

TEST_F(PomodoroOptionsRun, a_focus_length_of_five_set_on_the_stacks_page_is_the_time_on_the_tile) {
    // The ready tile of a Pomodoro stored with 5-minute focus sessions.
    ASSERT_NO_FATAL_FAILURE(
        launchWithWidget(QStringLiteral("pomodoro"), QStringLiteral(", \"options\": {\"focusMinutes\": {\"number\": 5}}")));
    const QRect tile = firstTile();
    ASSERT_FALSE(tile.isEmpty()) << "the dock did not come to rest";
    const QImage fiveMinutes = settledTile(tile);
    ASSERT_FALSE(fiveMinutes.isNull());
    ASSERT_NO_FATAL_FAILURE(quit());

    ASSERT_NO_FATAL_FAILURE(launchWithWidget(QStringLiteral("pomodoro")));
    ASSERT_EQ(firstTile(), tile);
    const QImage standard = settledTile(tile);
    ASSERT_GT(differingPixels(standard, fiveMinutes), 20) << "25 minutes look like 5";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openTheStacksPane(inside, row, settingsWindow));
    // Focus heads the pane; a click at the start of its groove pages it down to its least, 5 minutes.
    const std::optional<QPoint> groove =
        settledLook([&] { return firstSliderBelow(grabFramebuffer(session()).copy(inside), row); });
    ASSERT_TRUE(groove.has_value()) << "the focus slider does not show";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + *groove + QPoint(2, 0)));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Home")}));
    static const QRegularExpression five(QStringLiteral(R"re("focusMinutes"\s*:\s*\{\s*"number"\s*:\s*5\b)re"));
    ASSERT_TRUE(waitUntil([&] { return storedStacks().contains(five); }, helperStartTimeout))
        << storedStacks().toStdString();
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));

    ASSERT_EQ(firstTile(), tile);
    int differing = -1;
    EXPECT_TRUE(waitUntil([&] { return (differing = differingPixels(settledTile(tile), fiveMinutes)) <= 4; },
                          helperStartTimeout))
        << "the tile differs from the 5-minute one in " << differing << " pixels";
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

} // namespace
} // namespace quayline::test
