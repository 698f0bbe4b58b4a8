/*
 * Checks how a widget card's backing turns its settings into a fill, border strengths and a hover
 * tint. The table cases call the static planning step with hand-made inputs, so they need neither
 * a painter nor an image file. The later tests go through a whole backing: it loads its picture in
 * the background, then paints fill, content, tint and borders into a transparent image whose
 * pixels are probed. The glass test and the settings tests change state that lives outside the
 * backing, so they put a runtime or a temporary store in place before reading anything.
 */
#include "kit/WidgetBacking.h"

#include "kit/LiquidGlass.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimGlassVariants.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include "WidgetPalettes.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Fill = WidgetBacking::Fill;
using F = WidgetCardBackgroundFill;

// One row of the table: the settings that go in, then the plan expected out. `standardOpacity` and
// `customOpacity` often differ within a row, so a plan that reads the wrong one of the two fails.
struct PlanCase {
    const char* name;
    F fill;
    double standardOpacity;
    double customOpacity;
    bool hasPath;
    bool imageLoaded;
    bool stroke;
    bool glimmer;
    Fill expectedFill;
    double fillOpacity;
    double strokeOpacity;
    double glimmerOpacity;
};

class WidgetBackingPlan : public ::testing::TestWithParam<PlanCase> {};

// No desktop glass here: the standard fill is the ultra-thin material whatever the flavour says.
TEST_P(WidgetBackingPlan, chooses_fill_and_border_strengths_from_the_settings) {
    const PlanCase& c = GetParam();
    WidgetBacking::Inputs in;
    in.fill = c.fill;
    in.standardOpacity = c.standardOpacity;
    in.customOpacity = c.customOpacity;
    in.glassFlavor = DockLiquidGlassFlavor::dock;
    in.refractiveGlass = true;
    // The path is never opened here: whether the picture could be read is told to the plan by
    // `imageLoaded`, so the two can be varied apart.
    if (c.hasPath) in.imagePath = QStringLiteral("/picture.png");
    in.showStroke = c.stroke;
    in.showGlimmer = c.glimmer;
    in.color = {1, 0.5, 0};
    const auto plan = WidgetBacking::plan(in, platform::ColorScheme::dark, c.imageLoaded);
    EXPECT_EQ(plan.fill, c.expectedFill);
    EXPECT_DOUBLE_EQ(plan.fillOpacity, c.fillOpacity);
    EXPECT_DOUBLE_EQ(plan.strokeOpacity, c.strokeOpacity);
    EXPECT_DOUBLE_EQ(plan.glimmerOpacity, c.glimmerOpacity);
    if (plan.fill == Fill::solidColor) {
        // The colour stays fully opaque even in the row with opacity 0.3, because the strength
        // travels separately in `fillOpacity`. Folding it into the alpha as well would apply it
        // twice.
        EXPECT_EQ(plan.fillColor, QColor::fromRgbF(1, 0.5f, 0, 1));
    }
}

