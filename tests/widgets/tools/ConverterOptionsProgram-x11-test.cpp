// The unit converter's pane on the Stacks page of the built program: the category chosen there is what its tile
// shows, the tile of a program started with that category stored.

#include "widgets/clocks/StackOptionsRun.h"

namespace quayline::test {
namespace {

class ConverterOptionsRun : public StackOptionsRun {
protected:
    // The pop-up faces of the kit's pickers in `shot` below the editor column `row`: faces lighter than the cards
    // (white fading to light grey) at their trailing end, told by a narrow strip between their text and
    // right border, left of their arrow; their centres, top to bottom.
    static QList<QPoint> popUpsBelow(const QImage& shot, const QRect& row) {
        const int left = row.right() - 34, right = row.right() - 31;
        QList<QPoint> found;
        int runStart = -1;
        for (int y = row.bottom() + 1; y < shot.height(); ++y) {
            int white = 0;
            for (int x = left; x <= right; ++x)
                white += qGray(shot.pixel(x, y)) >= 236;
            const bool faceRow = white == right - left + 1;
            // A face starts white; the even light grey between the page's cards does not.
            if (faceRow && runStart < 0 && qGray(shot.pixel(left, y)) >= 250) runStart = y;
            if (!faceRow && runStart >= 0) {
                if (y - runStart >= 12 && y - runStart <= 40) found << QPoint(row.right() - 40, (runStart + y) / 2);
                runStart = -1;
            }
        }
        return found;
    }
};

TEST_F(ConverterOptionsRun, the_category_chosen_on_the_stacks_page_is_what_the_tile_converts) {
    // The tile of a converter stored with the weight category.
    ASSERT_NO_FATAL_FAILURE(launchWithWidget(QStringLiteral("converter"),
                                             QStringLiteral(", \"options\": {\"category\": {\"string\": \"mass\"}}")));
    const QRect tile = firstTile();
    ASSERT_FALSE(tile.isEmpty()) << "the dock did not come to rest";
    const QImage weight = settledTile(tile);
    ASSERT_FALSE(weight.isNull());
    ASSERT_NO_FATAL_FAILURE(quit());

    ASSERT_NO_FATAL_FAILURE(launchWithWidget(QStringLiteral("converter")));
    ASSERT_EQ(firstTile(), tile);
    const QImage length = settledTile(tile);
    ASSERT_GT(differingPixels(length, weight), 20) << "miles look like pounds";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openTheStacksPane(inside, row, settingsWindow));
    // Category is the pane's one pop-up, the last under the chooser of the widget to set up; clicked once it holds
    // its place.
    std::optional<QPoint> picker, last;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<QPoint> found = popUpsBelow(grabFramebuffer(session()).copy(inside), row);
            picker = found.size() < 2 ? std::nullopt : std::optional<QPoint>(inside.topLeft() + found.back());
            const bool steady = picker && picker == last;
            last = picker;
            return steady;
        },
        helperStartTimeout))
        << "the pane's Category does not show";
    const auto popupOpen = [&] {
        for (const quint32 shown : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), shown);
                geometry && geometry->frame.height() >= 40 && isPopupMenu(session(), shown))
                return true;
        return false;
    };
    ASSERT_TRUE(clickAt(session(), *picker));
    ASSERT_TRUE(waitUntil(popupOpen, helperStartTimeout)) << "the categories did not pop up";
    // It opens on Length; Weight is next.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    static const QRegularExpression mass(QStringLiteral(R"re("category"\s*:\s*\{\s*"string"\s*:\s*"mass")re"));
    ASSERT_TRUE(waitUntil([&] { return storedStacks().contains(mass); }, helperStartTimeout))
        << storedStacks().toStdString();
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));

    ASSERT_EQ(firstTile(), tile);
    int differing = -1;
    EXPECT_TRUE(
        waitUntil([&] { return (differing = differingPixels(settledTile(tile), weight)) <= 4; }, helperStartTimeout))
        << "the tile differs from the weight one in " << differing << " pixels";
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

} // namespace
} // namespace quayline::test
