// How preview cards are measured and cut into rows that fit the screen: the dock's strip, the switcher's grid.

#include "panels/previews/WindowPreviewPanelFlowGrid.h"

#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/WindowPreviewCard.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Grid = WindowPreviewPanelFlowGrid;

// Cards of 312 x 199.5: pictures 300 wide, controls laid over them.
PreviewConfiguration embeddedCards(PreviewPanelScrollDirection direction, int tracks) {
    PreviewConfiguration c;
    c.cardWidth = 300;
    c.embedControls = true;
    c.gridScrollDirection = direction;
    // The direction decides what this number caps: a horizontal layout with 3 gets at most three
    // rows, while a vertical one with 2 gets at most two columns.
    c.maxGridTracks = tracks;
    c.enabledActionOrder = {PreviewAction::close};
    return c;
}

// The id follows the list position, so window 104 is the card at index 4. Only ids and title are
// filled in, which gives equal cards whose expected sizes are plain multiples. A count of 0
// returns an empty list.
QList<WindowPreview> windows(int count) {
    QList<WindowPreview> previews;
    for (int i = 0; i < count; ++i) {
        WindowPreview preview;
        preview.windowId = 100 + i;
        preview.id = QStringLiteral("term-%1").arg(preview.windowId);
        preview.title = QStringLiteral("Window %1").arg(i);
        previews.append(preview);
    }
    return previews;
}

// At 1440 wide this leaves a strip 1440 - 36 = 1404 and a grid 0.92 * 1440 - 24 = 1300.8.
const QRectF laptop(0, 25, 1440, 875);

