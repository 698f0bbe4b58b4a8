/*
 * Checks how the dock's background settings become paint, in three stages. Settings in a store are
 * read into a DockBackgroundConfiguration, resolved() reduces that to a model for one surface, and
 * DockBackgroundView turns it into a plan and then into pixels. The early cases compare
 * configurations and models as whole values, the middle ones inspect plan(), and the later ones
 * render into a small image and sample it. The view cases share the glass provider given to
 * LiquidGlass::install, which is process-wide state, so a case that needs glass prepares m_glass
 * and installs it before it builds a view.
 */
#include "kit/DockBackgroundView.h"

#include "dock/DockSettings.h"
#include "kit/LiquidGlass.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimGlassVariants.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

namespace {

using namespace quayline;
using platform::ColorScheme;
using Style = DockBackgroundStyle;
using Surface = DockBackgroundSurface;

// ---- Resolution of one surface ----

struct ResolveCase {
    const char* name;
    // A null function leaves the default configuration as it is; the test body checks for that
    // before calling, since calling an empty std::function throws.
    std::function<void(DockBackgroundConfiguration&)> change;
    Surface surface;
    std::function<void(DockBackgroundSurfaceModel&)> expectedChange; // applied to the default dock model
};

// The baseline that expectedChange edits, so a case lists just the fields that should differ. The
// values are positional: 0.5 is the border opacity, 1.0 the border width, 0.05 the backing opacity
// and 0 the light overlay opacity. Panel cases start from it too, which means the default panel
// border pair has to equal the dock's.
DockBackgroundSurfaceModel defaultDockModel() {
    return DockBackgroundSurfaceModel{Style::liquidGlass,
                                      DockBackgroundMaterial::ultraThin,
                                      DockLiquidGlassFlavor::controlCenter,
                                      0.5,
                                      1.0,
                                      0.05,
                                      0,
                                      CodableColor{0.12, 0.12, 0.13}};
}

class DockBackgroundResolution : public ::testing::TestWithParam<ResolveCase> {};

// Compares the whole model rather than the changed fields, so a setting that leaks into an
// unrelated field also fails the case.
TEST_P(DockBackgroundResolution, each_surface_gets_its_style_border_backing_and_film) {
    DockBackgroundConfiguration configuration;
    if (GetParam().change) GetParam().change(configuration);
    DockBackgroundSurfaceModel expected = defaultDockModel();
    if (GetParam().expectedChange) GetParam().expectedChange(expected);
    EXPECT_EQ(configuration.resolved(GetParam().surface), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockBackgroundResolution,
    ::testing::Values(ResolveCase{"DefaultsDock", nullptr, Surface::dock, nullptr},
                      ResolveCase{"DefaultsPanelUsesItsBorderPair",
                                  [](auto& c) {
                                      // Both values differ from the defaults of 0.5 and 1, so the
                                      // case fails if a panel reads the dock's border pair instead
                                      // of its own.
                                      c.panelBorderOpacity = 0.3;
                                      c.panelBorderWidth = 2;
                                  },
                                  Surface::panel,
                                  [](auto& m) {
                                      m.borderOpacity = 0.3;
                                      m.borderWidth = 2;
                                  }},
                      ResolveCase{"DockOnlyTurnsPanelsSolid",
                                  [](auto& c) {
                                      // With dockOnly set, a panel takes its style from
                                      // panelStyle; the other panel cases leave it off, and there
                                      // the panel follows backgroundStyle.
                                      c.dockOnly = true;
                                      c.panelStyle = Style::solidColor;
                                  },
                                  Surface::panel,
                                  [](auto& m) {
                                      m.style = Style::solidColor;
                                      // The 0.05 backing belongs to liquid glass alone: the solid,
                                      // frosted and clear cases here expect it to drop to 0.
                                      m.backingOpacity = 0;
                                  }},
                      ResolveCase{"DockOnlyKeepsTheDock",
                                  [](auto& c) {
                                      c.dockOnly = true;
                                      c.panelStyle = Style::solidColor;
                                  },
                                  Surface::dock, nullptr},
                      ResolveCase{"PanelStyleIgnoredWithoutDockOnly", [](auto& c) { c.panelStyle = Style::solidColor; },
                                  Surface::panel, nullptr},
                      ResolveCase{"FrostedDockGetsTheFilm", [](auto& c) { c.backgroundStyle = Style::frostedMaterial; },
                                  Surface::dock,
                                  [](auto& m) {
                                      m.style = Style::frostedMaterial;
                                      m.backingOpacity = 0;
                                      // The model carries the film's opacity whatever the colour
                                      // scheme. Whether the film is drawn is decided later by the
                                      // view, which leaves it out in a dark scheme.
                                      m.lightOverlayOpacity = 0.15;
                                  }},
                      ResolveCase{"FrostedPanelNeverGetsTheFilm",
                                  [](auto& c) { c.backgroundStyle = Style::frostedMaterial; }, Surface::panel,
                                  [](auto& m) {
                                      m.style = Style::frostedMaterial;
                                      m.backingOpacity = 0;
                                  }},
                      ResolveCase{"ClearDockGetsTheFilm", [](auto& c) { c.backgroundStyle = Style::clear; },
                                  Surface::dock,
                                  [](auto& m) {
                                      m.style = Style::clear;
                                      m.backingOpacity = 0;
                                      m.lightOverlayOpacity = 0.15;
                                  }},
                      ResolveCase{"ReflectiveShelfDropsTheDockBorder",
                                  [](auto& c) {
                                      // The shelf removes the border only on the dock and only
                                      // when the style is not glass. This case and the two after
                                      // it change one of those conditions at a time: a solid dock
                                      // loses its border, a solid panel keeps it, and a glass dock
                                      // keeps it.
                                      c.reflectiveShelf = true;
                                      c.backgroundStyle = Style::solidColor;
                                  },
                                  Surface::dock,
                                  [](auto& m) {
                                      m.style = Style::solidColor;
                                      m.backingOpacity = 0;
                                      m.borderWidth = 0;
                                  }},
                      ResolveCase{"ReflectiveShelfKeepsThePanelBorder",
                                  [](auto& c) {
                                      c.reflectiveShelf = true;
                                      c.backgroundStyle = Style::solidColor;
                                  },
                                  Surface::panel,
                                  [](auto& m) {
                                      m.style = Style::solidColor;
                                      m.backingOpacity = 0;
                                  }},
                      ResolveCase{"ReflectiveShelfKeepsTheGlassBorder", [](auto& c) { c.reflectiveShelf = true; },
                                  Surface::dock, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockBackgroundConfigurationTest, current_reads_the_settings_and_matches_the_dock_snapshot) {
    // Has to exist before the first read and stay in scope to the end, because the reads and
    // writes below go through static functions that are not handed a store.
    test::TemporarySettingsStore store;
    // With nothing written yet, reading must give exactly the default-constructed configuration,
    // so the defaults behind the keys and those in the struct have to be changed together.
    EXPECT_EQ(DockBackgroundConfiguration::current(), DockBackgroundConfiguration{});
    SettingsStore::write(SettingsKeys::panelBackgroundStyle(), Style::clear);
    SettingsStore::write(SettingsKeys::dockGlassRefraction(), false);
    SettingsStore::write(SettingsKeys::solidBackgroundColor(), CodableColor{1, 0, 0});
    SettingsStore::write(SettingsKeys::dockLiquidGlassFlavor(), DockLiquidGlassFlavor::menu);
    const DockBackgroundConfiguration current = DockBackgroundConfiguration::current();
    EXPECT_EQ(current.panelStyle, Style::clear);
    EXPECT_FALSE(current.dockGlassRefraction);
    EXPECT_EQ(current.solidColor, (CodableColor{1, 0, 0}));
    EXPECT_EQ(current.liquidGlassFlavor, DockLiquidGlassFlavor::menu);
    // There are two routes from the store to a configuration, directly and through a DockSettings
    // snapshot. Comparing whole values makes a field that is mapped in just one of them show up
    // here once its stored value differs from the default.
    EXPECT_EQ(backgroundConfiguration(DockSettings::load()), current);
}

// ---- What is drawn ----

class DockBackgroundViewTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the provider is uninstalled
    // while m_glass is still alive. It also lets the next test start without glass.
    ~DockBackgroundViewTest() override { LiquidGlass::install(nullptr); }

    // The border width defaults to 0, unlike the configuration's own 1, so that sampled pixels
    // show the fill alone unless a test asks for a border.
    static DockBackgroundConfiguration styled(Style style, double borderWidth = 0) {
        DockBackgroundConfiguration configuration;
        configuration.backgroundStyle = style;
        configuration.borderWidth = borderWidth;
        return configuration;
    }
    static QImage render(const DockBackgroundView& view, QSize size = QSize(200, 60)) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A QImage created from a size has uninitialised pixels, and the tests that expect alpha 0
        // outside the shape depend on this clear.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return image;
    }
    // The tolerance is in steps of 0 to 255 per channel. It absorbs the rounding from storing
    // premultiplied 8-bit pixels and reading them back as plain colours.
    static bool near(QColor actual, QColor expected, int tolerance = 2) {
        return std::abs(actual.red() - expected.red()) <= tolerance &&
               std::abs(actual.green() - expected.green()) <= tolerance &&
               std::abs(actual.blue() - expected.blue()) <= tolerance &&
               std::abs(actual.alpha() - expected.alpha()) <= tolerance;
    }
    // Source-over blending of plain, not premultiplied, colours. A top at alpha 0.5 over an opaque
    // bottom gives a = 0.5 + 1 * 0.5 = 1, and each channel becomes the mean of the two. At least
    // one colour needs some alpha, because the channels are divided by a.
    static QColor over(QColor top, QColor bottom) {
        const double a = top.alphaF() + bottom.alphaF() * (1 - top.alphaF());
        auto channel = [&](double t, double b) {
            return (t * top.alphaF() + b * bottom.alphaF() * (1 - top.alphaF())) / a;
        };
        return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())),
                                float(channel(top.greenF(), bottom.greenF())),
                                float(channel(top.blueF(), bottom.blueF())), float(a));
    }

    // Each test gets a fresh simulated provider with no runtime and no symbols chosen, and it has
    // no effect until its address is passed to LiquidGlass::install.
    platform::sim::SimGlassVariants m_glass;
};

