/*
 * Checks the name pill's sizes, line breaking and drawing without an overlay around it. A pill is
 * built from inputs, then either handed a text size or told to measure itself; until one of these
 * has happened it has a placeholder size, zero opacity and paints nothing. The remaining tests
 * compare its text lines and heights, and finally sample pixels of the painted shape.
 */
#include "dock/icon/NamePill.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Leaving out maxWidth passes no limit at all, which differs from a limit of zero. The text size
// 12 matters to the expected numbers: its label line is 15 high.
NamePill::Inputs plain(const QString& name, std::optional<double> maxWidth = std::nullopt) {
    NamePill::Inputs inputs;
    inputs.name = name;
    inputs.textSize = 12;
    inputs.maxContentWidth = maxWidth;
    return inputs;
}

struct LabelHeightCase {
    double textSize;
    double expected;
};

class NamePillLabelHeightTest : public ::testing::TestWithParam<LabelHeightCase> {};

TEST_P(NamePillLabelHeightTest, is_a_line_of_the_text_size_and_at_least_fourteen) {
    EXPECT_DOUBLE_EQ(NamePill::labelHeight(GetParam().textSize), GetParam().expected);
}

// The height is bounded at both ends: 8 and 9 both give 14, and 24 gives the same 21 as 18.
INSTANTIATE_TEST_SUITE_P(Sizes, NamePillLabelHeightTest,
                         ::testing::Values(LabelHeightCase{8, 14}, LabelHeightCase{9, 14}, LabelHeightCase{11.5, 15},
                                           LabelHeightCase{12, 15}, LabelHeightCase{13, 16}, LabelHeightCase{18, 21},
                                           LabelHeightCase{24, 21}));

TEST(NamePillTest, the_maximum_content_width_follows_the_screen_and_the_text_size) {
    EXPECT_DOUBLE_EQ(NamePill::maxContentWidth(1000, 12), 264);
    EXPECT_DOUBLE_EQ(NamePill::maxContentWidth(300, 12), 180);
    // The text size can hold the width down on a wide screen: 2000 with text 8 allows 200, less
    // than the 264 of a 1000 wide screen with text 12.
    EXPECT_DOUBLE_EQ(NamePill::maxContentWidth(2000, 8), 200);
}

TEST(NamePillTest, a_measured_width_is_rounded_up_and_padded) {
    NamePill pill(plain(QStringLiteral("Mail")));
    // Before measuring there is no width, not a width of zero. The placeholder is 1 + 20 wide and
    // 15 + 12 high, the extra being the padding on both sides.
    EXPECT_FALSE(pill.measuredWidth());
    EXPECT_EQ(pill.opacity(), 0);
    // Unmeasured, the pill is a one-point placeholder a label line tall.
    EXPECT_EQ(pill.size(), QSizeF(21, 15 + 12));
    // The return value tells whether the stored size changed. 83.2 is rounded up to 84, so that
    // the text isn't squeezed, and the padding of 20 makes the pill 104 wide.
    EXPECT_TRUE(pill.setMeasuredTooltipTextSize({83.2, 15}));
    EXPECT_DOUBLE_EQ(*pill.measuredWidth(), 84);
    EXPECT_DOUBLE_EQ(pill.size().width(), 104);
    EXPECT_TRUE(pill.hasMeasuredWidth());
    EXPECT_EQ(pill.opacity(), 1);
    // An equal size is not written again.
    EXPECT_FALSE(pill.setMeasuredTooltipTextSize({83.2, 15}));
}

TEST(NamePillTest, a_name_wider_than_the_limit_wraps_to_three_lines_cut_at_the_tail) {
    const QString name = QStringLiteral("An application with a very long name that keeps going well past any pill "
                                        "and further still so that it cannot fit in three lines of the pill at all");
    NamePill pill(plain(name, 120));
    pill.measure();
    // The text is far wider than 120, so the width stops at the limit and the rest goes into
    // further lines.
    EXPECT_DOUBLE_EQ(*pill.measuredWidth(), 120);
    EXPECT_EQ(pill.lineLimit(), 3);
    const QStringList lines = pill.visibleLines();
    ASSERT_EQ(lines.size(), 3);
    // U+2026 is the ellipsis. It must end the last line, since that is where the text is cut.
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();

    NamePill shortName(plain(QStringLiteral("Mail"), 120));
    shortName.measure();
    // The same limit of 120 leaves a name that fits on a single line, so the line limit depends on
    // the measured text and not on a limit being set.
    EXPECT_EQ(shortName.lineLimit(), 1);
    EXPECT_EQ(shortName.visibleLines(), QStringList{QStringLiteral("Mail")});
}

TEST(NamePillTest, the_media_info_line_joins_the_details_that_are_there) {
    NamePill::Inputs inputs = plain(QStringLiteral("Player"));
    inputs.mediaInfo =
        MediaTooltipInfo{QStringLiteral("Song"), std::nullopt, QStringLiteral("3:45"), QStringLiteral("Player")};
    // The second field is empty here and the first is set, yet neither shows up in this line: it
    // is built from the duration and the app name alone.
    EXPECT_EQ(NamePill(inputs).infoLine(), QStringLiteral("3:45 \u00b7 Player"));
    inputs.mediaInfo->duration.reset();
    EXPECT_EQ(NamePill(inputs).infoLine(), QStringLiteral("Player"));
    inputs.mediaInfo->appName.reset();
    // With both details gone the result is empty rather than an empty string, the same as for a
    // pill without media details.
    EXPECT_FALSE(NamePill(inputs).infoLine());
    EXPECT_FALSE(NamePill(plain(QStringLiteral("Mail"))).infoLine());
}

TEST(NamePillTest, a_media_pill_stacks_its_lines) {
    NamePill::Inputs inputs = plain(QStringLiteral("Player"));
    // The empty last field leaves the duration alone on the info line, so the pill has three
    // lines: Song, Band and 3:45.
    inputs.mediaInfo = MediaTooltipInfo{QStringLiteral("Song"), QStringLiteral("Band"), QStringLiteral("3:45"), {}};
    NamePill media(inputs);
    media.measure();
    // A one-line pill of the same text size serves as the ruler: its height less the padding of 12
    // is one line. Gaps and padding must take the media pill beyond three of these.
    NamePill name(plain(QStringLiteral("Song")));
    name.measure();
    // Three lines two points apart are taller than one.
    EXPECT_GT(media.size().height(), 3 * (name.size().height() - 12));
}

TEST(NamePillTest, draws_nothing_until_measured_and_then_the_rounded_pill) {
    NamePill pill(plain(QStringLiteral("Mail")));
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        pill.paint(painter, platform::ColorScheme::dark, Qt::blue);
    }
    // The same image is used for both paintings, so this check has to come before the second one.
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
    pill.measure();
    {
        QPainter painter(&image);
        pill.paint(painter, platform::ColorScheme::dark, Qt::blue);
    }
    // The pill is painted at the origin, so half its size is its middle.
    const QSize size = pill.size().toSize();
    EXPECT_GT(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 0);
    // Rounded corners leave the very corner empty.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

} // namespace
} // namespace quayline
