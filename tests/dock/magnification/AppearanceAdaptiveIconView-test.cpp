/*
 * Drives an icon view on a simulated desktop, where a test advances time and switches the system
 * colour scheme by hand, and checks its geometry, density and tinting. The view's layout and
 * display counters tell a change that moves something from one that merely redraws, and from one
 * that does nothing. The tinting tests install a small icon theme on disk and judge colours from
 * painted pixels or from the identity of the shared picture. The last two carry the same tinting
 * into a dock item and a pinned cell.
 */
#include "dock/cells/PinnedItemIcon.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/DockItemIcon.h"
#include "dock/magnification/AppearanceAdaptiveIconView.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::ColorScheme;

// The logical size equals the pixel size, so one pixel is one point. No QIcon is attached, unlike
// the pictures made by symbolic(). A size of 0 by 0 gives a null QImage, on which fill() does
// nothing.
SharedIconImage picture(QSize size, QColor colour = Qt::red) {
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    return std::make_shared<const IconImage>(IconImage{pixels, QSizeF(size)});
}

// ---- geometry ----

struct RectCase {
    const char* name;
    IconContentMode mode;
    // Width over height, so 96 by 48 is 2; 0 stands for a picture without a usable aspect.
    double aspect;
    QRectF expected;
};

class AdaptiveImageRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(AdaptiveImageRect, places_the_picture_in_a_48_point_square) {
    EXPECT_EQ(AppearanceAdaptiveIconView::imageRect(GetParam().mode, GetParam().aspect, QSizeF(48, 48)),
              GetParam().expected);
}

// In the fill rows the shorter side is matched to the 48-point square and the excess is split
// evenly: aspect 2 gives a width of 96, 48 too many, so x starts at -24. Aspect 0.5 does the same
// vertically.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdaptiveImageRect,
    ::testing::Values(RectCase{"fit_ignores_the_aspect", IconContentMode::fit, 2, QRectF(0, 0, 48, 48)},
                      RectCase{"fill_wide_overhangs_both_sides", IconContentMode::fill, 2, QRectF(-24, 0, 96, 48)},
                      RectCase{"fill_tall_overhangs_top_and_bottom", IconContentMode::fill, 0.5,
                               QRectF(0, -24, 48, 96)},
                      RectCase{"fill_without_aspect_counts_as_square", IconContentMode::fill, 0, QRectF(0, 0, 48, 48)}),
    [](const auto& info) { return std::string(info.param.name); });

class AdaptiveIconViewTest : public ::testing::Test {
protected:
    // The downcast is unchecked and relies on SimDesktop's platform handing out the simulated
    // appearance. It gives tests the setter that stands in for a system-wide scheme change.
    platform::sim::SimAppearance& appearance() {
        return static_cast<platform::sim::SimAppearance&>(desktop.platform().appearance());
    }

    // Declared before the desktop, so the store exists before the desktop is built and is
    // destroyed after it.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(AdaptiveIconViewTest, a_zero_sized_picture_counts_as_square_and_only_a_filled_view_lays_out_for_the_aspect) {
    AppearanceAdaptiveIconView view(desktop.platform());
    view.setImage(picture(QSize(0, 0)));
    EXPECT_DOUBLE_EQ(view.imageAspect(), 1);
    view.setImage(picture(QSize(96, 48)));
    EXPECT_DOUBLE_EQ(view.imageAspect(), 2);
    EXPECT_EQ(view.layoutCount(), 0) << "fitted: the aspect moves nothing";
    view.setContentMode(IconContentMode::fill);
    // The aspect goes from 2 to 0.5 here. In fill mode that changes the picture's rectangle, so it
    // costs a second layout after the one for the mode.
    view.setImage(picture(QSize(48, 96)));
    EXPECT_EQ(view.layoutCount(), 2); // the mode, then the aspect
    // The very same picture again draws nothing anew; another object with the same aspect is drawn.
    const int displays = view.displayCount();
    view.setImage(view.image());
    EXPECT_EQ(view.displayCount(), displays);
    // Blue instead of red at the same 0.5 aspect: a new object to display, but the rectangle is
    // unchanged and the layout count stays at 2.
    view.setImage(picture(QSize(48, 96), Qt::blue));
    EXPECT_EQ(view.displayCount(), displays + 1);
    EXPECT_EQ(view.layoutCount(), 2);
}

// ---- density ----

struct DensityCase {
    const char* name;
    // Wanted pixels per point; 0 means the view is never magnified in that row.
    double target;
    double devicePixelRatio;
    double factor;
};

