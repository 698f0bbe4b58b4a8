/*
 * Renders thumbnails in the light and dark palettes and compares a few sampled pixels with colours
 * blended from the same palette. A table of cases says what the corner and the centre of the
 * picture area should hold, and one parameterised test turns each row into a widget, a rendered
 * image and a set of checks. Two plain tests cover the size arithmetic and the conditions for a
 * repaint. The repaint test counts paint events through an event filter, so it has to draw the
 * widget once before counting starts.
 */
#include "panels/previews/WindowThumbnailImage.h"

#include "../../kit/PanelRender.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <tuple>

namespace quayline {
namespace {

using platform::ColorScheme;
using test::blend;
using test::near;

// Each call makes a separate image object, even for the same size and colour. The repaint test
// relies on this to stand for a new capture with equal pixels.
QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

const QColor windowColour = QColor(0xd0, 0x20, 0x20);

// One row holds the input of a look and what its rendering should show; corner and centre are
// checked independently of each other.
struct ThumbnailCase {
    const char* name;
    // A negative id stands for an app without a window in these cases; such a row expects the app
    // symbol and no badge, even with an inactive state set.
    qint64 windowId;
    std::optional<QSize> image; // filled with windowColour
    std::optional<WindowPreviewInactiveState> state;
    // Also decides the accessible name, which is expected to be empty exactly when no badge is
    // shown.
    bool badge;
    // What lies at (20, 20), well away from the centred symbols: the picture, the picture faded, the tile, or
    // the window's own background around a letterboxed picture.
    enum Corner { picture, fadedPicture, tile, placeholderTile, background } corner;
    // What the centre holds: the picture, the badge or window symbol in their styles, or the app symbol.
    enum Centre { pictureCentre, badgeSymbol, windowSymbol, appSymbol } centre;
};

class WindowThumbnailLooks : public ::testing::TestWithParam<std::tuple<ThumbnailCase, ColorScheme>> {};

TEST_P(WindowThumbnailLooks, draws_the_picture_tile_and_badge_in_the_palettes_colours) {
    const auto& [c, scheme] = GetParam();
    WindowThumbnailImage::Look look;
    look.preview.id = QStringLiteral("com.example.term-%1").arg(c.windowId);
    look.preview.windowId = c.windowId;
    // Without a picture the preview keeps its default image, which is how the symbol cases come
    // about.
    if (c.image) look.preview.image = filled(*c.image, windowColour);
    look.imageSize = {200, 125};
    look.imageRadius = 10;
    look.inactiveState = c.state;
    WindowThumbnailImage thumbnail(look);
    // The widget has exactly the size of the picture area, so the pixel positions below are
    // positions within the picture. The corner radius of 10 leaves (20, 20) untouched by the
    // rounding.
    thumbnail.resize(200, 125);
    const QImage image = test::renderPanel(thumbnail, scheme, QStringLiteral("thumbnail-") + c.name);
    const QPalette palette = test::panelPalette(scheme);
    const QColor background = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor tile = blend(background, text, 0.15);
    // The placeholder's tile is the ordinary tile at 0.55 strength: 0.15 x 0.55 = 0.0825 of the
    // text colour over the background.
    const QColor placeholderTile = blend(background, text, 0.15 * 0.55);

    EXPECT_EQ(thumbnail.showsBadge(), c.badge);
    EXPECT_EQ(thumbnail.accessibleName().isEmpty(), !c.badge);
    const QColor corner = image.pixelColor(20, 20);
    switch (c.corner) {
    case ThumbnailCase::picture:
        EXPECT_TRUE(near(corner, windowColour)) << corner.name().toStdString();
        break;
    case ThumbnailCase::fadedPicture:
        EXPECT_TRUE(near(corner, blend(background, windowColour, 0.45))) << corner.name().toStdString();
        break;
    case ThumbnailCase::tile:
        EXPECT_TRUE(near(corner, tile)) << corner.name().toStdString();
        break;
    case ThumbnailCase::placeholderTile:
        EXPECT_TRUE(near(corner, placeholderTile)) << corner.name().toStdString();
        break;
    case ThumbnailCase::background:
        EXPECT_TRUE(near(corner, background)) << corner.name().toStdString();
        break;
    }
    // The badge and the symbols are centred; the large-title symbol is 26 points.
    const QImage centre = image.copy(QRect(87, 49, 27, 27));
    // The copied square covers x 87 to 113 and y 49 to 75, that is 729 pixels around (100, 62).
    // Counting pixels in it shows which style a symbol has without depending on its exact shape.
    const int primary = test::pixelsNear(centre, text, 20);
    // Blended over the full tile, not the placeholder's, so this count has a meaning only for the
    // cases that draw the full tile.
    const int tertiaryOnTile = test::pixelsNear(centre, blend(tile, text, 0.3), 8);
    switch (c.centre) {
    case ThumbnailCase::pictureCentre:
        EXPECT_TRUE(near(image.pixelColor(100, 62), windowColour));
        EXPECT_EQ(primary, 0);
        break;
    case ThumbnailCase::badgeSymbol:
        EXPECT_GT(primary, 20) << "the badge is drawn in the primary style";
        // A bound instead of zero, because the smoothed edges of the badge can pass through the
        // tertiary shade on their way from text colour to tile.
        EXPECT_LT(tertiaryOnTile, 60) << "no window symbol under a badge";
        break;
    case ThumbnailCase::windowSymbol:
        EXPECT_GT(tertiaryOnTile, 100) << "the window symbol in the tertiary style";
        EXPECT_EQ(primary, 0);
        break;
    case ThumbnailCase::appSymbol:
        // Tested at one pixel, which must lie inside the app symbol. The colour is built on the
        // fainter placeholder tile, so a change of that tile's strength moves both this value and
        // the corner's.
        EXPECT_TRUE(near(image.pixelColor(100, 62), blend(placeholderTile, text, 0.55)))
            << image.pixelColor(100, 62).name().toStdString();
        EXPECT_EQ(primary, 0) << "a windowless app has no badge";
        break;
    }
}

// Six rows in two schemes give twelve tests. A 320 x 200 picture scaled by 0.625 fills 200 x 125
// exactly, so the corner shows the picture. A 400 x 100 one scaled by 0.5 becomes 200 x 50 and
// leaves bands of 37.5 above and below: (20, 20) falls in the upper band while (100, 62) is still
// on the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowThumbnailLooks,
    ::testing::Combine(
        ::testing::Values(ThumbnailCase{"active_picture", 7, QSize(320, 200), std::nullopt, false,
                                        ThumbnailCase::picture, ThumbnailCase::pictureCentre},
                          ThumbnailCase{"minimized_picture_faded_with_badge", 7, QSize(320, 200),
                                        WindowPreviewInactiveState::minimized, true, ThumbnailCase::fadedPicture,
                                        ThumbnailCase::badgeSymbol},
                          ThumbnailCase{"wide_picture_keeps_its_aspect_ratio", 7, QSize(400, 100), std::nullopt, false,
                                        ThumbnailCase::background, ThumbnailCase::pictureCentre},
                          ThumbnailCase{"no_picture_yet_shows_the_window_symbol", 7, std::nullopt, std::nullopt, false,
                                        ThumbnailCase::tile, ThumbnailCase::windowSymbol},
                          ThumbnailCase{"hidden_without_picture_badge_instead_of_window_symbol", 7, std::nullopt,
                                        WindowPreviewInactiveState::hidden, true, ThumbnailCase::tile,
                                        ThumbnailCase::badgeSymbol},
                          ThumbnailCase{"windowless_app_never_badged", -41, std::nullopt,
                                        WindowPreviewInactiveState::minimized, false, ThumbnailCase::placeholderTile,
                                        ThumbnailCase::appSymbol}),
        ::testing::Values(ColorScheme::light, ColorScheme::dark)),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, so a new row's
        // name must keep to these.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == ColorScheme::dark ? "_dark" : "_light");
    });

