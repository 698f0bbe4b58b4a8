/*
 * Checks the small drawings beside the settings' options by rendering each one on a window and
 * comparing chosen pixels with colours worked out from the palette. The expected colours are
 * composed by hand, translucent over opaque, and compared with a tolerance. The pixel tests run in
 * a light and a dark appearance; the plain tests at the end check sizes and frames by arithmetic.
 * Each pixel test also saves an image to the working directory, which no expectation reads.
 */
#include "settingswindow/controls/OptionGlyphs.h"

#include "support/AppearancePalettes.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using test::Appearance;

// The largest difference in any one channel, with alpha ignored. The accent (224, 48, 64) against
// white differs by 31, 207 and 191, so the distance is 207.
int distance(QColor a, QColor b) {
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// Source-over blending onto an opaque colour; the result is opaque. Black at 0.6 over white gives
// 0.4 of white, about 102 in each channel.
QColor over(QColor below, QColor above) {
    const float a = above.alphaF();
    return QColor::fromRgbF(above.redF() * a + below.redF() * (1 - a), above.greenF() * a + below.greenF() * (1 - a),
                            above.blueF() * a + below.blueF() * (1 - a));
}

// What a glyph painted in the text colour at this opacity should look like on the window. It
// adapts to both appearances because both colours come from the palette.
QColor primaryOver(const QPalette& palette, double opacity) {
    QColor primary = palette.color(QPalette::WindowText);
    primary.setAlphaF(float(opacity));
    return over(palette.color(QPalette::Window), primary);
}

const QColor accent(0xe0, 0x30, 0x40);

// The glyph drawn on its window in `appearance`, with a red accent, at its own size (or `size` when it expands).
QImage drawn(QWidget& glyph, Appearance appearance, QSize size = {}) {
    // The highlight is replaced so that accent pixels cannot be confused with the greys of either
    // palette. A default-constructed QSize is invalid, which is how a missing size falls back to
    // the size hint.
    QPalette palette = test::appearancePalette(appearance);
    palette.setColor(QPalette::Highlight, accent);
    glyph.setPalette(palette);
    glyph.resize(size.isValid() ? size : glyph.sizeHint());
    return test::renderOnWindow(glyph);
}

class OptionGlyphPixelsTest : public testing::TestWithParam<Appearance> {
protected:
    QPalette palette() const { return test::appearancePalette(GetParam()); }
    QString name(const char* glyph) const {
        return QStringLiteral("glyph-%1-%2.png")
            .arg(QLatin1String(glyph), QLatin1String(test::appearanceName(GetParam())));
    }
};

TEST_P(OptionGlyphPixelsTest, the_system_scheme_swatch_is_dark_below_the_diagonal_in_either_appearance) {
    ColorSchemeGlyph glyph(AppColorSchemeOverride::system);
    const QImage image = drawn(glyph, GetParam());
    image.save(name("scheme"));
    const QColor dark = QColor::fromRgbF(0.12f, 0.12f, 0.12f);
    // The two points lie on opposite sides of the diagonal and expect the same colours in both
    // appearances, so the swatch must not take its colours from the palette.
    EXPECT_LT(distance(image.pixelColor(8, 24), dark), 3);              // lower left
    EXPECT_LT(distance(image.pixelColor(38, 6), QColor(Qt::white)), 3); // upper right
    // The border follows the appearance; the swatch does not.
    ColorSchemeGlyph light(AppColorSchemeOverride::light);
    EXPECT_LT(distance(drawn(light, GetParam()).pixelColor(23, 15), QColor(Qt::white)), 3);
}

TEST_P(OptionGlyphPixelsTest, the_card_indicator_lies_on_the_accent_and_the_dot_in_the_primary_colour) {
    IndicatorGlyph card(RunningAppIndicatorStyle::card);
    const QImage cardImage = drawn(card, GetParam());
    cardImage.save(name("indicator-card"));
    // The card is the accent at 0.22 over the window, so the expected value is blended first; the
    // raw accent would be far off.
    QColor washed = accent;
    washed.setAlphaF(0.22f);
    EXPECT_LT(distance(cardImage.pixelColor(3, 25), over(palette().color(QPalette::Window), washed)), 4);

    IndicatorGlyph dot(RunningAppIndicatorStyle::dot);
    // The dot uses the text colour at 0.6 and no accent. It is sampled below the 38-point icon, at
    // row 45.
    const QImage dotImage = drawn(dot, GetParam());
    EXPECT_LT(distance(dotImage.pixelColor(19, 45), primaryOver(palette(), 0.6)), 12);
    IndicatorGlyph none(RunningAppIndicatorStyle::none);
    EXPECT_EQ(none.sizeHint(), QSize(38, 38)); // the icon alone, as large as with the others
}

TEST_P(OptionGlyphPixelsTest, a_border_sample_of_nothing_is_the_plain_tile_and_a_strong_one_shows_inside_the_edge) {
    BorderSampleGlyph plain(0, 0);
    const QImage plainImage = drawn(plain, GetParam());
    // The tile is the text colour at 0.1 over the window. With zero opacity and width, the edge
    // pixel at row 0 must equal the middle, so not even a hairline may be drawn.
    const QColor tile = primaryOver(palette(), 0.1);
    EXPECT_LT(distance(plainImage.pixelColor(24, 0), tile), 3);
    EXPECT_LT(distance(plainImage.pixelColor(24, 15), tile), 3);

    BorderSampleGlyph strong(0.85, 2.5);
    const QImage strongImage = drawn(strong, GetParam());
    strongImage.save(name("border"));
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.85f);
    // The line is blended over the tile and not over the window, because it is drawn inside the
    // tile's edge. Row 1 falls within its width of 2.5 points, and the middle keeps the plain tile
    // colour.
    const QColor onTile = over(tile, line);
    EXPECT_LT(distance(strongImage.pixelColor(24, 1), onTile), 6);
    EXPECT_LT(distance(strongImage.pixelColor(24, 15), tile), 3);
}