// Full borders are 0.18 for the stroke and 0.28 for the glimmer. The standard fill scales them by
// its own opacity, so 0.5 gives 0.09 and 0.14, and it is held to 0 to 1: 1.5 counts as 1, and -2
// as 0 with no fill at all. Solid and image fills take the custom opacity and leave the borders at
// full strength. An image without a path counts as standard, while one whose path could not be
// read keeps its borders and loses just the fill.
INSTANTIATE_TEST_SUITE_P(
    Settings, WidgetBackingPlan,
    ::testing::Values(
        PlanCase{"standard", F::standard, 1, 1, false, false, true, true, Fill::material, 1, 0.18, 0.28},
        PlanCase{"standard_above_one", F::standard, 1.5, 1, false, false, true, true, Fill::material, 1, 0.18, 0.28},
        PlanCase{"standard_half", F::standard, 0.5, 1, false, false, true, true, Fill::material, 0.5, 0.09, 0.14},
        PlanCase{"standard_zero_hides_everything", F::standard, 0, 1, false, false, true, true, Fill::none, 0, 0, 0},
        PlanCase{"standard_below_zero", F::standard, -2, 1, false, false, true, true, Fill::none, 0, 0, 0},
        PlanCase{"solid_keeps_full_borders", F::solidColor, 0.1, 0.3, false, false, true, true, Fill::solidColor, 0.3,
                 0.18, 0.28},
        PlanCase{"solid_without_borders", F::solidColor, 1, 1, false, false, false, false, Fill::solidColor, 1, 0, 0},
        PlanCase{"image_drawn", F::image, 0.2, 0.6, true, true, true, true, Fill::image, 0.6, 0.18, 0.28},
        PlanCase{"image_without_path_is_standard", F::image, 0.5, 0.6, false, false, true, true, Fill::material, 0.5,
                 0.09, 0.14},
        PlanCase{"unreadable_image_draws_no_fill", F::image, 1, 0.6, true, false, true, true, Fill::none, 0, 0.18,
                 0.28},
        PlanCase{"only_the_glimmer", F::solidColor, 1, 1, false, false, false, true, Fill::solidColor, 1, 0, 0.28}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the desktop has glass, the standard fill is the glass of the card's flavour, at the fill's opacity.
TEST(WidgetBackingTest, a_desktop_with_glass_fills_the_standard_card_with_the_flavours_glass) {
    platform::sim::SimGlassVariants runtime;
    runtime.installPrivateGlassRuntime();
    for (const auto& row : LiquidGlass::variants())
        runtime.addSymbol(row.symbol);
    // From here on the glass lookup goes through the local `runtime`, whose symbols were added
    // beforehand from the variants table.
    LiquidGlass::install(&runtime);
    WidgetBacking::Inputs in;
    in.glassFlavor = DockLiquidGlassFlavor::sidebar;
    in.standardOpacity = 0.6;
    const auto plan = WidgetBacking::plan(in, platform::ColorScheme::light, false);
    const auto glass = LiquidGlass::glass(DockLiquidGlassFlavor::sidebar, false);
    // The runtime is a local, so it is uninstalled before the first assertion. A failing ASSERT
    // returns from the test at once and would otherwise leave a pointer to a destroyed object
    // installed for later tests.
    LiquidGlass::install(nullptr);
    ASSERT_TRUE(glass);
    EXPECT_EQ(plan.fill, Fill::glass);
    EXPECT_EQ(plan.fillColor, glass->fill);
    EXPECT_DOUBLE_EQ(plan.fillOpacity, 0.6);
    // The stroke follows the opacity of the glass as it does that of the material: 0.6 * 0.18 =
    // 0.108, compared with a tolerance because the product is not exact in binary.
    EXPECT_NEAR(plan.strokeOpacity, 0.6 * 0.18, 1e-12);

    // The runtime is already gone by now, so this plan is made without glass in place.
    in.fill = F::solidColor;
    EXPECT_EQ(WidgetBacking::plan(in, platform::ColorScheme::light, false).fill, Fill::solidColor)
        << "glass serves the standard fill only";
}

TEST(WidgetBackingTest, reads_the_widget_card_settings_in_field_order) {
    // Has to exist before the first write, since the writes below go through the static settings
    // interface and name no store.
    test::TemporarySettingsStore store;
    namespace K = SettingsKeys;
    SettingsStore::write(K::widgetCardBackgroundFill(), F::solidColor);
    SettingsStore::write(K::widgetCardBackgroundOpacity(), 0.4);
    SettingsStore::write(K::widgetLiquidGlassFlavor(), DockLiquidGlassFlavor::sidebar);
    SettingsStore::write(K::widgetGlassRefraction(), true);
    SettingsStore::write(K::widgetCardBackgroundColor(), CodableColor{0.2, 0.3, 0.4});
    SettingsStore::write(K::widgetCardBackgroundImagePath(), std::optional<QString>(QStringLiteral("/p.png")));
    SettingsStore::write(K::widgetCardBackgroundImageScale(), 1.5);
    SettingsStore::write(K::widgetCardCustomBackgroundOpacity(), 0.7);
    SettingsStore::write(K::widgetCardStrokeEnabled(), false);
    SettingsStore::write(K::widgetCardGlimmerEnabled(), false);
    DockIconHoverState hover;
    // The hover state and the corner radius come from the caller, not from the store, so they are
    // passed in and checked at the end along with the stored values.
    const auto in = WidgetBacking::Inputs::fromSettings(&hover, 14);
    EXPECT_EQ(in.fill, F::solidColor);
    EXPECT_EQ(in.standardOpacity, 0.4);
    EXPECT_EQ(in.glassFlavor, DockLiquidGlassFlavor::sidebar);
    EXPECT_TRUE(in.refractiveGlass);
    EXPECT_EQ(in.color, (CodableColor{0.2, 0.3, 0.4}));
    EXPECT_EQ(in.imagePath, QStringLiteral("/p.png"));
    EXPECT_EQ(in.imageScale, 1.5);
    EXPECT_EQ(in.customOpacity, 0.7);
    EXPECT_FALSE(in.showStroke);
    EXPECT_FALSE(in.showGlimmer);
    EXPECT_EQ(in.hoverState, &hover);
    EXPECT_EQ(in.cornerRadius, 14);

    // The inner store has nothing written to it, so this reads the default of each key. Comparing
    // with a default-constructed `Inputs` keeps the two sets of defaults in step: changing one of
    // them alone fails here. The lambda ends the inner store's life before the comparison.
    const auto defaults = [] {
        test::TemporarySettingsStore fresh;
        return WidgetBacking::Inputs::fromSettings(nullptr, 0);
    }();
    EXPECT_EQ(defaults, WidgetBacking::Inputs{});
}

// Paints one 100 by 60 card that fills the whole image. The image starts transparent, so an alpha
// of 0 afterwards means that nothing was painted there. Without `content` an empty function is
// handed on, and the card shows just its backing.
QImage draw(WidgetBacking& backing, const QPalette& palette, double hover,
            const std::function<void(QPainter&)>& content = {}) {
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    backing.paint(painter, QRectF(0, 0, 100, 60), palette, hover, content);
    return image;
}

TEST(WidgetBackingTest, everything_stays_inside_the_card_and_the_hover_tints_it) {
    WidgetBacking::Inputs in;
    in.fill = F::solidColor;
    in.color = {0.2, 0.4, 0.8};
    in.cornerRadius = 16;
    WidgetBacking backing(in);
    const QPalette palette = test::widgetPalette(true);
    // The red rectangle reaches 50 beyond the card at the top left and further at the other end,
    // so nothing but the clip can keep the corners clear. With a radius of 16, the centre of pixel
    // (0, 0) lies about 21.9 from the centre of the corner's arc, well outside it.
    const QImage plain = draw(backing, palette, 0, [](QPainter& p) { p.fillRect(-50, -50, 300, 300, Qt::red); });
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 0) << "the content is clipped at the corner";
    EXPECT_EQ(qAlpha(plain.pixel(99, 59)), 0);
    EXPECT_EQ(plain.pixelColor(50, 30), QColor(Qt::red)) << "the content lies over the fill";

    const QImage rest = draw(backing, palette, 0);
    const QImage hovered = draw(backing, palette, 1);
    EXPECT_EQ(rest.pixelColor(50, 30), QColor::fromRgbF(0.2f, 0.4f, 0.8f));
    // White at 8 % over the fill.
    EXPECT_NEAR(hovered.pixelColor(50, 30).redF(), 0.2 + 0.8 * 0.08, 0.01);
    // The hairline lies on the edge's own pixels, the middle of the top edge brighter than the fill.
    EXPECT_GT(rest.pixelColor(50, 0).redF(), rest.pixelColor(50, 30).redF());
}

TEST(WidgetBackingTest, an_image_fill_draws_the_picture_and_an_unreadable_one_leaves_only_the_borders) {
    QTemporaryDir dir;
    // The picture has the card's own proportions, 10 by 6 against 100 by 60, and a single colour,
    // so the probe in the middle does not depend on how it is scaled or cropped.
    QImage picture(10, 6, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    const QString path = dir.filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(picture.save(path));
    WidgetBacking::Inputs in;
    in.fill = F::image;
    in.imagePath = path;
    in.cornerRadius = 10;
    WidgetBacking backing(in);
    // Loading finishes later than construction, so painting straight away could miss the picture.
    ASSERT_TRUE(test::waitUntil([&] { return !backing.isLoadingImage(); }));
    const QPalette palette = test::widgetPalette(false);
    QImage image = draw(backing, palette, 0);
    EXPECT_EQ(image.pixelColor(50, 30), QColor(0, 200, 0));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

    in.imagePath = dir.filePath(QStringLiteral("missing.png"));
    // The same backing is given a new path, so this also proves that the earlier green picture
    // does not linger once the new one fails.
    backing.setInputs(in);
    // A failed load has to end the loading state too, otherwise this wait would run out.
    ASSERT_TRUE(test::waitUntil([&] { return !backing.isLoadingImage(); }));
    image = draw(backing, palette, 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 30)), 0) << "no fill";
    EXPECT_GT(qAlpha(image.pixel(50, 0)), 0) << "the borders stay";
}

