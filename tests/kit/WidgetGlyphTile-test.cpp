/*
 * Checks how a glyph tile lays itself out in a slot, fits its texts, paints and reacts to a drag
 * over it. The slot's size and the dock's direction give the metrics, which `place` turns into
 * rectangles and `paint` into pixels, so the tests take these stages in turn and then compare
 * painted ink with the placed rectangles. The empty state is tested as a thin layer that yields a
 * tile when it has a message. The drag's fade is driven by painting: a change of the tile's flag
 * takes effect when the tile is next painted with that fade.
 */
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetGlyphTile.h"

#include "WidgetPalettes.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Arrangement = WidgetGlyphTile::Arrangement;

// One slot shape and the layout expected for it. `size` and `isVertical` form the slot, and the
// fields from `arrangement` on are the results.
struct ArrangementCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    bool hasTrailing;
    Arrangement arrangement;
    double glyph;
    double spacing;
    double padding;
    bool roomy;
    int titleLines; // 0: no title
};

class WidgetGlyphTileArrangement : public ::testing::TestWithParam<ArrangementCase> {};

// Every case has a hint: whether it shows is the roomy rule's alone.
TEST_P(WidgetGlyphTileArrangement, follows_the_slot_shape) {
    const ArrangementCase& c = GetParam();
    const WidgetGlyphTile::Metrics m = WidgetGlyphTile::metrics({c.size, c.isVertical}, true, c.hasTrailing);
    EXPECT_EQ(m.arrangement, c.arrangement);
    EXPECT_DOUBLE_EQ(m.glyphSize, c.glyph);
    EXPECT_DOUBLE_EQ(m.spacing, c.spacing);
    EXPECT_DOUBLE_EQ(m.horizontalPadding, c.padding);
    EXPECT_EQ(m.roomy, c.roomy);
    EXPECT_EQ(m.titleLines, c.titleLines);
    EXPECT_EQ(m.showsTitle, c.titleLines > 0);
    // Hint and accessory need both an elongated arrangement and a roomy slot. The title needs just
    // the elongation, so a short row shows a title without a hint.
    const bool elongated = c.arrangement != Arrangement::glyph;
    EXPECT_EQ(m.showsHint, elongated && c.roomy);
    EXPECT_EQ(m.showsTrailing, elongated && c.roomy && c.hasTrailing);
}