// 0.55 x 125 gives 68.75, whereas 0.55 x 250 would give 137.5 and is held at 82. The symbol's
// 42.625 is 0.62 of the 68.75 icon side.
TEST(WindowThumbnailImage, the_windowless_apps_icon_takes_055_of_the_shorter_side_up_to_82_points) {
    EXPECT_DOUBLE_EQ(WindowThumbnailImage::placeholderIconSide({200, 125}), 68.75);
    EXPECT_DOUBLE_EQ(WindowThumbnailImage::placeholderSymbolSize({200, 125}), 42.625);
    EXPECT_DOUBLE_EQ(WindowThumbnailImage::placeholderIconSide({400, 250}), 82);
    EXPECT_EQ(WindowThumbnailImage::badgeSymbol(WindowPreviewInactiveState::hidden), QStringLiteral("eye.slash"));
    EXPECT_EQ(WindowThumbnailImage::badgeSymbol(WindowPreviewInactiveState::minimized),
              QStringLiteral("arrow.down.right.and.arrow.up.left"));
}

// Counts the paints the widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not stop it from
    // painting.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(WindowThumbnailImage, repaints_only_for_a_new_image_object_size_radius_or_state) {
    WindowThumbnailImage::Look look;
    look.preview.id = QStringLiteral("com.example.term-7");
    look.preview.windowId = 7;
    look.preview.image = filled({40, 25}, windowColour);
    WindowThumbnailImage thumbnail(look);
    thumbnail.resize(200, 125);
    // Draws before the filter is installed, so that this first paint is not counted as a reaction
    // to a new look.
    test::renderPanel(thumbnail, ColorScheme::light);
    PaintCounter counter;
    thumbnail.installEventFilter(&counter);
    // Resets the count, applies the look and turns the event loop a few times, since a paint
    // requested with update() arrives only from there.
    const auto paintsAfter = [&](const WindowThumbnailImage::Look& next) {
        counter.paints = 0;
        thumbnail.setLook(next);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return counter.paints;
    };

    // Copying a look shares the QImage's data, so this one still refers to the same image object.
    WindowThumbnailImage::Look same = look;
    same.preview.title = QStringLiteral("renamed"); // not drawn here
    EXPECT_EQ(paintsAfter(same), 0) << "the same image object";
    // The new look is stored although nothing is repainted; skipping the paint must not mean
    // dropping the change.
    EXPECT_EQ(thumbnail.look().preview.title, QStringLiteral("renamed"));

    WindowThumbnailImage::Look recaptured = same;
    recaptured.preview.image = filled({40, 25}, windowColour); // equal pixels, a new capture
    // QImage's own comparison would find the pixels equal, so the look has to tell captures apart
    // by object.
    EXPECT_FALSE(recaptured == same);
    EXPECT_GT(paintsAfter(recaptured), 0);

    // Built on the look just applied, so the inactive state is the only difference that can cause
    // the paint.
    WindowThumbnailImage::Look minimized = recaptured;
    minimized.inactiveState = WindowPreviewInactiveState::minimized;
    EXPECT_GT(paintsAfter(minimized), 0);
    EXPECT_EQ(thumbnail.accessibleName(), QStringLiteral("Minimized"));
}

} // namespace
} // namespace quayline