// With no provider, liquid glass falls back to the material fill and a plain stroke but keeps its
// backing. No environment scheme is set, so the dark colours expected here also pin the view's
// default scheme.
TEST_F(DockBackgroundViewTest, defaults_without_private_glass_fall_back_to_the_material_and_grey_stroke) {
    LiquidGlass::install(nullptr);
    for (const Surface surface : {Surface::dock, Surface::panel}) {
        const auto plan = DockBackgroundView(14, DockBackgroundConfiguration{}, surface).plan();
        EXPECT_EQ(plan.fill, DockBackgroundView::Fill::material);
        // Dock and panel look up the same material in two separate colour functions, so the
        // expected colour has to be chosen by surface.
        EXPECT_EQ(plan.fillColor,
                  surface == Surface::panel
                      ? DockBackgroundView::panelMaterialColor(DockBackgroundMaterial::ultraThin, ColorScheme::dark)
                      : DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, ColorScheme::dark));
        ASSERT_TRUE(plan.backing);
        EXPECT_NEAR(plan.backing->alphaF(), 0.05, 0.01);
        EXPECT_EQ(plan.border, DockBackgroundView::Border::stroke);
        EXPECT_NEAR(plan.borderColor.alphaF(), 0.5, 0.01);
        EXPECT_EQ(plan.borderWidth, 1);
        EXPECT_FALSE(plan.lightFilm);
    }
}