// The long side has to run along the dock and be more than one and a half times the other: 90 by
// 60 is exactly 1.5 and stays a glyph, 91 by 60 becomes a row. All slots measure 60 across, so a
// lone glyph of 33 is 0.55 of that and one beside texts, 25.2, is 0.42. Rows are not yet roomy at
// 150 and are at 200. The wide padding of 12 appears just in the roomy row with an accessory, and
// a row that is not roomy gives its title two lines.
INSTANTIATE_TEST_SUITE_P(
    Slots, WidgetGlyphTileArrangement,
    ::testing::Values(
        ArrangementCase{"square", {60, 60}, false, true, Arrangement::glyph, 33, 0, 0, false, 0},
        ArrangementCase{"short_row", {150, 60}, false, true, Arrangement::row, 25.2, 6, 4.8, false, 2},
        ArrangementCase{"roomy_column", {60, 160}, true, true, Arrangement::column, 25.2, 4.8, 4, true, 1},
        ArrangementCase{"wide_slot_of_a_vertical_dock", {160, 60}, true, true, Arrangement::glyph, 33, 0, 0, false, 0},
        ArrangementCase{
            "tall_slot_of_a_horizontal_dock", {60, 160}, false, true, Arrangement::glyph, 33, 0, 0, false, 0},
        ArrangementCase{
            "roomy_row_without_accessory", {200, 60}, false, false, Arrangement::row, 25.2, 6, 4.8, true, 1},
        ArrangementCase{"roomy_row_with_accessory", {200, 60}, false, true, Arrangement::row, 25.2, 6, 12, true, 1},
        ArrangementCase{"exactly_one_and_a_half", {90, 60}, false, true, Arrangement::glyph, 33, 0, 0, false, 0},
        ArrangementCase{"just_past_one_and_a_half", {91, 60}, false, true, Arrangement::row, 25.2, 6, 4.8, false, 2},
        ArrangementCase{"short_column", {60, 100}, true, true, Arrangement::column, 25.2, 4.8, 4, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds the tile the tests share. The accessory is a plain red square of 16 by 16, a colour that
// can be recognised in the painted pixels.
WidgetGlyphTile tile(QSizeF size, bool vertical, bool withTrailing) {
    WidgetGlyphTile t;
    t.symbol = QStringLiteral("speaker.wave.3.fill");
    t.title = QStringLiteral("Volume");
    t.hint = QStringLiteral("Speakers");
    t.layout = {size, vertical};
    if (withTrailing)
        t.trailing =
            WidgetGlyphTile::Trailing{{16, 16}, [](QPainter& p, const QRectF& r) { p.fillRect(r, QColor(255, 0, 0)); }};
    return t;
}

TEST(WidgetGlyphTileTest, a_roomy_row_puts_glyph_texts_and_accessory_side_by_side_inside_the_padding) {
    // An origin away from zero, with different x and y, shows up any rectangle that forgets the
    // offset or swaps the axes.
    const QPointF origin(10, 20);
    const auto p = tile({220, 60}, false, true).place(origin);
    // The optional parts are dereferenced below, so the test has to stop here if one is absent.
    ASSERT_TRUE(p.title && p.hint && p.trailing);
    EXPECT_DOUBLE_EQ(p.glyph.left(), origin.x() + 12);
    EXPECT_DOUBLE_EQ(p.glyph.center().y(), origin.y() + 30);
    // In numbers: 10 + 220 - 12 = 218. The accessory is 16 wide and starts at 202, so the title
    // must end by 198.
    EXPECT_DOUBLE_EQ(p.trailing->right(), origin.x() + 220 - 12) << "at the trailing end";
    EXPECT_DOUBLE_EQ(p.title->rect.left(), p.glyph.right() + 6);
    EXPECT_LE(p.title->rect.right(), p.trailing->left() - 4) << "the spacer keeps 4 pt";
    EXPECT_DOUBLE_EQ(p.hint->rect.top(), p.title->rect.bottom() + 1);
    EXPECT_EQ(p.title->level, WidgetForeground::primary);
    EXPECT_EQ(p.hint->level, WidgetForeground::secondary);
    EXPECT_EQ(p.title->font.weight(), QFont::DemiBold);
}

TEST(WidgetGlyphTileTest, a_column_stacks_glyph_title_hint_and_accessory_centred) {
    const auto p = tile({60, 200}, true, true).place({0, 0});
    ASSERT_TRUE(p.title && p.hint && p.trailing);
    EXPECT_DOUBLE_EQ(p.glyph.center().x(), 30);
    // The column uses the same gap of 4.8 between all its parts, whereas in a row the hint sits
    // just 1 below the title.
    EXPECT_DOUBLE_EQ(p.title->rect.top(), p.glyph.bottom() + 4.8);
    EXPECT_DOUBLE_EQ(p.hint->rect.top(), p.title->rect.bottom() + 4.8);
    EXPECT_DOUBLE_EQ(p.trailing->top(), p.hint->rect.bottom() + 4.8);
    EXPECT_DOUBLE_EQ(p.trailing->center().x(), 30);
    // Measured from the top of the first part to the bottom of the last, the stack's middle must
    // be half of the slot's 200.
    const double middle = (p.glyph.top() + p.trailing->bottom()) / 2;
    EXPECT_NEAR(middle, 100, 1e-9) << "the stack is centred in the slot";
    // The column's padding of 4 on both sides leaves the texts 52 of the 60.
    EXPECT_DOUBLE_EQ(p.title->rect.width(), 60 - 8);
    // Both texts are one level weaker than in a row, where the title is primary and the hint
    // secondary.
    EXPECT_EQ(p.title->level, WidgetForeground::secondary);
    EXPECT_EQ(p.hint->level, WidgetForeground::tertiary);
}

TEST(WidgetGlyphTileTest, a_long_title_shrinks_to_seven_tenths_then_is_cut_short) {
    const QFont base = widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold);
    const WidgetGlyphTile::Text fits = WidgetGlyphTile::fit(QStringLiteral("Volume"), base, 200, 1);
    EXPECT_EQ(fits.lines, QStringList{QStringLiteral("Volume")});
    EXPECT_EQ(fits.font.pixelSize(), base.pixelSize());

    const QString name = QStringLiteral("Headphones");
    // The widths below are fractions of the text's measured width, so the outcome does not hang on
    // the font of the machine.
    const double natural = QFontMetricsF(base).horizontalAdvance(name);
    // At 85 % of the natural width a smaller font is enough, because shrinking may go down to 70
    // %. The text must stay whole.
    const WidgetGlyphTile::Text shrunk = WidgetGlyphTile::fit(name, base, natural * 0.85, 1);
    EXPECT_EQ(shrunk.lines, QStringList{name});
    EXPECT_LT(shrunk.font.pixelSize(), base.pixelSize());
    // Pixel sizes are whole numbers, so the lower bound is truncated in the same way.
    EXPECT_GE(shrunk.font.pixelSize(), int(base.pixelSize() * 0.7));

    // At 40 % even the smallest allowed font is too wide, so the text is cut and ends in an
    // ellipsis.
    const WidgetGlyphTile::Text cut = WidgetGlyphTile::fit(name, base, natural * 0.4, 1);
    ASSERT_EQ(cut.lines.size(), 1);
    EXPECT_TRUE(cut.lines[0].endsWith(QChar(0x2026))) << cut.lines[0].toStdString();

    // With two lines allowed, a text about twice as long as the width breaks instead of being cut.
    const WidgetGlyphTile::Text wrapped =
        WidgetGlyphTile::fit(QStringLiteral("Living Room Speakers"), base, natural * 1.1, 2);
    EXPECT_EQ(wrapped.lines.size(), 2);
}

TEST(WidgetEmptyStateTest, a_message_shows_only_where_the_slot_is_elongated_enough) {
    const WidgetEmptyState square{QStringLiteral("folder"), QStringLiteral("No files"), {{60, 60}, false}};
    ASSERT_TRUE(square.tile());
    // The tile exists and keeps its title; it is the metrics that hide it in a square slot. At 150
    // by 60 the ratio is 2.5, past the limit, and the same message shows.
    EXPECT_FALSE(square.tile()->metrics().showsTitle);
    EXPECT_EQ(square.tile()->title, QStringLiteral("No files"));
    EXPECT_FALSE(square.tile()->hint || square.tile()->trailing || square.tile()->liveTint);

    const WidgetEmptyState row{QStringLiteral("folder"), QStringLiteral("No files"), {{150, 60}, false}};
    EXPECT_TRUE(row.tile()->metrics().showsTitle);

    const WidgetEmptyState bare{QStringLiteral("folder"), std::nullopt, {{150, 60}, false}};
    EXPECT_FALSE(bare.tile()) << "without a message, the glyph alone";
}

// Every arrangement of the table, light and dark, kept for a person to look at.
class WidgetGlyphTileRender : public ::testing::TestWithParam<bool> {};

TEST_P(WidgetGlyphTileRender, draws_each_arrangement_with_glyph_and_the_texts_it_shows) {
    const bool dark = GetParam();
    const QPalette palette = test::widgetPalette(dark);
    struct Slot {
        QPointF origin;
        WidgetGlyphTile tile;
    };
    const std::vector<Slot> slots{
        {{10, 10}, tile({60, 60}, false, true)},   {{80, 10}, tile({150, 60}, false, true)},
        {{240, 10}, tile({220, 60}, false, true)}, {{470, 10}, tile({60, 160}, true, true)},
        {{540, 10}, tile({160, 60}, true, true)},
    };
    QImage image(800, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(QPalette::Window));
    // A second image that gets the tiles alone, without the background and the slot frames, so
    // that any alpha in it is ink from a tile.
    QImage ink(image.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QPainter inkPainter(&ink);
        for (const Slot& s : slots) {
            painter.setPen(QColor(128, 128, 128, 80));
            painter.drawRect(QRectF(s.origin, s.tile.layout.size));
            s.tile.paint(painter, s.origin, palette);
            s.tile.paint(inkPainter, s.origin, palette);
        }
        // A tinted glyph brightened by a drag over it.
        WidgetGlyphTile targeted = tile({60, 60}, false, false);
        targeted.liveTint = QColor(90, 90, 200);
        targeted.isDropTargeted = true;
        targeted.paint(painter, {720, 10}, palette);
    }
    const QString file =
        QDir::current().absoluteFilePath(QStringLiteral("widget-glyph-tiles-%1.png").arg(test::schemeName(dark)));
    ASSERT_TRUE(image.save(file)) << file.toStdString();

    for (const Slot& s : slots) {
        // Placing the tile again with the same origin gives the rectangles the painting should
        // have used.
        const auto p = s.tile.place(s.origin);
        SCOPED_TRACE(s.tile.layout.size.width());
        EXPECT_GT(test::inkIn(ink, p.glyph.toAlignedRect()), 20) << "the glyph is drawn";
        if (p.title) {
            EXPECT_GT(test::inkIn(ink, p.title->rect.toAlignedRect()), 5) << "the title is drawn";
        }
        if (p.trailing) {
            EXPECT_EQ(ink.pixelColor(p.trailing->center().toPoint()), QColor(255, 0, 0));
        }
        // Nothing beyond the glyph in the glyph arrangement.
        if (!p.title) {
            const QRect slot = QRectF(s.origin, s.tile.layout.size).toAlignedRect();
            // Equal counts for the whole slot and for the glyph's rectangle mean that no ink lies
            // outside the glyph.
            EXPECT_EQ(test::inkIn(ink, slot), test::inkIn(ink, p.glyph.toAlignedRect()));
        }
    }
}

TEST_P(WidgetGlyphTileRender, a_drag_over_the_widget_brightens_the_glyph_fading_in_and_out) {
    test::TemporarySettingsStore store;
    WidgetGlyphTile t = tile({60, 60}, false, false);
    t.liveTint = QColor(100, 100, 100);
    int steps = 0;
    WidgetGlyphTile::DropFade fade([&] { ++steps; });
    // Paints the tile as it is at that moment and returns the highest red value among fully opaque
    // pixels; half-covered edge pixels are left out. The tint is a grey, so red stands for
    // brightness. Passing a fade is not a mere reading: the painting tells the fade of a changed
    // flag and may start it.
    const auto brightest = [&](WidgetGlyphTile::DropFade* with) {
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        if (with)
            t.paint(painter, {0, 0}, test::widgetPalette(GetParam()), *with);
        else
            t.paint(painter, {0, 0}, test::widgetPalette(GetParam()));
        // Ended by hand because the pixels are read while the painter is still in scope.
        painter.end();
        int best = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (qAlpha(image.pixel(x, y)) == 255) best = std::max(best, qRed(image.pixel(x, y)));
        return best;
    };
    EXPECT_EQ(brightest(nullptr), 100);
    EXPECT_EQ(brightest(&fade), 100) << "the first painting shows the tile as it stands";
    t.isDropTargeted = true;
    // 0.2 of 255 is 51, so the tint of 100 becomes 151. Without a fade the whole step shows at
    // once.
    EXPECT_NEAR(brightest(nullptr), 100 + 51, 1) << "+0.2";

    // With a fade the change eases in, and out again.
    const int first = brightest(&fade);
    EXPECT_TRUE(fade.isRunning());
    EXPECT_LT(first, 100 + 50);
    ASSERT_TRUE(test::waitUntil([&] { return !fade.isRunning(); }));
    EXPECT_GT(steps, 1);
    EXPECT_NEAR(brightest(&fade), 100 + 51, 1);
    t.isDropTargeted = false;
    // The result is not needed; the call is there because the fade learns of the cleared flag by
    // being painted with.
    brightest(&fade);
    EXPECT_TRUE(fade.isRunning());
    ASSERT_TRUE(test::waitUntil([&] { return fade.progress() == 0 && !fade.isRunning(); }));

    // Where animations are skipped the change shows at once.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    t.isDropTargeted = true;
    // A single painting already shows the final brightness, and the fade never starts running.
    EXPECT_NEAR(brightest(&fade), 100 + 51, 1);
    EXPECT_FALSE(fade.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Schemes, WidgetGlyphTileRender, ::testing::Bool(),
                         [](const auto& info) { return std::string(test::schemeName(info.param)); });

} // namespace
} // namespace quayline
