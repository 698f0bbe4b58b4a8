// The pixel clock's dot font composed into its matrix: which lines each slot shape shows, their sizes, the AM/PM
// line's place, and the LED colour option.

#include "widgets/clocks/PixelClockView.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// One slot and its settings, with the matrix size expected from them. The last field is the
// expected answer to whether seconds are shown, which is asked without a time.
struct MatrixCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    bool use24Hour;
    bool showSeconds;
    const char* utc;
    int columns;
    int rows;
    bool ticksEverySecond;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// in place of the raw bytes of the struct.
void PrintTo(const MatrixCase& c, std::ostream* os) {
    *os << c.name;
}

class PixelMatrixTest : public testing::TestWithParam<MatrixCase> {};

TEST_P(PixelMatrixTest, the_slot_shape_decides_the_lines_and_the_matrix_size) {
    const MatrixCase& c = GetParam();
    ClockStyleSettings settings;
    // The zone is fixed to match the Z in the case's time, so the hour shown does not depend on
    // the machine's own zone.
    settings.timeZone = QTimeZone("UTC");
    settings.use24Hour = c.use24Hour;
    settings.showSeconds = c.showSeconds;
    const PixelClockView view{c.size, c.isVertical, settings, Qt::green,
                              QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate)};
    const PixelMatrix matrix = view.matrix();
    EXPECT_EQ(matrix.columns, c.columns);
    EXPECT_EQ(matrix.rowCount, c.rows);
    EXPECT_EQ(PixelClockView::showsSeconds(c.size, c.isVertical, settings), c.ticksEverySecond);
}