TEST_F(DockBackgroundViewTest, private_glass_fills_and_edges_the_dock_with_the_active_look_and_panels_without) {
    m_glass.installPrivateGlassRuntime();
    // Adds a symbol for each known variant, so the lookup succeeds whichever flavour the default
    // configuration names.
    for (const auto& row : LiquidGlass::variants())
        m_glass.addSymbol(row.symbol);
    m_glass.addSymbol("_Glass.focusBorder");
    LiquidGlass::install(&m_glass);

    const auto dock = DockBackgroundView(14, DockBackgroundConfiguration{}, Surface::dock).plan();
    EXPECT_EQ(dock.fill, DockBackgroundView::Fill::glass);
    // The second argument asks for the active look, which the dock uses and panels do not.
    EXPECT_EQ(dock.fillColor, LiquidGlass::glass(DockLiquidGlassFlavor::controlCenter, true)->fill);
    EXPECT_EQ(dock.border, DockBackgroundView::Border::glass);
    EXPECT_NEAR(dock.borderColor.alphaF(), 0.5, 0.01); // the active rim (opaque) at the border opacity
    const auto panel = DockBackgroundView(14, DockBackgroundConfiguration{}, Surface::panel).plan();
    EXPECT_EQ(panel.fill, DockBackgroundView::Fill::glass);
    // The rim's own alpha is multiplied by the border opacity: 0.5 * 0.5 = 0.25 here, against 1 *
    // 0.5 = 0.5 on the dock.
    EXPECT_NEAR(panel.borderColor.alphaF(), 0.25, 0.01); // the plain rim is half transparent
    ASSERT_TRUE(panel.backing);
}

