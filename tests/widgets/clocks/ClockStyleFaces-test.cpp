// The clock styles drawn offscreen: which layout each slot shape gets (cards, numerals, rings, tiles), the
// fitted numerals' scale and placement, and the pixels of each face at the dock's common sizes.

#include "core/SymbolCatalog.h"
#include "model/ProfileKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockStyleFace.h"
#include "widgets/clocks/FittedNumeral.h"
#include "widgets/clocks/FlipClockView.h"
#include "widgets/clocks/FlipClockWidget.h"
#include "widgets/clocks/OverlapClockView.h"
#include "widgets/clocks/OverlapClockWidget.h"
#include "widgets/clocks/PixelClockView.h"
#include "widgets/clocks/PixelClockWidget.h"
#include "widgets/clocks/RingClockView.h"
#include "widgets/clocks/RingClockWidget.h"
#include "widgets/clocks/WorldClockContentView.h"
#include "widgets/clocks/WorldClockPanel.h"
#include "widgets/clocks/WorldClockWidget.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Checks the clock faces at two levels: the layout values a view works out from its slot's size,
// and the pixels it paints into an offscreen image. Most tests build a view directly from a size,
// the dock's direction, settings in UTC and a fixed moment, so neither a window nor the current
// time is involved. Painted faces go through one helper that makes the image and another that
// counts pixels near a colour. The last test goes through the modules instead and looks at the
// refresh interval, click, panel and symbols the dock gets from them.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// With no arguments this is 12-hour time with seconds and date off. Several layout tests rely on
// that to show that a date or caption comes from the slot's room and not from the option.
ClockStyleSettings inUtc(bool use24Hour = false, bool showSeconds = false, bool showDate = false) {
    ClockStyleSettings settings;
    settings.timeZone = QTimeZone("UTC");
    settings.use24Hour = use24Hour;
    settings.showSeconds = showSeconds;
    settings.showDate = showDate;
    return settings;
}

template <class Draw> QImage rendered(QSize size, Draw&& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; otherwise leftover memory could
    // be counted as drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Ends painting before the image is returned, so it is not handed on with a painter still
    // active on it.
    painter.end();
    return image;
}