struct GridCase {
    // Becomes the suffix of the test name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    WindowPreviewPanelLayout layout;
    PreviewPanelScrollDirection direction;
    int tracks;
    int windows;
    QList<int> rowLengths;
    // Cards plus gaps of 12 plus 4 for the whole panel: four cards give 4 * 312 + 3 * 12 + 4 =
    // 1288. With no cards it is the 300 of cardWidth plus 4.
    double width;
    // Built like the width: three rows give 3 * 199.5 + 2 * 12 + 4 = 626.5.
    double height;
    // Stays last with a default so that cases which respect the screen can leave it out.
    bool ignoresScreenLimit = false;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct;
// otherwise a failure would show the raw bytes of the case.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowGridMeasurement : public ::testing::TestWithParam<GridCase> {};

TEST_P(FlowGridMeasurement, cuts_the_cards_into_rows_within_the_screen) {
    const GridCase& c = GetParam();
    PreviewConfiguration configuration = embeddedCards(c.direction, c.tracks);
    configuration.ignoresScreenLimit = c.ignoresScreenLimit;
    const Grid::Measurement measured =
        Grid::flowGridLayout(windows(c.windows), {configuration, c.layout, std::nullopt, laptop});
    QList<int> lengths;
    // Runs on across rows instead of restarting at 0. Together with the row lengths this proves
    // that no card is lost, repeated or moved.
    int next = 0;
    for (const QList<int>& row : measured.rows) {
        lengths.append(int(row.size()));
        for (int index : row)
            EXPECT_EQ(index, next++) << "indices run left to right, top to bottom";
    }
    EXPECT_EQ(lengths, c.rowLengths);
    EXPECT_DOUBLE_EQ(measured.width, c.width);
    EXPECT_DOUBLE_EQ(measured.height, c.height);
}

using Layout = WindowPreviewPanelLayout;
using Direction = PreviewPanelScrollDirection;

// A strip stays in one row while it fits, as four cards at 1288 do within 1404. Six would need
// 1936, so they are spread over three rows, with the count per row rounded up: seven cards give 3,
// 3, 1. The grid instead fills each row up to the screen or the column cap: four cards fit in
// 1300.8, a fifth does not, hence 4 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowGridMeasurement,
    ::testing::Values(
        GridCase{"DockStripOfFourInOneRow", Layout::strip, Direction::horizontal, 3, 4, {4}, 1288, 203.5},
        GridCase{"DockStripOfSixInThreeRows", Layout::strip, Direction::horizontal, 3, 6, {2, 2, 2}, 640, 626.5},
        GridCase{"DockStripOfSevenFillsRowsFirst", Layout::strip, Direction::horizontal, 3, 7, {3, 3, 1}, 964,
                 626.5},
        // Twenty cards in three rows run past the screen: the strip is as wide as the screen allows.
        GridCase{"DockStripWiderThanTheScreen", Layout::strip, Direction::horizontal, 3, 20, {7, 7, 6}, 1404,
                 626.5},
        GridCase{"SingleCard", Layout::strip, Direction::horizontal, 3, 1, {1}, 316, 203.5},
        GridCase{"SwitcherGridOfSix", Layout::grid, Direction::vertical, 8, 6, {4, 2}, 1288, 415},
        GridCase{"SwitcherGridOfTwoColumns", Layout::grid, Direction::vertical, 2, 6, {2, 2, 2}, 640, 626.5},
        GridCase{"SwitcherGridPastTheScreen", Layout::grid, Direction::vertical, 8, 6, {6}, 1936, 203.5, true},
        GridCase{"NoCards", Layout::grid, Direction::vertical, 8, 0, {}, 304, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowGridLimits, the_viewport_is_never_narrower_than_100_and_falls_back_to_an_800_point_screen) {
    const PreviewConfiguration configuration = embeddedCards(Direction::horizontal, 3);
    // An explicit limit replaces the one derived from the screen, but 50 is raised to the floor of
    // 100.
    EXPECT_EQ(Grid::maxViewportWidthLimit({configuration, Layout::strip, 50.0, laptop}), 100);
    EXPECT_EQ(Grid::maxViewportWidthLimit({configuration, Layout::strip, 900.0, laptop}), 900);
    // Without a limit or a screen the width is 800 - 36 = 764.
    EXPECT_EQ(Grid::maxViewportWidthLimit({configuration, Layout::strip, std::nullopt, std::nullopt}), 764);
    EXPECT_DOUBLE_EQ(Grid::maxViewportWidthLimit({configuration, Layout::grid, std::nullopt, std::nullopt}),
                     0.92 * 800 - 24);
}

TEST(FlowGridRowItems, centre_shorter_rows_of_a_vertical_grid_and_start_horizontal_rows_at_zero) {
    const QList<WindowPreview> previews = windows(6);
    const PreviewConfiguration vertical = embeddedCards(Direction::vertical, 8);
    // The rows are given by hand, so only the placement inside them is under test here.
    const PreviewPanelRows rows = Grid::flowGridRowItems(previews, {{0, 1, 2, 3}, {4, 5}}, vertical);
    ASSERT_EQ(rows.size(), 2);
    const auto mids = [](const QList<PreviewPanelRowLayoutItem>& row) {
        QList<double> values;
        for (const PreviewPanelRowLayoutItem& item : row)
            values.append(item.midX);
        return values;
    };
    // The first centre is half a card, 312 / 2 = 156, and each next one is 312 + 12 = 324 further
    // on.
    EXPECT_EQ(mids(rows[0]), (QList<double>{156, 480, 804, 1128}));
    // The full row spans 1284 and the short one 636, so the short one starts at (1284 - 636) / 2 =
    // 324 and its first centre is 324 + 156 = 480.
    EXPECT_EQ(mids(rows[1]), (QList<double>{480, 804}));
    EXPECT_EQ(rows[1][0].windowId, 104);

    const PreviewPanelRows strip =
        Grid::flowGridRowItems(previews, {{0, 1}, {2, 3}, {4, 5, 9}}, embeddedCards(Direction::horizontal, 3));
    ASSERT_EQ(strip.size(), 3);
    for (const QList<PreviewPanelRowLayoutItem>& row : strip) {
        ASSERT_EQ(row.size(), 2) << "an index past the list is dropped";
        EXPECT_EQ(row[0].midX, 156);
        EXPECT_EQ(row[1].midX, 480);
    }
}

// The grid reserves exactly the room that a card lays itself out in, bars above and below included.
struct BarCase {
    const char* name;
    PreviewElementPosition buttons;
    PreviewElementPosition title;
    PreviewElementVisibility buttonVisibility;
    bool showTitle;
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowGridCardSize : public ::testing::TestWithParam<BarCase> {};

TEST_P(FlowGridCardSize, matches_the_card_as_it_lays_itself_out) {
    const BarCase& c = GetParam();
    // Declared ahead of the card so that it is destroyed after it.
    test::TemporarySettingsStore store;
    PreviewConfiguration configuration = embeddedCards(Direction::horizontal, 3);
    // With controls laid over the picture the bars would add no height, and the cases below would
    // not differ in the way they need to.
    configuration.embedControls = false;
    configuration.cardWidth = 200;
    configuration.buttonSize = 16;
    configuration.buttonPosition = c.buttons;
    configuration.titlePosition = c.title;
    configuration.buttonVisibility = c.buttonVisibility;
    configuration.showTitle = c.showTitle;
    configuration.titleVisibility = PreviewElementVisibility::onHover;
    const WindowPreview preview = windows(1).first();
    // Card and measurement must get the same preview and configuration, or the heights could not
    // be compared.
    WindowPreviewCard card(preview, std::make_shared<PreviewCardPanelState>(configuration), 0);
    const QSizeF measured = Grid::cardSize(preview, configuration);
    EXPECT_EQ(measured.width(), 212);
    EXPECT_NEAR(measured.height(), card.height(), 1) << "picture " << 125 << ", measured " << measured.height();
}

// The last two cases differ only in showTitle, which isolates the title bar's share of the height;
// the first two put the bars on opposite sides and on the same side.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowGridCardSize,
    ::testing::Values(BarCase{"ButtonsAboveTitleBelow", PreviewElementPosition::topTrailing,
                              PreviewElementPosition::bottomLeading, PreviewElementVisibility::onHover, true},
                      BarCase{"BothAbove", PreviewElementPosition::topLeading, PreviewElementPosition::topTrailing,
                              PreviewElementVisibility::always, true},
                      BarCase{"HiddenButtonsTakeNoRoom", PreviewElementPosition::topLeading,
                              PreviewElementPosition::bottomLeading, PreviewElementVisibility::hidden, true},
                      BarCase{"NoBars", PreviewElementPosition::topLeading, PreviewElementPosition::bottomLeading,
                              PreviewElementVisibility::hidden, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