class AdaptiveDensityFactor : public AdaptiveIconViewTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(AdaptiveDensityFactor, is_the_target_over_the_device_ratio_and_never_below_one) {
    AppearanceAdaptiveIconView view(desktop.platform());
    if (GetParam().target > 0) view.beginMagnifiedDensity(GetParam().target);
    EXPECT_DOUBLE_EQ(view.densityFactor(GetParam().devicePixelRatio), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Rows, AdaptiveDensityFactor,
                         ::testing::Values(DensityCase{"target_4_on_2x", 4, 2, 2},
                                           DensityCase{"target_below_the_device", 1.5, 2, 1},
                                           DensityCase{"boost_1_6_on_1x", 1.6, 1, 1.6},
                                           DensityCase{"at_rest", 0, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdaptiveIconViewTest, draws_denser_while_magnified_and_lets_go_half_a_second_after_the_last_end) {
    AppearanceAdaptiveIconView view(desktop.platform());
    view.update({picture(QSize(128, 128)), IconContentMode::fit, std::nullopt});
    const QSizeF frame(48, 48);
    // At rest the side is 48 points times the device ratio of 2.
    EXPECT_EQ(view.pixmap(frame, 2).width(), 96);
    view.beginMagnifiedDensity(1.6 * 2); // boost 1.6 on a 2x screen
    // 48 x 1.6 x 2 is 153.6, not a whole number of pixels, so the expected side comes from the
    // cache's own pixelSide() and the two must agree on rounding.
    EXPECT_EQ(view.pixmap(frame, 2).width(), DockIconPixmapCache::pixelSide(48, 1.6, 2));
    // Setting up the fitted picture and starting the magnified density have cost one layout
    // between them.
    EXPECT_EQ(view.layoutCount(), 1);

    view.endMagnifiedDensity();
    // The release is due 500 ms after the first end. The steps bring the time since then to 300,
    // 450 and finally 510 ms, so the checks fall on either side of the deadline. Had the second
    // end restarted the wait, the release would still be pending at 510 ms.
    desktop.advance(300ms);
    view.endMagnifiedDensity(); // keeps the first deadline
    desktop.advance(150ms);
    EXPECT_TRUE(view.hasPendingDensityRelease());
    EXPECT_EQ(view.pixmap(frame, 2).width(), DockIconPixmapCache::pixelSide(48, 1.6, 2));
    desktop.advance(60ms);
    EXPECT_FALSE(view.hasPendingDensityRelease());
    EXPECT_EQ(view.magnifiedDensityTarget(), 0);
    EXPECT_EQ(view.pixmap(frame, 2).width(), 96);
    EXPECT_EQ(view.layoutCount(), 2);

    // Magnified again before the release: the release is dropped and the density stays.
    view.beginMagnifiedDensity(3.2);
    view.endMagnifiedDensity();
    desktop.advance(300ms);
    view.beginMagnifiedDensity(3.2);
    // Runs well past the moment at which the dropped release would have fired; a timer left alive
    // would reset the target to 0 here.
    desktop.advance(1s);
    EXPECT_FALSE(view.hasPendingDensityRelease());
    EXPECT_DOUBLE_EQ(view.magnifiedDensityTarget(), 3.2);
    // Only the first of the two begins adds a layout, because the second asks for the target
    // already in force.
    EXPECT_EQ(view.layoutCount(), 3);
    // An end at rest schedules nothing.
    AppearanceAdaptiveIconView resting(desktop.platform());
    resting.endMagnifiedDensity();
    EXPECT_FALSE(resting.hasPendingDensityRelease());
}

TEST_F(AdaptiveIconViewTest, entering_a_magnified_host_starts_at_its_density) {
    AppearanceAdaptiveIconView view(desktop.platform());
    // A host that is not magnified leaves the target at 0, whatever boost and ratio come with it.
    // With a magnified one the target is their product, 1.6 x 2.0 = 3.2.
    view.enterHost(false, 1.6, 2.0);
    EXPECT_EQ(view.magnifiedDensityTarget(), 0);
    view.enterHost(true, 1.6, 2.0);
    EXPECT_DOUBLE_EQ(view.magnifiedDensityTarget(), 3.2);
    AppearanceAdaptiveIconView offScreen(desktop.platform());
    offScreen.enterHost(true, 0.5, std::nullopt); // the boost counts as 1, the missing screen as 2x
    EXPECT_DOUBLE_EQ(offScreen.magnifiedDensityTarget(), 2);
}

// ---- colour scheme ----

// An icon theme of one symbolic picture: a black disc on transparent.
class SymbolicPictureTest : public AdaptiveIconViewTest {
protected:
    // Writes the theme to disk first and only then points QIcon at it, so that the index and
    // pictures are there when the first lookup happens. Two fixed 32-pixel discs and one scalable
    // square are provided.
    SymbolicPictureTest() {
        const QString theme = themes.filePath(QStringLiteral("adaptive-test"));
        QDir().mkpath(theme + QStringLiteral("/32x32/apps"));
        QDir().mkpath(theme + QStringLiteral("/scalable/apps"));
        QFile index(theme + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write(
                "[Icon Theme]\nName=adaptive-test\nDirectories=32x32/apps,scalable/apps\n\n[32x32/apps]\nSize=32\n"
                "\n[scalable/apps]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();
        // A square with hard edges, a quarter of the picture in from each side.
        QFile square(theme + QStringLiteral("/scalable/apps/square-symbolic.svg"));
        if (square.open(QIODevice::WriteOnly))
            square.write("<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
                         "<rect x='8' y='8' width='16' height='16' fill='#000'/></svg>");
        square.close();
        // Both names end in "-symbolic", but the second disc is red. This lets a test show that
        // the name alone does not make a picture symbolic.
        for (const auto& [name, colour] :
             {std::pair{"shape-symbolic", QColor(Qt::black)}, std::pair{"coloured-symbolic", QColor(Qt::red)}}) {
            QImage disc(32, 32, QImage::Format_ARGB32_Premultiplied);
            disc.fill(Qt::transparent);
            QPainter painter(&disc);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(2, 2, 28, 28));
            painter.end();
            disc.save(theme + QStringLiteral("/32x32/apps/%1.png").arg(QLatin1String(name)));
        }
        // Theme name and search paths are process-wide in Qt, so they are kept here for the
        // destructor to restore; otherwise later tests would look up icons in a deleted directory.
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("adaptive-test"));
        // Pixmaps cached before the theme switch must not reach these tests; the destructor clears
        // again for the tests that follow.
        DockIconPixmapCache::clear();
    }
    // The body runs before the members are destroyed, so QIcon has left the temporary directory by
    // the time QTemporaryDir deletes it.
    ~SymbolicPictureTest() override {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
        DockIconPixmapCache::clear();
    }
    // Keeps the QIcon beside the 32-pixel rendering, so that a larger size can be drawn from the
    // icon itself. The lookup depends on the theme set up by the constructor.
    static SharedIconImage symbolic(const QString& name = QStringLiteral("shape-symbolic")) {
        const QIcon icon = QIcon::fromTheme(name);
        return std::make_shared<const IconImage>(IconImage{icon.pixmap(32).toImage(), QSizeF(32, 32), icon});
    }
    // The middle of the picture as the view paints it in a 48-point square over grey.
    static QColor painted(const AppearanceAdaptiveIconView& view) {
        QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
        // Mid grey has a lightness of about 128, between the limits of 60 and 200 used by the
        // tests. A view that paints nothing therefore fails both the light and the dark check.
        canvas.fill(QColor(128, 128, 128));
        QPainter painter(&canvas);
        view.paint(painter, QRectF(0, 0, 48, 48));
        painter.end();
        return canvas.pixelColor(24, 24);
    }

    QTemporaryDir themes;
    QStringList savedPaths;
    QString savedTheme;
};

TEST_F(SymbolicPictureTest, a_symbolic_picture_takes_the_foreground_of_the_scheme_it_is_given) {
    const SharedIconImage shape = symbolic();
    // Without this the colour checks below would say nothing about tinting.
    ASSERT_TRUE(AppearanceAdaptiveIconView::isSymbolic(*shape));
    AppearanceAdaptiveIconView view(desktop.platform());
    view.update({shape, IconContentMode::fit, ColorScheme::dark});
    EXPECT_GT(painted(view).lightness(), 200);
    const int displays = view.displayCount();
    view.applyColorScheme(ColorScheme::dark); // the same scheme again draws nothing anew
    EXPECT_EQ(view.displayCount(), displays);
    view.applyColorScheme(ColorScheme::light);
    EXPECT_EQ(view.displayCount(), displays + 1);
    EXPECT_LT(painted(view).lightness(), 60);
    // Its corners stay clear, and an ordinary picture is drawn as it is.
    EXPECT_EQ(view.displayImage()->pixels.pixelColor(0, 0).alpha(), 0);
    const SharedIconImage plain = picture(QSize(32, 32));
    view.setImage(plain);
    // Compares pointers, not pixels: the picture is handed through as the same object, with no
    // tinted copy made.
    EXPECT_EQ(view.displayImage(), plain);
    // A full-colour picture under a symbolic name (a theme's stand-in) keeps its colours.
    const SharedIconImage coloured = symbolic(QStringLiteral("coloured-symbolic"));
    view.setImage(coloured);
    EXPECT_EQ(view.displayImage(), coloured);
    EXPECT_GT(painted(view).red(), 200);
}

TEST_F(SymbolicPictureTest, a_magnified_symbolic_picture_is_tinted_at_its_drawn_size_not_stretched_from_pixels) {
    const SharedIconImage square = symbolic(QStringLiteral("square-symbolic"));
    ASSERT_TRUE(AppearanceAdaptiveIconView::isSymbolic(*square));
    // A tinted picture is a new object; getting the same pointer back would mean that no tinting
    // took place.
    const SharedIconImage tinted = AppearanceAdaptiveIconView::forScheme(square, ColorScheme::dark);
    ASSERT_NE(tinted, square);
    // 48 points magnified four times: a side of 192 pixels, the square's edge at 48.
    const QImage drawn = DockIconPixmapCache::pixmap(tinted, 48, 4, 1).toImage();
    ASSERT_EQ(drawn.width(), 192);
    // Row 96 is the vertical middle. The square starts a quarter of the way in, at 192 / 4 = 48,
    // so column 49 lies just inside and column 46 just outside. Enlarging 32 pixels six times with
    // smoothing would blur the edge across these columns.
    const QColor inside = drawn.pixelColor(49, 96);
    EXPECT_NEAR(inside.alpha(), 217, 2) << "one pixel in from the edge is solid";
    // pixelColor() undoes the premultiplication, so the lightness is that of the foreground itself
    // although its alpha is only about 217 of 255.
    EXPECT_GT(inside.lightness(), 240) << "in the dark scheme's foreground";
    EXPECT_EQ(drawn.pixelColor(46, 96).alpha(), 0) << "two pixels out is clear";
    // Tinted once: the picture it gives is not taken for a symbolic one again.
    EXPECT_EQ(AppearanceAdaptiveIconView::forScheme(tinted, ColorScheme::light), tinted);
}

TEST_F(SymbolicPictureTest, a_view_in_the_application_scheme_follows_it_and_one_given_its_own_does_not) {
    AppearanceAdaptiveIconView following(desktop.platform());
    AppearanceAdaptiveIconView dark(desktop.platform());
    // No scheme of its own means that the view follows the application's; the other view is fixed
    // to dark.
    following.update({symbolic(), IconContentMode::fit, std::nullopt});
    dark.update({symbolic(), IconContentMode::fit, ColorScheme::dark});
    // Both views share this counter. A total of 1 after the first switch thus also shows that the
    // view with a fixed scheme reported nothing.
    int changes = 0;
    following.setOnChange([&] { ++changes; });
    dark.setOnChange([&] { ++changes; });
    EXPECT_LT(painted(following).lightness(), 60);
    appearance().setSystemColorScheme(ColorScheme::dark);
    EXPECT_EQ(changes, 1);
    EXPECT_GT(painted(following).lightness(), 200);
    EXPECT_GT(painted(dark).lightness(), 200);
    appearance().setSystemColorScheme(ColorScheme::light);
    EXPECT_EQ(changes, 2);
    EXPECT_GT(painted(dark).lightness(), 200);
}

TEST_F(SymbolicPictureTest, a_dock_item_icon_draws_its_symbolic_picture_for_the_scheme_it_is_painted_in) {
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::image;
    presentation.image = symbolic();
    // Each scheme is paired with whether the disc should come out light.
    for (const auto [scheme, light] : {std::pair{ColorScheme::dark, true}, std::pair{ColorScheme::light, false}}) {
        QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(QColor(128, 128, 128));
        QPainter painter(&canvas);
        DockItemIcon::paint(painter, QRectF(0, 0, 48, 48), presentation, DockItemIcon::CustomIconRenderMode::dockSlot,
                            scheme);
        painter.end();
        // Both limits are tested for each scheme, so the untouched grey canvas, neither above 200
        // nor below 60, cannot pass.
        EXPECT_EQ(canvas.pixelColor(24, 24).lightness() > 200, light);
        EXPECT_EQ(canvas.pixelColor(24, 24).lightness() < 60, !light);
    }
}

TEST_F(SymbolicPictureTest, a_pinned_cell_shows_its_symbolic_picture_again_for_the_new_scheme) {
    desktop.addDisplay({.name = "main", .frame = {0, 0, 1440, 900}, .isMain = true});
    PinnedItemIcon::Inputs in;
    // The file need not exist, since the icon's picture is supplied directly below.
    in.item = DockItem::file(QStringLiteral("/nonexistent/shapes.txt"), QStringLiteral("Shapes"));
    in.icon.content = DockItemIconPresentation::Content::image;
    in.icon.image = symbolic();
    PinnedItemIcon cell(desktop.platform(), std::move(in));
    // Fetches the cell's current picture on every call, because the scheme change is expected to
    // put another one in its place. It reads the pixels handed to the icon and paints nothing.
    const auto middle = [&] {
        const SharedIconImage shown = cell.icon()->inputs().icon.image;
        return shown->pixels.pixelColor(shown->pixels.width() / 2, shown->pixels.height() / 2);
    };
    EXPECT_LT(middle().lightness(), 60);
    appearance().setSystemColorScheme(ColorScheme::dark);
    EXPECT_GT(middle().lightness(), 200);
}

} // namespace
} // namespace quayline
