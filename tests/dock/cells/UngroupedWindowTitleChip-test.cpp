/*
 * Checks the title chip over a dock icon: how its font size follows from icon and text size, where
 * its rectangle sits, and what it paints. Chips are plain aggregates, ready to use once filled.
 * Heights are compared with live font metrics, as they depend on the installed fonts.
 */
#include "dock/cells/UngroupedWindowTitleChip.h"

#include "dock/icon/DockAdornmentFont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct ChipFontCase {
    double iconSize;
    double textSize;
    double expected;
};

void PrintTo(const ChipFontCase& c, std::ostream* out) {
    *out << c.iconSize << "pt icon, text size " << c.textSize;
}

class UngroupedWindowTitleChipFontTest : public ::testing::TestWithParam<ChipFontCase> {};

TEST_P(UngroupedWindowTitleChipFontTest, takes_the_text_size_at_most_022_of_the_icon_within_nine_to_eighteen) {
    const ChipFontCase& c = GetParam();
    const UngroupedWindowTitleChip chip{.title = QStringLiteral("Notes"), .iconSize = c.iconSize, .textSize = c.textSize};
    EXPECT_DOUBLE_EQ(chip.fontSize(), c.expected);
    const QFont expected = adornmentFont(DockAdornmentFontWeight::medium, c.expected);
    EXPECT_EQ(chip.font(), expected);
}

// 0.22 of 48 is 10.56, which is less than 13 and wins; 8 is raised to 9. 0.22 of 100 is 22, cut to
// 18, while 12 fits all bounds and stays.
INSTANTIATE_TEST_SUITE_P(Sizes, UngroupedWindowTitleChipFontTest,
                         ::testing::Values(ChipFontCase{48, 13, 10.56}, ChipFontCase{48, 8, 9},
                                           ChipFontCase{100, 24, 18}, ChipFontCase{100, 12, 12}));

TEST(UngroupedWindowTitleChipTest, sits_on_a_capsule_of_black_at_055_padded_by_one_and_a_half_points_above_and_below) {
    const UngroupedWindowTitleChip chip{.title = QStringLiteral("ab"), .iconSize = 64, .textSize = 12};
    const QRectF icon(0, 0, 64, 64);
    const QRectF rect = chip.chipRect(icon);
    EXPECT_DOUBLE_EQ(rect.height(), QFontMetricsF(chip.font()).height() + 3);
    EXPECT_DOUBLE_EQ(rect.bottom(), icon.bottom() - UngroupedWindowTitleChip::edgePadding);

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before pixels are read.
        QPainter painter(&image);
        chip.paint(painter, icon);
    }
    // In the capsule's padding at its middle, where no letter reaches.
    const QRgb background = image.pixel(int(rect.center().x() - rect.width() / 2 + 3), int(rect.center().y()));
    // Black at 0.55 over white leaves 0.45 of 255, about 115.
    EXPECT_NEAR(qRed(background), 255 * 0.45, 2);
}

TEST(UngroupedWindowTitleChipTest, a_long_title_stops_two_points_inside_each_side_of_the_icon) {
    const UngroupedWindowTitleChip chip{.title = QString(200, u'W'), .iconSize = 48, .textSize = 13};
    const QRectF rect = chip.chipRect(QRectF(10, 0, 48, 48));
    // 48 less 2 on each side; the centre is 10 + 24, so the icon's offset counts.
    EXPECT_DOUBLE_EQ(rect.width(), 44);
    EXPECT_DOUBLE_EQ(rect.center().x(), 34);
    // 2 less 4 would be negative, so the width stops at 1.
    const UngroupedWindowTitleChip tiny{.title = QString(20, u'W'), .iconSize = 2, .textSize = 13};
    EXPECT_DOUBLE_EQ(tiny.chipRect(QRectF(0, 0, 2, 2)).width(), 1);
}

} // namespace
} // namespace quayline