// Digits are 5 × 7 dots, a colon is 1 wide, and one blank column or row separates neighbours. Two
// digits make 5 + 1 + 5 = 11 columns; hours, colon and minutes make 4 × 5 + 1 + 4 gaps = 25; with
// seconds it is 6 × 5 + 2 + 7 = 39. Two stacked lines take 7 + 1 + 7 = 15 rows, a third line of
// digits brings 23, and the period line adds a blank row and 5 more: 21 or 29.
INSTANTIATE_TEST_SUITE_P(
    Slots, PixelMatrixTest,
    testing::Values(
        MatrixCase{"compactHidesThePeriod", {60, 60}, false, false, true, "2026-03-05T07:05:00Z", 11, 15, false},
        MatrixCase{"tallAddsThePeriod", {40, 90}, true, false, false, "2026-03-05T07:05:00Z", 11, 21, false},
        MatrixCase{"tallAndVeryLongDropsThePeriodForSeconds",
                   {40, 120},
                   true,
                   false,
                   true,
                   "2026-03-05T07:05:09Z",
                   11,
                   23,
                   true},
        MatrixCase{"tallWithSecondsAndPeriod", {40, 90}, true, false, true, "2026-03-05T07:05:09Z", 11, 29, true},
        MatrixCase{"tall24HourHasNoPeriod", {40, 90}, true, true, false, "2026-03-05T13:00:00Z", 11, 15, false},
        MatrixCase{"wideTwiceHidesSeconds", {120, 60}, false, false, true, "2026-03-05T07:05:09Z", 25, 7, false},
        MatrixCase{"wideThriceShowsSeconds", {180, 60}, false, false, true, "2026-03-05T07:05:09Z", 39, 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

// 07, 05 and AM in a tall slot: the 9-column AM line sits one column in from each side, one blank row below the
// minutes.
TEST(PixelMatrixTest, the_period_line_is_centred_below_a_blank_row) {
    ClockStyleSettings settings;
    settings.timeZone = QTimeZone("UTC");
    const PixelClockView view{{40, 90},
                              true,
                              settings,
                              Qt::green,
                              QDateTime::fromString(QStringLiteral("2026-03-05T07:05:00Z"), Qt::ISODate)};
    const QStringList rows = view.matrix().rows();
    ASSERT_EQ(rows.size(), 21);
    // Reads as 01110 for the 0, a blank column, then 11111 for the top of the 7. Rows 7 and 15 are
    // the blank ones after each line of digits.
    EXPECT_EQ(rows[0], QStringLiteral("01110011111")) << "0 then 7";
    EXPECT_EQ(rows[7], QStringLiteral("00000000000"));
    EXPECT_EQ(rows[15], QStringLiteral("00000000000"));
    // One blank column, 010 for the A, a blank, 10001 for the M and a last blank: 1 + 3 + 1 + 5 +
    // 1 = 11 columns. A change to either letter or to the centring shifts these strings.
    EXPECT_EQ(rows[16], QStringLiteral("00100100010"));
    EXPECT_EQ(rows[18], QStringLiteral("01110101010"));
    EXPECT_EQ(rows[20], QStringLiteral("01010100010"));
}

TEST(PixelMatrixTest, glyphs_skip_characters_that_are_no_digit_and_an_empty_matrix_has_no_grid) {
    // The colon is skipped along with the letter, leaving the glyphs of 1 and 2. Code that wants a
    // colon has to ask for its glyph by name, as the last check here does.
    EXPECT_EQ(PixelGlyph::glyphs(QStringLiteral("1:2a")).size(), 2u);
    EXPECT_EQ(PixelMatrix(std::vector<PixelMatrix::Line>{}).columns, 0);
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_FALSE((PixelMatrixCanvas{PixelMatrix(std::vector<PixelMatrix::Line>{}), Qt::green}.grid({100, 100})));
    EXPECT_FALSE((PixelMatrixCanvas{PixelMatrix({{PixelGlyph::colon()}}), Qt::green}.grid({0, 100})));
}

// A canvas twice as wide as the matrix needs is filled with unlit dots on both sides, the matrix centred.
TEST(PixelMatrixTest, a_wide_canvas_extends_the_grid_with_unlit_dots_on_both_sides) {
    // The cell is the smaller of 100 / 5 and 70 / 7, so 10. The matrix is then 50 wide and starts
    // at (100 - 50) / 2 = 25. Of the 2.5 cells free on each side the 2 whole ones become extra
    // columns, and the height leaves no room for extra rows.
    const PixelMatrix matrix({PixelGlyph::glyphs(QStringLiteral("0"))}); // 5 × 7
    const std::optional<PixelMatrixCanvas::Grid> grid = PixelMatrixCanvas{matrix, Qt::green}.grid({100, 70});
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->cell, 10);
    EXPECT_DOUBLE_EQ(grid->origin.x(), 25);
    EXPECT_EQ(grid->extraColumns, 2);
    EXPECT_EQ(grid->extraRows, 0);
}

TEST(PixelClockColorTest, a_named_colour_lights_the_dots_and_anything_else_is_the_accent) {
    // An empty optional leaves the key out altogether, which is the case of an option never set.
    // Its result serves as the reference for the accent, so the test does not depend on what that
    // colour is.
    const auto colourOf = [](std::optional<WidgetOptionValue> value) {
        WidgetOptionValues values;
        if (value) values.stored[QStringLiteral("color")] = *value;
        return PixelClockView::ledColor(values);
    };
    EXPECT_EQ(colourOf(WidgetOptionValue::fromString("amber")), QColor::fromRgbF(1.0f, 0.68f, 0.1f));
    EXPECT_EQ(colourOf(WidgetOptionValue::fromString("green")), QColor::fromRgbF(0.25f, 0.95f, 0.4f));
    const QColor accent = colourOf(std::nullopt);
    EXPECT_EQ(colourOf(WidgetOptionValue::fromString("accent")), accent);
    EXPECT_EQ(colourOf(WidgetOptionValue::fromNumber(3)), accent);
    EXPECT_EQ(colourOf(WidgetOptionValue::fromString("purple")), accent);
}

} // namespace
} // namespace quayline