// Counts the pixels whose red, green and blue each lie within the tolerance of the colour. Pixels
// with an alpha of 200 or less are skipped, so the soft edges of shapes over the transparent
// ground do not count. The area is cut to the image, so a rectangle reaching past the edge is
// allowed.
int countNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 30) {
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                     std::abs(c.green() - colour.green()) <= tolerance &&
                     std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

// ---- Fitted numerals

TEST(FittedNumeralTest, a_width_reference_keeps_the_scale_of_the_wider_text_and_centres_the_narrower) {
    // Everything but the text and the reference is fixed, so a difference between two placements
    // comes from those two alone.
    const auto numeral = [](const char* text, std::optional<QString> reference) {
        return FittedNumeral{QString::fromLatin1(text),
                             QFont::Black,
                             FittedNumeral::Design::rounded,
                             Qt::red,
                             Qt::AlignLeft | Qt::AlignTop,
                             1,
                             std::move(reference)};
    };
    const QSizeF box(60, 100);
    // "1" measured as "00" must get the same scale and box as the two-digit "11". This keeps a
    // numeral from changing size when the hour goes from one digit to two.
    const auto one = numeral("1", QStringLiteral("00"));
    const auto eleven = numeral("11", std::nullopt);
    ASSERT_TRUE(one.placement(box));
    EXPECT_NEAR(one.placement(box)->scale, eleven.placement(box)->scale, 1e-9);
    EXPECT_EQ(one.placement(box)->box, eleven.placement(box)->box);
    // Drawn, the single digit's ink sits in the middle of the reserved width.
    const QImage image = rendered(box.toSize(), [&](QPainter& p) { one.paint(p, QRectF(QPointF(), box)); });
    const QRectF reserved = one.placement(box)->box;
    // The bounds start inside out, so an image without ink leaves right below left and stops the
    // test at the assertion further down.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    // The tolerance is 12% of the reserved width, because the ink of a "1" need not lie in the
    // middle of the digit's own box.
    EXPECT_NEAR((left + right) / 2.0, reserved.center().x(), 0.12 * reserved.width());
    // An empty text has nothing to scale, so it gets no placement and callers must check the
    // optional before using it.
    EXPECT_FALSE((FittedNumeral{QString(), QFont::Bold, FittedNumeral::Design::default_, Qt::red, Qt::AlignCenter, 1,
                                std::nullopt}
                      .placement(box)));
}

TEST(FittedNumeralTest, the_height_fills_a_wide_box_and_the_width_limits_a_narrow_one) {
    FittedNumeral numeral{QStringLiteral("42"),
                          QFont::Bold,
                          FittedNumeral::Design::default_,
                          Qt::white,
                          Qt::AlignRight | Qt::AlignBottom,
                          1,
                          std::nullopt};
    // In a 400 by 40 box the height is the limit: the text is 40 high and, aligned right, ends at
    // 400.
    const std::optional<FittedNumeral::Placement> wide = numeral.placement({400, 40});
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->box.height(), 40, 1e-6);
    EXPECT_NEAR(wide->box.right(), 400, 1e-6);
    // In a 30 by 200 box the width is the limit: the text is 30 wide and less than 200 high, and
    // the alignment then decides where the spare height goes.
    const std::optional<FittedNumeral::Placement> narrow = numeral.placement({30, 200});
    ASSERT_TRUE(narrow);
    EXPECT_NEAR(narrow->box.width(), 30, 1e-6);
    EXPECT_LT(narrow->box.height(), 200);
    EXPECT_NEAR(narrow->box.bottom(), 200, 1e-6) << "placed by the bottom alignment";
    numeral.alignment = Qt::AlignCenter;
    // heightFill scales the height the text may take: half of 40 is 20, and centring leaves the
    // middle at 20.
    numeral.heightFill = 0.5;
    EXPECT_NEAR(numeral.placement({400, 40})->box.center().y(), 20, 1e-6);
    EXPECT_NEAR(numeral.placement({400, 40})->box.height(), 20, 1e-6);
}

// ---- Flip

struct FlipCase {
    // One slot and the layout expected for it. The interval is in seconds between refreshes: 60
    // when no seconds card is shown, 1 when there is one.
    const char* name;
    QSizeF size;
    bool isVertical;
    bool showSeconds;
    FlipClockView::Shape shape;
    int cards;
    bool date;
    double interval;
};

void PrintTo(const FlipCase& c, std::ostream* os) {
    *os << c.name;
}

class FlipLayoutTest : public testing::TestWithParam<FlipCase> {};

TEST_P(FlipLayoutTest, the_slot_decides_the_cards_and_the_date) {
    const FlipCase& c = GetParam();
    // The date option is on in all these cases, so a missing date is the slot's doing.
    const ClockStyleSettings settings = inUtc(false, c.showSeconds, true);
    const FlipClockView view{c.size, c.isVertical, settings, utc("2026-03-05T09:05:07Z")};
    const FlipClockView::Layout layout = view.layout();
    EXPECT_EQ(layout.shape, c.shape);
    EXPECT_EQ(int(layout.cards.size()), c.cards);
    EXPECT_EQ(layout.dateFrame.has_value(), c.date);
    EXPECT_EQ(FlipClockView::interval(c.size, c.isVertical, settings), c.interval);
    // The hour card is padded even in 12-hour mode, so both cards hold two digits.
    EXPECT_EQ(layout.cards[0].text, QStringLiteral("09"));
    EXPECT_EQ(layout.cards[1].text, QStringLiteral("05"));
    // Nothing leaves the inner area.
    const double m = std::min(c.size.width(), c.size.height());
    // The margin is 8% of the shorter side on each edge: a 60 by 60 slot leaves 4.8 to 55.2. The
    // check below allows 0.01 for rounding in the card frames.
    const QRectF inner = QRectF(QPointF(), c.size).adjusted(0.08 * m, 0.08 * m, -0.08 * m, -0.08 * m);
    for (const QRectF& frame : layout.cardFrames)
        EXPECT_TRUE(inner.adjusted(-0.01, -0.01, 0.01, 0.01).contains(frame));
}