TEST_P(OptionGlyphPixelsTest, a_highlighted_profile_button_is_the_accent_and_a_taskbar_has_no_separator) {
    MiniDock::Shape shape{DockStyle::floating, 2, 2, true, true};
    MiniDock floating(shape);
    const QImage image = drawn(floating, GetParam());
    image.save(name("minidock"));
    // The button starts after the paddings, at (7, 4), and is 18 points large. The sample is 2
    // points in from its left edge and halfway down.
    EXPECT_LT(distance(image.pixelColor(7 + 2, 4 + 9), accent), 4); // inside the button, clear of its symbol
    // Button 18, gap 6, separator 1, gap 6, two icons of 14 with a gap of 6, paddings of 7.
    EXPECT_EQ(floating.sizeHint(), QSize(7 + 18 + 6 + 1 + 6 + 14 + 6 + 14 + 7, 18 + 8));
    shape.style = DockStyle::taskbar;
    // Without the separator, its 1 point and one gap of 6 go too: 79 becomes 72.
    EXPECT_EQ(MiniDock::contentSize(shape).width(), 7 + 18 + 6 + 14 + 6 + 14 + 7);
    // With neither button nor icons, only the paddings are left: 7 + 7 wide and 4 + 4 high.
    EXPECT_EQ(MiniDock::contentSize({DockStyle::floating, 1, 0, false, false}), QSizeF(14, 8));
}

INSTANTIATE_TEST_SUITE_P(Appearances, OptionGlyphPixelsTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(test::appearanceName(info.param)); });

// Radii are drawn at 0.4 of their value up to a limit: 28 gives 11.2, while 40 would give 16 and
// is held at 15. Gaps are drawn at 1.1 times their value but never below 1, so a spacing of 0
// still shows separate tiles.
TEST(OptionGlyphsTest, radius_and_spacing_samples_scale_what_they_depict) {
    EXPECT_DOUBLE_EQ(RadiusSampleGlyph::drawnRadius(28), 11.2);
    EXPECT_DOUBLE_EQ(RadiusSampleGlyph::drawnRadius(40), 15);
    EXPECT_DOUBLE_EQ(SpacingSampleGlyph::gap(0), 1);
    EXPECT_DOUBLE_EQ(SpacingSampleGlyph::gap(9), 9.9);
    // Two gaps join a fixed 45 points: 45 + 2 × 9.9 = 64.8, which the hint turns into whole points
    // as 65. With the smallest gap it is 45 + 2 × 1 = 47.
    EXPECT_EQ(SpacingSampleGlyph(9).sizeHint(), QSize(65, 27)); // 64.8 points
    EXPECT_EQ(SpacingSampleGlyph(0).sizeHint(), QSize(47, 27));
}

TEST(OptionGlyphsTest, a_taller_dock_style_area_grows_only_the_wallpaper) {
    const QRectF low(0, 0, 120, 44);
    const QRectF tall(0, 0, 120, 90);
    const QRectF floatingLow = DockStyleGlyph::dockFrame(DockStyle::floating, low);
    const QRectF floatingTall = DockStyleGlyph::dockFrame(DockStyle::floating, tall);
    EXPECT_EQ(floatingLow.size(), QSizeF(51, 15));
    EXPECT_EQ(floatingTall.size(), floatingLow.size());
    // QRectF's bottom is top plus height, so the dock ends at 90 - 6 = 84 in the tall area. The
    // dock keeps its size and its distance from the bottom edge, and the extra height goes above
    // it.
    EXPECT_EQ(floatingTall.bottom(), tall.bottom() - 6);
    const QRectF taskbar = DockStyleGlyph::dockFrame(DockStyle::taskbar, tall);
    EXPECT_EQ(taskbar.width(), 120);
    EXPECT_EQ(taskbar.bottom(), tall.bottom());

    DockStyleGlyph glyph(DockStyle::floating);
    const QImage image = drawn(glyph, Appearance::light, {120, 90});
    // The wallpaper's top and the mini dock's icon near the bottom centre.
    EXPECT_LT(distance(image.pixelColor(60, 8), QColor::fromRgbF(0.31f, 0.43f, 0.605f)), 8);
    // The point is taken from the computed frame and not written as fixed numbers, so it moves
    // with the dock. Vertically it is 84 - 7.5 = 76.5, cut to row 76.
    const QColor icon = image.pixelColor(int(floatingTall.left()) + 10, int(floatingTall.center().y()));
    EXPECT_GT(icon.lightness(), 200);
}

} // namespace
} // namespace quayline