// The middle step of the fallback order: private glass, then the legacy material, then the public
// one. The symbol has to match the default flavour, controlCenter. The legacy runtime supplies a
// fill but no glass rim, so the border is the plain stroke.
TEST_F(DockBackgroundViewTest, legacy_glass_material_comes_before_the_public_material) {
    m_glass.installLegacyRuntime();
    m_glass.addSymbol("Material._GlassVariant.controlCenter");
    LiquidGlass::install(&m_glass);
    const auto plan = DockBackgroundView(14, DockBackgroundConfiguration{}, Surface::dock).plan();
    EXPECT_EQ(plan.fill, DockBackgroundView::Fill::legacyMaterial);
    EXPECT_EQ(plan.border, DockBackgroundView::Border::stroke);
}

TEST_F(DockBackgroundViewTest, no_border_of_either_kind_when_width_or_opacity_is_zero) {
    m_glass.installPrivateGlassRuntime();
    m_glass.addSymbol("_Glass.dock");
    m_glass.addSymbol("_Glass.focusBorder");
    LiquidGlass::install(&m_glass);
    // Each configuration zeroes one value and leaves the other at its default, which shows that
    // either zero is enough to remove the border.
    DockBackgroundConfiguration noWidth;
    noWidth.borderWidth = 0;
    DockBackgroundConfiguration noOpacity;
    noOpacity.borderOpacity = 0;
    EXPECT_EQ(DockBackgroundView(14, noWidth, Surface::dock).plan().border, DockBackgroundView::Border::none);
    EXPECT_EQ(DockBackgroundView(14, noOpacity, Surface::dock).plan().border, DockBackgroundView::Border::none);
}

TEST_F(DockBackgroundViewTest, an_explicit_colour_scheme_overrides_the_environment_for_the_film) {
    DockBackgroundView explicitLight(14, styled(Style::frostedMaterial), Surface::dock, ColorScheme::light);
    // Set after construction on purpose: the scheme given to the constructor must still win for
    // the film, even though the environment changes later.
    explicitLight.setEnvironmentColorScheme(ColorScheme::dark);
    ASSERT_TRUE(explicitLight.plan().lightFilm);
    EXPECT_NEAR(explicitLight.plan().lightFilm->alphaF(), 0.15, 0.01);
    // The material itself still follows the surroundings.
    EXPECT_EQ(explicitLight.plan().fillColor,
              DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, ColorScheme::dark));
    DockBackgroundView environmentDark(14, styled(Style::frostedMaterial), Surface::dock);
    environmentDark.setEnvironmentColorScheme(ColorScheme::dark);
    // Without an explicit scheme the film follows the environment, and in the dark it is absent
    // from the plan rather than present with zero alpha.
    EXPECT_FALSE(environmentDark.plan().lightFilm);
}

TEST_F(DockBackgroundViewTest, solid_colour_is_opaque_inside_the_rounded_shape_and_clear_outside_it) {
    const QImage image = render(DockBackgroundView(14, styled(Style::solidColor), Surface::dock));
    EXPECT_TRUE(near(image.pixelColor(100, 30), QColor::fromRgbF(0.12f, 0.12f, 0.13f)));
    // This pixel's centre lies about 12 points from the arc centre at (14, 14), inside the radius
    // of 14. The centre of (1, 1) is about 17.7 away, far enough outside that edge smoothing
    // cannot reach it.
    EXPECT_TRUE(near(image.pixelColor(5, 5), QColor::fromRgbF(0.12f, 0.12f, 0.13f)));
    // Outside the 14-point corner arcs of all four corners.
    for (const QPoint corner : {QPoint(1, 1), QPoint(198, 1), QPoint(1, 58), QPoint(198, 58)})
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
}