TEST(WidgetBackingTest, the_hover_tint_fades_with_the_spring_and_switches_at_once_without_animations) {
    test::TemporarySettingsStore store;
    DockIconHoverState hover;
    int steps = 0;
    // The callback runs as the fade advances; counting its calls tells a gradual change from a
    // jump.
    WidgetBacking::HoverFade fade(&hover, [&] { ++steps; });
    EXPECT_EQ(fade.progress(), 0);
    hover.setHovered(true);
    // No event loop runs between the hover change and these checks, so the fade must start within
    // `setHovered` itself and must not yet have arrived.
    EXPECT_TRUE(fade.isRunning());
    EXPECT_LT(fade.progress(), 1);
    // Both conditions are needed: the value has to be exactly 1 and the animation has to have
    // stopped, so that the next part starts from rest.
    ASSERT_TRUE(test::waitUntil([&] { return fade.progress() == 1 && !fade.isRunning(); }));
    EXPECT_GT(steps, 1);

    // At this speed the fade is skipped: the change back to 0 is complete when `setHovered`
    // returns, with no waiting.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    hover.setHovered(false);
    EXPECT_FALSE(fade.isRunning());
    EXPECT_EQ(fade.progress(), 0);
}

class WidgetBackingRender : public ::testing::TestWithParam<bool> {};