// A slot of 90 by 60 has the ratio 1.5 and still counts as square, where the seconds option is
// ignored and the clock ticks once a minute. At twice the height seconds add a third card. At
// three times there is room for either the seconds card or the date, and the seconds win.
INSTANTIATE_TEST_SUITE_P(
    Slots, FlipLayoutTest,
    testing::Values(
        FlipCase{"squareTwoStackedCards", {60, 60}, false, true, FlipClockView::Shape::square, 2, false, 60},
        FlipCase{"exactlyOneAndAHalfIsSquare", {90, 60}, false, true, FlipClockView::Shape::square, 2, false, 60},
        FlipCase{"twiceWithSeconds", {120, 60}, false, true, FlipClockView::Shape::wide, 3, false, 1},
        FlipCase{"twiceWithoutSeconds", {120, 60}, false, false, FlipClockView::Shape::wide, 2, false, 60},
        FlipCase{"thriceWithoutSeconds", {180, 60}, false, false, FlipClockView::Shape::wide, 2, true, 60},
        FlipCase{"thriceWithSeconds", {180, 60}, false, true, FlipClockView::Shape::wide, 3, false, 1},
        FlipCase{"tallOnAVerticalDock", {50, 160}, true, false, FlipClockView::Shape::tall, 2, true, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlipLayoutTest, tall_cards_are_capped_and_the_date_takes_the_rest) {
    // The date option is off here, yet a date frame is expected: a slot this tall shows the date
    // because it has the room.
    const FlipClockView view{{40, 300}, true, inUtc(), utc("2026-03-05T09:05:00Z")};
    const FlipClockView::Layout layout = view.layout();
    // With m = 40 the inner width is 40 - 6.4 = 33.6 and the gap is 2.4, above its minimum of 2. A
    // card is at most 1.1 times the inner width, 36.96 high. The date then gets 300 - 6.4 - 73.92
    // - 4.8 = 214.88.
    const double m = 40, g = std::max(0.06 * m, 2.0), inner = 40 - 0.16 * m;
    ASSERT_EQ(layout.cardFrames.size(), 2u);
    EXPECT_NEAR(layout.cardFrames[0].height(), inner * 1.1, 1e-9);
    ASSERT_TRUE(layout.dateFrame);
    EXPECT_NEAR(layout.dateFrame->height(), 300 - 0.16 * m - 2 * inner * 1.1 - 2 * g, 1e-9);
}

TEST(FlipCardTest, the_hour_card_carries_the_period_only_when_tall_enough_and_in_12_hour_mode) {
    const FlipClockView twelve{{300, 100}, false, inUtc(false), utc("2026-03-05T09:05:00Z")};
    const FlipCard hour = twelve.layout().cards[0];
    ASSERT_TRUE(hour.period);
    EXPECT_EQ(*hour.period, QLocale().amText());
    // The card holds the period whatever its size, and showsPeriod decides by the size it is drawn
    // at: 90 high is enough, 89 is not.
    EXPECT_TRUE(hour.showsPeriod({80, 90}));
    EXPECT_FALSE(hour.showsPeriod({80, 89}));
    const FlipClockView evening{{300, 100}, false, inUtc(true), utc("2026-03-05T21:05:00Z")};
    EXPECT_EQ(evening.layout().cards[0].text, QStringLiteral("21"));
    // In 24-hour mode the card holds no period at all, so no height can bring it up.
    EXPECT_FALSE(evening.layout().cards[0].period);
    const FlipDateLabel label{ClockReading(utc("2026-03-05T09:05:00Z"), inUtc()), 40};
    EXPECT_EQ(label.lineCount(200), 3);
    // Even with next to no height one line remains, so the label never works out to zero lines.
    EXPECT_EQ(label.lineCount(1), 1);
    EXPECT_EQ(label.lines()[1], QStringLiteral("5"));
}

// ---- Overlap

struct OverlapCase {
    // One slot and its caption. captionDate says whether the caption adds the date, which needs
    // more room than the caption itself.
    const char* name;
    QSizeF size;
    bool isVertical;
    OverlapClockView::Shape shape;
    bool caption;
    bool captionDate;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapLayoutTest : public testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapLayoutTest, the_slot_decides_the_caption) {
    const OverlapCase& c = GetParam();
    // The date option is off in these settings, so a date in the caption is decided by the slot
    // alone.
    const OverlapClockView view{c.size, c.isVertical, inUtc(), utc("2026-03-05T09:07:00Z")};
    const OverlapClockView::Layout layout = view.layout();
    EXPECT_EQ(layout.shape, c.shape);
    EXPECT_EQ(layout.caption.has_value(), c.caption);
    EXPECT_EQ(layout.captionShowsDate, c.captionDate);
    // In a slot 180 wide the numerals get 115.2 and the caption has to fit in what is left beside
    // them.
    if (c.shape == OverlapClockView::Shape::wide) EXPECT_NEAR(layout.numerals.width(), 0.64 * c.size.width(), 1e-9);
}

// Twice the height gives numerals alone and three times adds the caption with its date. On a
// vertical dock a slot of 50 by 120 already has the caption, but the date comes with the longer 50
// by 160.
INSTANTIATE_TEST_SUITE_P(
    Slots, OverlapLayoutTest,
    testing::Values(OverlapCase{"square", {60, 60}, false, OverlapClockView::Shape::compact, false, false},
                    OverlapCase{"twice", {120, 60}, false, OverlapClockView::Shape::numeralsOnly, false, false},
                    OverlapCase{"thrice", {180, 60}, false, OverlapClockView::Shape::wide, true, true},
                    OverlapCase{"tallShort", {50, 120}, true, OverlapClockView::Shape::tall, true, false},
                    OverlapCase{"tallLong", {50, 160}, true, OverlapClockView::Shape::tall, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapCaptionTest, the_caption_adds_the_period_in_12_hour_mode) {
    const ClockReading reading(utc("2026-03-05T09:07:00Z"), inUtc(false));
    const QStringList wide = OverlapCaption{reading, 60, true, Qt::AlignLeft}.lines();
    ASSERT_EQ(wide.size(), 3);
    // 5 March 2026 is a Thursday, day 4 in Qt's count from Monday. The lines run weekday, date,
    // period.
    EXPECT_EQ(wide[0], QLocale().dayName(4));
    EXPECT_EQ(wide[2], QLocale().amText());
    // With 24-hour time and no date the weekday is the one line left, here in its short form.
    EXPECT_EQ(OverlapCaption({utc("2026-03-05T09:07:00Z"), inUtc(true)}, 60, false, Qt::AlignHCenter).lines(),
              QStringList{QLocale().dayName(4, QLocale::ShortFormat)});
}

// At 9:07 the hour's accent-coloured digits hold the top leading corner and the minutes the bottom trailing one,
// over it. With a custom accent colour set, the hour takes it.
TEST(OverlapFaceTest, the_hour_in_the_accent_colour_sits_top_left_and_the_minutes_bottom_right) {
    // Must stand before the write and live through the painting, since the hour's colour is read
    // from the settings. It keeps the accent colour written here within this test.
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::customAccentColor(), std::optional<CodableColor>(CodableColor{1, 0, 0}));
    QPalette palette;
    // The minutes are drawn in the palette's text colour; a fixed black makes them countable
    // whatever theme the test runs under.
    palette.setColor(QPalette::WindowText, Qt::black);
    const OverlapClockView view{{80, 80}, false, inUtc(false), utc("2026-03-05T09:07:00Z")};
    const QImage image = rendered({80, 80}, [&](QPainter& p) { view.paint(p, palette); });
    const QColor red(255, 0, 0);
    EXPECT_GT(countNear(image, QRect(0, 0, 40, 30), red), 40) << "the hour at the top left";
    // The hour's block starts at 8 and is 0.7 * 64 = 44.8 high, so it ends at 52.8 and no red may
    // appear from 60 down.
    EXPECT_EQ(countNear(image, QRect(40, 60, 40, 20), red), 0);
    EXPECT_GT(countNear(image, QRect(40, 50, 40, 30), Qt::black, 40), 40) << "the minutes at the bottom right";
    // An 80 by 80 slot has a margin of 8 on each side, which leaves 64. The expected blocks depend
    // on the size alone, so an empty reading will do.
    const OverlapNumerals::Blocks blocks = OverlapNumerals{ClockReading(), {80, 80}}.blocks();
    EXPECT_NEAR(blocks.hour.height(), 0.7 * 64, 1e-9);
    EXPECT_EQ(blocks.hour.topLeft(), QPointF(8, 8));
    EXPECT_EQ(blocks.minute.bottomRight(), QPointF(72, 72));
}

// ---- Pixel

TEST(PixelFaceTest, the_panel_is_dark_and_the_lit_dots_glow_in_the_led_colour) {
    test::TemporarySettingsStore store;
    WidgetOptionValues options;
    options.stored[QStringLiteral("color")] = WidgetOptionValue::fromString("amber");
    // The colour is taken from the same function that reads the option, then both painted with and
    // searched for, so the test does not repeat the shade's values.
    const QColor amber = PixelClockView::ledColor(options);
    for (const QSize size : {QSize(44, 44), QSize(120, 44), QSize(44, 120)}) {
        // Packs the size into one number for the failure message: 120 by 44 shows as 120044 and 44
        // by 120 as 44120.
        SCOPED_TRACE(size.width() * 1000 + size.height());
        const PixelClockView view{QSizeF(size), size.height() > size.width(), inUtc(), amber,
                                  utc("2026-03-05T08:08:00Z")};
        const QImage image = rendered(size, [&](QPainter& p) { view.paint(p); });
        // rgb() is fully opaque, so this also requires the panel to cover the slot's very corner.
        EXPECT_EQ(image.pixel(0, 0), QColor::fromRgbF(0.07f, 0.07f, 0.07f).rgb());
        EXPECT_GT(countNear(image, image.rect(), amber, 20), 10);
        // The tolerance of 4 keeps the panel's own darker colour, about 18 per channel, out of the
        // count.
        EXPECT_GT(countNear(image, image.rect(), QColor(32, 32, 32), 4), 20) << "the dim unlit dots";
    }
}

// ---- Rings

struct RingCase {
    // One slot with the date option on or off. For a compact slot the last two members are not
    // compared, as it has no readout to ask.
    const char* name;
    QSizeF size;
    bool isVertical;
    bool showDate;
    RingClockView::Shape shape;
    bool readoutDate;
    bool legend;
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingLayoutTest : public testing::TestWithParam<RingCase> {};

TEST_P(RingLayoutTest, the_slot_decides_the_readout) {
    const RingCase& c = GetParam();
    const RingClockView view{c.size, c.isVertical, inUtc(false, false, c.showDate), utc("2026-03-05T09:05:00Z")};
    const RingClockView::Layout layout = view.layout();
    EXPECT_EQ(layout.shape, c.shape);
    // The readout is missing exactly in the compact shape. Asserting it here lets the lines below
    // use the optional without another check.
    ASSERT_EQ(layout.readout.has_value(), c.shape != RingClockView::Shape::compact);
    if (!layout.readout) {
        // With no readout beside them the rings are asked to carry the time in their centre; with
        // one they are not, so the time is not written twice.
        EXPECT_TRUE(layout.rings.showsCenterTime);
        return;
    }
    EXPECT_FALSE(layout.rings.showsCenterTime);
    EXPECT_EQ(layout.readout->showsDate, c.readoutDate);
    EXPECT_EQ(layout.readout->drawsLegend(), c.legend);
}

// The date option matters at 120 by 48, where it alone adds the date. From 150 by 48 the date and
// the legend appear without it. The two tall slots have the same proportions, 3.125, so the legend
// there depends on the actual width: 48 is too narrow, 80 is enough.
INSTANTIATE_TEST_SUITE_P(
    Slots, RingLayoutTest,
    testing::Values(
        RingCase{"exactlyOneAndAHalfIsCompact", {90, 60}, false, true, RingClockView::Shape::compact, false, false},
        RingCase{"twiceWithoutDate", {120, 48}, false, false, RingClockView::Shape::wide, false, false},
        RingCase{"twiceWithDate", {120, 48}, false, true, RingClockView::Shape::wide, true, false},
        RingCase{"thriceShowsDateAndLegend", {150, 48}, false, false, RingClockView::Shape::wide, true, true},
        RingCase{"tallNarrowHasNoLegend", {48, 150}, true, false, RingClockView::Shape::tall, true, false},
        RingCase{"tallWideEnoughHasTheLegend", {80, 250}, true, false, RingClockView::Shape::tall, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RingReadoutTest, the_legend_hour_is_unpadded_in_both_modes) {
    const RingClockReadout twelve{
        ClockReading(utc("2026-03-05T09:05:07Z"), inUtc(false)), 60, true, true, true, Qt::AlignLeft};
    // The legend writes "9" where the reading's 24-hour text would write "09"; minutes and seconds
    // stay padded in both modes.
    EXPECT_EQ(twelve.legendValues(), (QStringList{"9", "05", "07"}));
    const RingClockReadout day{
        ClockReading(utc("2026-03-05T09:05:07Z"), inUtc(true)), 60, true, true, false, Qt::AlignLeft};
    // Without seconds the value is left out of the list, not replaced by an empty one, so the
    // list's length follows the option.
    EXPECT_EQ(day.legendValues(), (QStringList{"9", "05"}));
    EXPECT_EQ(day.dateText(1), QStringLiteral("5")) << "the day alone when nothing else fits";
}

TEST(RingFaceTest, the_rings_are_drawn_in_their_colours) {
    QPalette palette;
    // At 18:30:30 each of the three rings is at least half filled (about 0.77, 0.51 and 0.5), so
    // there is an arc of each colour to count. At midnight the fractions would all be 0.
    const RingClockView view{{44, 44}, false, inUtc(true, true), utc("2026-03-05T18:30:30Z")};
    const QImage image = rendered({44, 44}, [&](QPainter& p) { view.paint(p, palette); });
    EXPECT_GT(countNear(image, image.rect(), RingStack::hourColour()), 10);
    EXPECT_GT(countNear(image, image.rect(), RingStack::minuteColour()), 10);
    EXPECT_GT(countNear(image, image.rect(), RingStack::secondColour()), 5);
}

// ---- World clock

std::vector<WorldClockEntry> cities(const QStringList& ids, const char* moment = "2026-01-10T12:00:00Z") {
    // Details are measured from London, which is on UTC in January, so Tokyo is nine hours ahead,
    // Paris one ahead and New York five behind. A summer moment would shift these expected
    // offsets.
    std::vector<WorldClockEntry> entries;
    for (const QString& id : ids)
        entries.emplace_back(id, utc(moment), QTimeZone(id.toUtf8()), false, QTimeZone("Europe/London"));
    return entries;
}

TEST(WorldClockFaceTest, the_face_shows_as_many_tiles_as_it_spans_with_one_point_between) {
    // The slot spans three tiles but there are two cities, so the shorter of the two decides the
    // count.
    const WorldClockContentView three{{200, 60}, false, 3, cities({"Asia/Tokyo", "America/New_York"})};
    const std::vector<QRectF> frames = three.tileFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[1].left() - frames[0].right(), 1, 1e-9);
    EXPECT_EQ(three.tiles().size(), 2u);
    // With room for one tile the first city in the list is the one shown, so the order of the
    // identifiers matters.
    const WorldClockContentView one{{60, 60}, false, 1, cities({"Asia/Tokyo", "America/New_York"})};
    ASSERT_EQ(one.tileFrames().size(), 1u);
    EXPECT_EQ(one.tileFrames()[0], QRectF(0, 0, 60, 60));
    EXPECT_EQ(one.tiles()[0].entry.identifier, QStringLiteral("Asia/Tokyo"));
    // On a vertical dock the tiles stack down the slot.
    const WorldClockContentView vertical{{60, 121}, true, 2, cities({"Asia/Tokyo", "America/New_York"})};
    ASSERT_EQ(vertical.tileFrames().size(), 2u);
    // Of the 121 points one goes to the gap and 60 to each tile, so the second starts at 61.
    EXPECT_EQ(vertical.tileFrames()[1], QRectF(0, 61, 60, 60));
}

TEST(WorldClockFaceTest, small_tiles_abbreviate_and_a_long_detail_anywhere_gives_every_tile_its_offset_alone) {
    // A tile is given the details of all the tiles shown as well as its own entry. At 50 by 50
    // neither the city's name nor the full detail is used.
    const WorldClockTile small{cities({"America/New_York"})[0], {QStringLiteral("Today, -5h")}, {50, 50}};
    EXPECT_EQ(small.cityText(), QStringLiteral("NY"));
    EXPECT_EQ(small.detailText(), QStringLiteral("-5h"));
    const std::vector<WorldClockEntry> both = cities({"Asia/Tokyo", "Europe/Paris"});
    const WorldClockTile roomy{both[1], {both[1].fullDetail()}, {240, 120}};
    EXPECT_TRUE(roomy.showsFullDetail());
    EXPECT_EQ(roomy.cityText(), QStringLiteral("Paris"));
    // The same tile at the same size now drops to its offset because another tile's detail, 60
    // letters long, would not fit. The tiles therefore keep one form between them.
    const WorldClockTile crowded{both[1], {both[1].fullDetail(), QString(60, u'W')}, {240, 120}};
    EXPECT_FALSE(crowded.showsFullDetail());
    EXPECT_EQ(crowded.detailText(), QStringLiteral("+1h"));
}

TEST(WorldClockFaceTest, a_tile_is_coloured_by_the_citys_day_or_night) {
    const std::vector<WorldClockEntry> entries = cities({"Asia/Tokyo", "Europe/London"}, "2026-01-10T12:00:00Z");
    const WorldClockContentView view{{121, 60}, false, 2, entries};
    const QImage image = rendered({121, 60}, [&](QPainter& p) { view.paint(p); });
    // Both samples lie near the outer lower corner of their tile. The blue channel tells the two
    // apart: below 80 at night, above 160 by day.
    const QColor night = image.pixelColor(2, 58); // Tokyo at 21:00
    const QColor day = image.pixelColor(118, 58); // London at noon
    EXPECT_LT(night.blue(), 80) << night.name().toStdString();
    EXPECT_GT(day.blue(), 160) << day.name().toStdString();
    EXPECT_GT(countNear(image, QRect(61, 0, 60, 60), Qt::white, 10), 10) << "white text on the day tile";
}

TEST(WorldClockPanelTest, the_panel_lists_every_city_and_reads_them_again_for_each_date) {
    // Declared before the panel so that it outlives it, because the panel's callback counts
    // through a reference to it.
    int asked = 0;
    WorldClockPanel panel(
        [&](const QDateTime& date) {
            ++asked;
            // Nothing is stored, so the cities come from the defaults in the module's own
            // descriptors: three of them, with Tokyo last.
            return WorldClockWidget::entries(WidgetOptionValues{{}, WorldClockWidget().optionDescriptors()}, date);
        },
        nullptr, nullptr);
    // The panel asks once while it is being built, so its entries are there before it is shown.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(panel.shownEntries().size(), 3u);
    EXPECT_EQ(panel.shownEntries()[2].identifier, QStringLiteral("Asia/Tokyo"));
    // A widget that has not been shown has not been sized to its contents yet, so the width means
    // nothing before this.
    panel.adjustSize();
    EXPECT_GE(panel.width(), 280);
}

// ---- The modules

TEST(ClockStyleModulesTest, each_style_ticks_as_its_slot_and_options_ask_and_clicks_open_the_clock) {
    // Asks a module for its face through a context, as a dock would, and returns the seconds
    // between its refreshes. The cast is unchecked, so a module passed here must return a
    // ClockStyleFace from dockView.
    const auto interval = [](const BuiltInWidgetModule& module, QSizeF size, bool vertical, bool seconds) {
        BuiltInWidgetContext context;
        context.size = size;
        context.isVertical = vertical;
        context.options.stored[QStringLiteral("showSeconds")] = WidgetOptionValue::fromBool(seconds);
        const std::unique_ptr<BuiltInWidgetFace> face = module.dockView(context);
        return static_cast<ClockStyleFace&>(*face).interval();
    };
    // Seconds are on in all these calls, yet a face ticks each second only where it shows them:
    // Flip from two slots, Pixel from three, Rings already in a square. Overlap stays at 60 even
    // at three slots, and so does the world clock here. Waking once a second for a face that does
    // not change would be wasted work.
    EXPECT_EQ(interval(FlipClockWidget(), {60, 60}, false, true), 60);
    EXPECT_EQ(interval(FlipClockWidget(), {120, 60}, false, true), 1);
    EXPECT_EQ(interval(OverlapClockWidget(), {180, 60}, false, true), 60);
    EXPECT_EQ(interval(PixelClockWidget(), {120, 60}, false, true), 60);
    EXPECT_EQ(interval(PixelClockWidget(), {180, 60}, false, true), 1);
    EXPECT_EQ(interval(RingClockWidget(), {60, 60}, false, true), 1);
    EXPECT_EQ(interval(WorldClockWidget(), {60, 60}, false, true), 60);
    // The list owns its modules through plain pointers, and each is deleted at the end of its
    // turn. The checks in the loop are EXPECTs because an ASSERT would return early and leak the
    // rest.
    for (const BuiltInWidgetModule* module : std::initializer_list<const BuiltInWidgetModule*>{
             new FlipClockWidget, new OverlapClockWidget, new PixelClockWidget, new RingClockWidget}) {
        EXPECT_EQ(module->tap({}).bundleIdentifier, QStringLiteral("com.apple.clock")) << module->id().toStdString();
        EXPECT_TRUE(module->tooltip({}).has_value());
        EXPECT_FALSE(module->hasPanel({}));
        EXPECT_TRUE(SymbolCatalog::has(module->symbol())) << module->symbol().toStdString();
        delete module;
    }
    // Unlike the four styles above, the world clock answers a click with its own panel.
    EXPECT_EQ(WorldClockWidget().tap({}).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_TRUE(WorldClockWidget().hasPanel({}));
    for (const char* symbol : {"globe", "sun.max.fill", "moon.stars.fill"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(symbol))) << symbol;
    // These two paint their own ground across the whole slot, as the pixel tests above show; the
    // Flip face keeps a margin inside it.
    EXPECT_TRUE(PixelClockWidget().fillsSlot());
    EXPECT_TRUE(WorldClockWidget().fillsSlot());
    EXPECT_FALSE(FlipClockWidget().fillsSlot());
}

} // namespace
} // namespace quayline