TEST_F(DockBackgroundViewTest, the_border_is_a_grey_stroke_along_the_inside_of_the_shape) {
    DockBackgroundView view(14, styled(Style::solidColor, 2), Surface::dock);
    view.setEnvironmentColorScheme(ColorScheme::dark);
    const QImage image = render(view);
    const QColor solid = QColor::fromRgbF(0.12f, 0.12f, 0.13f);
    QColor grey = DockBackgroundView::systemGrayColor(ColorScheme::dark);
    grey.setAlphaF(0.5);
    // The stroke is drawn over the solid fill, so an edge pixel is opaque and halfway between the
    // two colours.
    const QColor edged = over(grey, solid);
    // At the top, rows 0 and 1 are both fully edged and row 2, checked below, is plain fill. The
    // 2-point stroke therefore lies wholly inside the shape; centred on the outline, half of it
    // would fall outside.
    for (const QPoint edge : {QPoint(100, 0), QPoint(100, 1), QPoint(0, 30), QPoint(199, 30), QPoint(100, 59)})
        EXPECT_TRUE(near(image.pixelColor(edge), edged, 3)) << edge.x() << "," << edge.y();
    EXPECT_TRUE(near(image.pixelColor(100, 2), solid));
}

TEST_F(DockBackgroundViewTest, clear_draws_nothing_but_the_light_film_and_the_border) {
    DockBackgroundView dark(14, styled(Style::clear), Surface::dock);
    // Clear has no fill or backing, the helper sets no border and the default dark scheme has no
    // film, so the whole image must stay transparent.
    const QImage nothing = render(dark);
    for (int y = 0; y < nothing.height(); ++y)
        for (int x = 0; x < nothing.width(); ++x)
            ASSERT_EQ(nothing.pixelColor(x, y).alpha(), 0) << x << "," << y;

    DockBackgroundView light(14, styled(Style::clear), Surface::dock);
    light.setEnvironmentColorScheme(ColorScheme::light);
    EXPECT_NEAR(render(light).pixelColor(100, 30).alphaF(), 0.15, 0.01);
}

TEST_F(DockBackgroundViewTest, material_and_fallback_glass_fill_translucently) {
    const QColor material = DockBackgroundView::materialColor(DockBackgroundMaterial::thick, ColorScheme::dark);
    DockBackgroundConfiguration frosted = styled(Style::frostedMaterial);
    frosted.material = DockBackgroundMaterial::thick;
    EXPECT_TRUE(near(render(DockBackgroundView(14, frosted, Surface::dock)).pixelColor(100, 30), material));

    LiquidGlass::install(nullptr);
    QColor backing = DockBackgroundView::windowBackgroundColor(ColorScheme::dark);
    backing.setAlphaF(0.05);
    const QColor thin = DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, ColorScheme::dark);
    const QColor glass = render(DockBackgroundView(14, styled(Style::liquidGlass), Surface::dock)).pixelColor(100, 30);
    // The backing lies beneath the material, so the order of arguments matters. It adds only 0.05
    // of whatever alpha the material leaves, which keeps the result below 255.
    EXPECT_TRUE(near(glass, over(thin, backing)));
    EXPECT_LT(glass.alpha(), 255);
}

// The shared fixture is a plain Test, so parameters are added through WithParamInterface. That way
// the Style cases also get the render helper and the provider cleanup.
class DockBackgroundOpaque : public DockBackgroundViewTest, public ::testing::WithParamInterface<Style> {};