// The fills side by side, light and dark, kept for a person to look at: standard, standard at 40 %, solid,
// solid hovered, image, borders off.
TEST_P(WidgetBackingRender, draws_each_fill) {
    const bool dark = GetParam();
    const QPalette palette = test::widgetPalette(dark);
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(240, 120, 40));
    // The painter is a temporary that ends with this statement, so the picture is finished before
    // it is saved. The left half is blue and the right half stays orange, which the probes at the
    // end rely on.
    QPainter(&picture).fillRect(0, 0, 20, 20, QColor(40, 120, 240));
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(path));

    struct Card {
        WidgetBacking::Inputs in;
        double hover;
    };
    // The order matters: the image card is at index 4, and the pixel probes at the end count on
    // that position.
    std::vector<Card> cards;
    WidgetBacking::Inputs base;
    base.cornerRadius = 18;
    cards.push_back({base, 0});
    auto faint = base;
    faint.standardOpacity = 0.4;
    cards.push_back({faint, 0});
    auto solid = base;
    solid.fill = F::solidColor;
    cards.push_back({solid, 0});
    cards.push_back({solid, 1});
    auto image = base;
    image.fill = F::image;
    image.imagePath = path;
    image.imageScale = 1.2;
    cards.push_back({image, 0});
    auto bare = solid;
    bare.showStroke = false;
    bare.showGlimmer = false;
    cards.push_back({bare, 0});

    // Each card takes 110: 100 for itself and 10 for the gap. Six cards with the left margin make
    // 10 + 6 * 110 = 670.
    QImage canvas(10 + int(cards.size()) * 110, 80, QImage::Format_ARGB32_Premultiplied);
    // A backdrop with a pattern, so the material's translucency shows.
    canvas.fill(palette.color(QPalette::Window));
    {
        // The painter lives in its own block so that it has ended before the canvas is saved and
        // read.
        QPainter painter(&canvas);
        for (int x = 0; x < canvas.width(); x += 20)
            painter.fillRect(x, 0, 10, 80, QColor(128, 128, 128, 60));
        double x = 10;
        for (const Card& card : cards) {
            WidgetBacking backing(card.in);
            // Cards without a picture pass straight through; the image card has to finish loading
            // or it would be drawn without its fill.
            ASSERT_TRUE(test::waitUntil([&] { return !backing.isLoadingImage(); }));
            // Each card paints at its own origin. Without save and restore the offsets would add
            // up from card to card.
            painter.save();
            painter.translate(x, 10);
            backing.paint(painter, QRectF(0, 0, 100, 60), palette, card.hover, [&](QPainter& p) {
                p.setPen(palette.color(QPalette::WindowText));
                p.drawText(QRectF(0, 0, 100, 60), Qt::AlignCenter, QStringLiteral("Widget"));
            });
            painter.restore();
            x += 110;
        }
    }
    // The scheme's name is part of the file name, so the light and dark runs do not overwrite each
    // other.
    const QString file =
        QDir::current().absoluteFilePath(QStringLiteral("widget-backings-%1.png").arg(test::schemeName(dark)));
    ASSERT_TRUE(canvas.save(file)) << file.toStdString();
    // The card's left edge is at 10 + 4 * 110 = 450, so the probes fall at x = 470 and 530, either
    // side of the picture's middle and of the centred text. Row 40 is the middle of the card.
    EXPECT_EQ(canvas.pixelColor(10 + 4 * 110 + 20, 40), QColor(40, 120, 240)) << "the picture's left half";
    EXPECT_EQ(canvas.pixelColor(10 + 4 * 110 + 80, 40), QColor(240, 120, 40));
}

INSTANTIATE_TEST_SUITE_P(Schemes, WidgetBackingRender, ::testing::Bool(),
                         [](const auto& info) { return std::string(test::schemeName(info.param)); });

} // namespace
} // namespace quayline