// Opaque mode allows only alpha 255 or 0, so smoothed edges, see-through materials and the clear
// style all have to end up as full pixels. Both schemes are run because the light one adds the
// film to some styles.
TEST_P(DockBackgroundOpaque, opaque_mode_paints_exactly_the_shape_mask_with_no_translucent_pixel) {
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        DockBackgroundView view(14, styled(GetParam(), 1), Surface::dock);
        view.setEnvironmentColorScheme(scheme);
        view.setDrawingMode(DockBackgroundDrawingMode::opaque);
        const QImage image = render(view);
        const QImage mask = DockBackgroundView::shapeMask(image.size(), 14).toImage();
        int inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The mask is a one-bit image. Comparing with the centre pixel, which is surely
                // inside, avoids relying on which of the two indexes means set.
                const bool inShape = mask.pixelIndex(x, y) == mask.pixelIndex(100, 30);
                ASSERT_EQ(image.pixelColor(x, y).alpha(), inShape ? 255 : 0) << x << "," << y;
                inside += inShape;
            }
        // The corners are cut: fewer pixels than the full rectangle, more than the inner cross.
        EXPECT_LT(inside, 200 * 60);
        // The bounds are 12000 and 12000 - 784 = 11216 pixels. Quarter circles of radius 14 cut
        // away only about 168 pixels in total, so a correct shape sits near 11832.
        EXPECT_GT(inside, 200 * 60 - 4 * 14 * 14);
        // The region is placed at the rectangle's own position, so with the offset (10, 20) the
        // points below correspond to (100, 50 - 20), (1, 1) and (5, 5) in the image.
        const QRegion region = DockBackgroundView::shapeRegion(QRect(10, 20, 200, 60), 14);
        EXPECT_TRUE(region.contains(QPoint(110, 50)));
        EXPECT_FALSE(region.contains(QPoint(11, 21)));
        EXPECT_TRUE(region.contains(QPoint(15, 25)));
    }
}

struct ShapeRegionCase {
    const char* name;
    double cornerRadius;
    // The bar's fixed thickness; the test varies the other dimension. alongX tells whether that
    // length is the width or the height.
    int cross;
    bool alongX;
};
class DockBackgroundShapeRegion : public DockBackgroundViewTest,
                                  public ::testing::WithParamInterface<ShapeRegionCase> {};

// The window's shape is the opaque mask's pixels at every length a stretched bar takes, at any offset.
TEST_P(DockBackgroundShapeRegion, the_region_of_a_bar_of_any_length_is_its_masks_pixels) {
    const ShapeRegionCase& c = GetParam();
    // Goes through lengths 1 to 80 one by one, then in steps of 37 up to 413. The short lengths
    // matter most, since below twice the radius (28 for a radius of 14) the corners at the two
    // ends meet and the rounding has to adapt.
    for (int length = 1; length < 420; length += length < 80 ? 1 : 37) {
        const QSize size = c.alongX ? QSize(length, c.cross) : QSize(c.cross, length);
        // The mask starts at the origin while shapeRegion keeps the rectangle's position, hence
        // the shift by the same (7, 11). The comparison is exact, so a single differing pixel
        // fails it.
        const QRegion expected = QRegion(DockBackgroundView::shapeMask(size, c.cornerRadius)).translated(7, 11);
        ASSERT_EQ(DockBackgroundView::shapeRegion(QRect(QPoint(7, 11), size), c.cornerRadius), expected)
            << "length " << length;
    }
}

// The set covers whole and fractional radii, no rounding at all, an odd thickness, and a radius of
// 40 on a 50-deep bar, where half the depth is only 25.
INSTANTIATE_TEST_SUITE_P(Bars, DockBackgroundShapeRegion,
                         ::testing::Values(ShapeRegionCase{"rounded_bottom_bar", 14, 64, true},
                                           ShapeRegionCase{"fractional_radius_side_bar", 7.5, 70, false},
                                           ShapeRegionCase{"square_corners", 0, 40, true},
                                           ShapeRegionCase{"radius_past_half_the_depth", 40, 50, true},
                                           ShapeRegionCase{"odd_depth_side_bar", 11.3, 33, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The raw value of the style becomes part of the test name, so it has to be unique and made of
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Styles, DockBackgroundOpaque,
                         ::testing::Values(Style::liquidGlass, Style::frostedMaterial, Style::solidColor, Style::clear),
                         [](const auto& info) { return OptionEnumeration<Style>::rawValue(info.param).toStdString(); });

} // namespace
