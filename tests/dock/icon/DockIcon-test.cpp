/*
 * Checks the dock icon at three levels: the values derived from its inputs, the pixels it paints,
 * and its effects over virtual time. Derived values come from static calls that need no platform,
 * while painting tests render an icon or its parent node into an image and sample single pixels.
 * Timed tests change a local copy of the inputs, hand it over with setInputs, step the simulated
 * desktop's clock and then read the animated value, so a sample falls at a known moment.
 * Magnification tests also need a coordinator, and the icon must be given its frame and have its
 * frames captured before a slot update is delivered. The pixmap cache is shared by the whole
 * process, so tests that count its entries clear it first.
 */
#include "dock/icon/ClipIconShape.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/UtilityDockIcon.h"
#include "dock/magnification/IconEffectTimelines.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/ButtonEvents.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using Kind = DockIconState;

// Each call makes a new image object, even for the same colour. The cache test further down relies
// on that to imitate fifty different apps with one shade of green.
SharedIconImage solidImage(QColor colour) {
    QImage pixels(128, 128, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    return std::make_shared<const IconImage>(IconImage{pixels, QSizeF(128, 128)});
}

// Paints at one pixel per point, so a test can use the node's own coordinates as pixel positions.
// The ground is black: a sample that the node left uncovered reads as black, and a translucent one
// reads as darkened.
QImage render(const DockNode& node) {
    const QSize size = node.frame().size().toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    node.paintTree(painter);
    // The painter must let go of the image before the image is returned and read.
    painter.end();
    return image;
}

// Uses thresholds instead of equality, so that red with softened edges or a slight tint still
// counts. Pure blue and dark green both fail on the red channel.
bool isReddish(const QColor& c) {
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

class DockIconTest : public ::testing::Test {
protected:
    // The common starting point: a blue picture of 48 points with a dot indicator, which makes the
    // cell 48 by 54 on a bottom dock. Tests change single fields of the returned copy, and each
    // call also makes a picture of its own.
    DockIcon::Inputs inputs(Kind state = Kind::running) const {
        DockIcon::Inputs in;
        in.id = QStringLiteral("app.alpha-0");
        in.name = QStringLiteral("Alpha");
        in.state = state;
        in.icon.image = solidImage(Qt::blue);
        in.iconSize = 48;
        in.indicatorStyle = RunningAppIndicatorStyle::dot;
        in.windowCount = 1;
        return in;
    }
    // The accent is red because the usual picture is blue: a sampled pixel then tells at once
    // whether it belongs to the accent parts or to the picture.
    DockIcon::Environment environment(double extra = 0) const {
        DockIcon::Environment environment;
        environment.accentColor = QColor(Qt::red);
        environment.cardCornerRadiusExtra = extra;
        return environment;
    }

    // Declared ahead of the desktop, so it is constructed first and destroyed last. Tests that
    // write a setting do so before creating the icon.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

// ---- derived values ----

struct LabelCase {
    double textSize;
    double iconSize;
    Kind state;
    // Expected height in points; 0 means that no label is shown and the icon keeps its full size.
    double labelHeight;
};

class DockIconLabelHeight : public ::testing::TestWithParam<LabelCase> {};

// The label is taken out of the icon's own size, not added to it: with 12-point text and a
// 48-point icon, 15 points go to the label and 33 remain for the picture's frame.
TEST_P(DockIconLabelHeight, follows_the_text_size_and_shows_only_for_idle_icons_of_forty_points) {
    DockIcon::Inputs in;
    in.indicatorLabel = QStringLiteral("Downloads");
    in.adornmentTextSize = GetParam().textSize;
    in.iconSize = GetParam().iconSize;
    in.state = GetParam().state;
    const DockIcon::Derived d = DockIcon::derive(in, 0, false, false);
    EXPECT_DOUBLE_EQ(d.labelHeight, GetParam().labelHeight);
    EXPECT_DOUBLE_EQ(d.iconFrameSize, GetParam().iconSize - GetParam().labelHeight);
    EXPECT_FALSE(d.showsRunningIndicator); // a label stands in for the indicator
}

// The rows fit a text size held between 11 and 18 points, plus 3: 9 and 11 both give 14, 12 gives
// 15, 18 and 24 both give 21. A selected icon counts as idle here, while 39 points is just too
// small for a label.
INSTANTIATE_TEST_SUITE_P(Cases, DockIconLabelHeight,
                         ::testing::Values(LabelCase{9, 48, Kind::idle, 14}, LabelCase{11, 48, Kind::idle, 14},
                                           LabelCase{12, 48, Kind::selected, 15}, LabelCase{18, 48, Kind::idle, 21},
                                           LabelCase{24, 48, Kind::idle, 21}, LabelCase{12, 39, Kind::idle, 0},
                                           LabelCase{12, 48, Kind::running, 0}, LabelCase{12, 48, Kind::launching, 0}));

// The last two arguments of derive are the two conditions in the name, and either one alone is
// enough to collapse the label. The 15 points at rest come from the default text size.
TEST(DockIconDerive, a_collapsing_label_takes_no_height_while_hovered_or_nearest) {
    DockIcon::Inputs in;
    in.indicatorLabel = QStringLiteral("Downloads");
    in.collapseLabelWhenMagnified = true;
    EXPECT_DOUBLE_EQ(DockIcon::derive(in, 0, false, false).labelHeight, 15);
    EXPECT_DOUBLE_EQ(DockIcon::derive(in, 0, true, false).labelHeight, 0);
    EXPECT_DOUBLE_EQ(DockIcon::derive(in, 0, false, true).labelHeight, 0);
}

struct DimCase {
    Kind state;
    bool allMinimized;
    double dimOpacity;
    bool isDimmed;
    // The opacity is reported even when isDimmed is false, so it must not be taken as a sign of
    // dimming: an idle icon still carries 0.5.
    double opacity;
    DockCardState card;
};

class DockIconDimming : public ::testing::TestWithParam<DimCase> {};

// Dimming and the card are decided separately. A focused or launching icon with minimized windows
// is dimmed but keeps its own card, and only the running row turns into openMinimized.
TEST_P(DockIconDimming, dims_live_icons_whose_windows_are_all_minimized) {
    DockIcon::Inputs in;
    in.state = GetParam().state;
    in.allMinimized = GetParam().allMinimized;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = GetParam().dimOpacity;
    const DockIcon::Derived d = DockIcon::derive(in, 0, false, false);
    EXPECT_EQ(d.isDimmed, GetParam().isDimmed);
    EXPECT_DOUBLE_EQ(d.dimOpacity, GetParam().opacity);
    EXPECT_EQ(d.cardState, GetParam().card);
}

// The rows at 1.5 and -0.5 check that the opacity is held to the range 0 to 1. In the idle row
// allMinimized is set but has no effect, since that state is not a live one.
INSTANTIATE_TEST_SUITE_P(Cases, DockIconDimming,
                         ::testing::Values(DimCase{Kind::running, true, 0.5, true, 0.5, DockCardState::openMinimized},
                                           DimCase{Kind::focused, true, 1.5, true, 1.0, DockCardState::focused},
                                           DimCase{Kind::launching, true, -0.5, true, 0.0, DockCardState::launching},
                                           DimCase{Kind::idle, true, 0.5, false, 0.5, DockCardState::idle},
                                           DimCase{Kind::running, false, 0.5, false, 0.5, DockCardState::running},
                                           DimCase{Kind::selected, false, 0.5, false, 0.5, DockCardState::focused}));

TEST(DockIconDerive, card_radius_and_window_dots) {
    DockIcon::Inputs in;
    in.iconSize = 50;
    in.indicatorStyle = RunningAppIndicatorStyle::card;
    in.enhancedRunningIndicators = true;
    in.state = Kind::running;
    in.windowCount = 1;
    // A 50-point icon has a radius of 9 by itself, and the extra of 3 passed as the second
    // argument is added on top, giving 12.
    EXPECT_DOUBLE_EQ(DockIcon::derive(in, 3, false, false).cardCornerRadius, 12);
    EXPECT_FALSE(DockIcon::derive(in, 0, false, false).showsWindowDots); // one window needs showSingleWindowDot
    in.showSingleWindowDot = true;
    EXPECT_TRUE(DockIcon::derive(in, 0, false, false).showsWindowDots);
    // The single-window switch is still on at this point, so it is the idle state alone that takes
    // the dots away.
    in.state = Kind::idle;
    EXPECT_FALSE(DockIcon::derive(in, 0, false, false).showsWindowDots);
    EXPECT_FALSE(DockIcon::derive(in, 0, false, false).showsRunningIndicator); // the card style has none
}

// ---- painting ----

struct PlacementCase {
    DockPosition position;
    // The whole cell in points: the 48-point icon plus a strip of 6 for the indicator, added to
    // the height on a bottom dock and to the width on a side dock.
    QSize cell;
    QPoint dot;     // where the indicator's dot lands
    QPoint farSide; // the opposite edge, which stays the icon's
};

class DockIconIndicatorPlacement : public DockIconTest, public ::testing::WithParamInterface<PlacementCase> {};

// Samples three places in one rendering: the strip next to the screen edge must be red, and both
// the far edge and the middle must be the picture's blue. A strip on the wrong side fails the size
// or the colour checks.
TEST_P(DockIconIndicatorPlacement, draws_the_dot_between_icon_and_screen_edge) {
    auto in = inputs(Kind::focused); // focused: the dot takes the accent colour, red here
    in.dockPosition = GetParam().position;
    DockIcon icon(desktop.platform(), in, environment());
    EXPECT_EQ(icon.frame().size().toSize(), GetParam().cell);
    // An assertion that ends the test, because the next line dereferences the indicator.
    ASSERT_TRUE(icon.showsIndicator());
    EXPECT_EQ(icon.indicator()->identifier(), QStringLiteral("indicator"));
    const QImage image = render(icon);
    const QString artefact = QStringLiteral("dock-icon-indicator-%1.png").arg(int(GetParam().position));
    image.save(artefact);
    EXPECT_TRUE(isReddish(image.pixelColor(GetParam().dot))) << image.pixelColor(GetParam().dot).name().toStdString();
    EXPECT_EQ(image.pixelColor(GetParam().farSide), QColor(Qt::blue));
    // This point lies in the picture for all three positions. On a left dock the picture starts
    // after the strip and spans x from 6 to 54, so 24 is still well inside.
    EXPECT_EQ(image.pixelColor(24, 24).rgb(), QColor(Qt::blue).rgb());
}

// The dot coordinates are the middle of the 6-point strip: from 48 to 54 on the bottom and right
// docks, hence 51, and from 0 to 6 on the left dock, hence 2.
INSTANTIATE_TEST_SUITE_P(Positions, DockIconIndicatorPlacement,
                         ::testing::Values(PlacementCase{DockPosition::bottom, {48, 54}, {24, 51}, {24, 1}},
                                           PlacementCase{DockPosition::left, {54, 48}, {2, 24}, {52, 24}},
                                           PlacementCase{DockPosition::right, {54, 48}, {51, 24}, {1, 24}}));

// Two icons that differ only in the environment's extra radius are compared near the corner, first
// by colour and then by hit testing, so that the painted shape and the clickable shape cannot
// drift apart unnoticed.
TEST_F(DockIconTest, a_card_rounds_its_corners_by_card_radius_plus_the_extra) {
    auto in = inputs(Kind::focused); // an accent card, plain on the black ground
    in.indicatorStyle = RunningAppIndicatorStyle::card;
    in.iconInsetPadding = 8;
    in.iconSize = 50;
    DockIcon tight(desktop.platform(), in, environment(0));  // radius 9
    DockIcon round(desktop.platform(), in, environment(10)); // radius 19
    EXPECT_EQ(tight.frame().size(), QSizeF(50, 50));         // no indicator strip with cards
    const QImage a = render(tight);
    const QImage b = render(round);
    a.save(QStringLiteral("dock-icon-card-radius-9.png"));
    b.save(QStringLiteral("dock-icon-card-radius-19.png"));
    // (3, 3) lies inside a 9-point corner and outside a 19-point one.
    EXPECT_NE(a.pixelColor(3, 3), QColor(Qt::black));
    // With radius 19 the corner circle is centred on (19, 19). The pixel's centre (3.5, 3.5) is
    // about 21.9 away and so outside; with radius 9 the distance to (9, 9) is about 7.8 and so
    // inside.
    EXPECT_EQ(b.pixelColor(3, 3), QColor(Qt::black));
    // The centre of this pixel is about 17.7 from (19, 19), just within the radius of 19, so the
    // card has to reach it. Without this check a card that was never painted would pass the one
    // before.
    EXPECT_NE(b.pixelColor(6, 6), QColor(Qt::black));
    // The picture sits inside the card's inset (a shade lighter than full while not hovered).
    EXPECT_GE(a.pixelColor(25, 25).blue(), 240);
    EXPECT_LE(a.pixelColor(25, 25).red(), 16);
    // Five points from the left edge is still within the inset of 8, so the red card shows here
    // and not the blue picture.
    EXPECT_LT(a.pixelColor(5, 25).blue(), 100);
    // The hit shape follows the same corner.
    EXPECT_FALSE(round.contains({2, 2}));
    // The point is about 18.4 from (19, 19), inside the radius of 19, whereas (2, 2) is about 24
    // away and misses.
    EXPECT_TRUE(round.contains({6, 6}));
    EXPECT_TRUE(tight.contains({3, 3}));
}

// Builds three icons from one set of inputs changed in between: no badge, a badge by flag alone,
// and a badge by count alone. Each icon is constructed from the inputs as they stand at that line,
// so the order of the assignments matters.
TEST_F(DockIconTest, a_badge_shows_with_or_without_a_count_in_the_top_trailing_corner) {
    auto in = inputs(Kind::idle);
    in.indicatorStyle = RunningAppIndicatorStyle::none;
    // Dark green keeps the picture from being mistaken for the red badge.
    in.icon.image = solidImage(Qt::darkGreen);
    DockIcon plain(desktop.platform(), in, environment());
    in.showNotificationBadge = true;
    DockIcon dot(desktop.platform(), in, environment());
    // The flag is turned off again to show that a count of 3 brings up the badge without it.
    in.showNotificationBadge = false;
    in.notificationCount = 3;
    DockIcon counted(desktop.platform(), in, environment());
    const QRectF badge = counted.currentLayout().badge;
    ASSERT_FALSE(badge.isEmpty());
    // The bounds are quarters of the 48-point icon: the badge's centre must lie in the last
    // quarter across and in the first quarter down.
    EXPECT_GT(badge.center().x(), 36);
    EXPECT_LT(badge.center().y(), 12);
    EXPECT_TRUE(plain.currentLayout().badge.isEmpty());
    // Just inside the badge's leading end: red where a badge shows, the picture elsewhere.
    const auto inside = [](const DockIcon& icon) {
        // Sampled 4 points in from the leading end and not at the centre, where the count could be
        // drawn over the red.
        const QRectF r = icon.currentLayout().badge;
        return QPoint(int(r.left() + 4), int(r.center().y()));
    };
    const QPoint corner = inside(counted);
    EXPECT_FALSE(isReddish(render(plain).pixelColor(corner)));
    // The dot's own layout gives the sample point, since a badge without a count need not have the
    // same rectangle as one with a count.
    EXPECT_TRUE(isReddish(render(dot).pixelColor(inside(dot))));
    const QImage countedImage = render(counted);
    countedImage.save(QStringLiteral("dock-icon-badge.png"));
    EXPECT_TRUE(isReddish(countedImage.pixelColor(corner)));
}

TEST_F(DockIconTest, the_picture_comes_from_the_cache_at_the_density_of_the_layer_it_is_drawn_into) {
    // Entries left over from earlier tests would spoil the counts below.
    DockIconPixmapCache::clear();
    MagnificationCoordinator coordinator(desktop.platform());
    auto in = inputs(Kind::idle);
    in.indicatorStyle = RunningAppIndicatorStyle::none;
    in.enableMagnification = true;
    in.magnificationScale = 2;
    in.magnificationCoordinator = &coordinator;
    DockNode root;
    root.setFrame(QRectF(0, 0, 160, 160));
    auto& icon = root.emplaceChild<DockIcon>(desktop.platform(), in, environment());
    icon.setFrame(QRectF(QPointF(40, 80), icon.frame().size()));
    // Comes after both frames are set, so that the captured positions are the ones the icon is
    // drawn at.
    DockIcon::captureFrames(root);
    render(root);
    render(root);
    // At rest the layer is drawn at the screen's density, and so is its picture.
    EXPECT_EQ(DockIconPixmapCache::count(), 1);
    // The arguments after the image are the size in points, the layer's scale and the screen's
    // density, and the pixel side is their product: 48 × 1 × 1 = 48. Asking with the values the
    // rendering used must find its entry and add none.
    EXPECT_EQ(DockIconPixmapCache::pixmap(in.icon.image, 48, 1, 1).width(), 48);
    EXPECT_EQ(DockIconPixmapCache::count(), 1); // the same entry
    // Magnified, the layer is drawn at the largest scale, and the picture with it, once.
    coordinator.deliverSlotUpdate(in.id, 1.5, 0, 0, true);
    desktop.settle();
    // The layer takes the largest possible scale of 2, not the 1.5 just delivered. The picture
    // therefore stays the same while the icon grows and shrinks, instead of being made anew for
    // each step.
    ASSERT_DOUBLE_EQ(icon.layerBoost(), 2);
    render(root);
    render(root);
    EXPECT_EQ(DockIconPixmapCache::count(), 2);
    EXPECT_EQ(DockIconPixmapCache::pixelSide(48, 2, 1), 96);
    EXPECT_EQ(DockIconPixmapCache::pixmap(in.icon.image, 48, 2, 1).width(), 96);
    EXPECT_EQ(DockIconPixmapCache::count(), 2);
    // 48 × 2 × 2 = 192 pixels. This is a new combination, so it has to come after the last count.
    EXPECT_EQ(DockIconPixmapCache::pixmap(in.icon.image, 48, 2, 2).width(), 192);
    EXPECT_DOUBLE_EQ(DockIconPixmapCache::pixmap(in.icon.image, 48, 2, 2).devicePixelRatio(), 2.0);
    // A missing image yields a null pixmap rather than a failure, so an icon can ask for its
    // picture before it has one.
    EXPECT_TRUE(DockIconPixmapCache::pixmap(nullptr, 48, 2, 1).isNull());
}

// Compares two ways of painting the same icon: its own paint method, and a reference that draws
// the cached pixmap through an antialiased clip path. They may differ by at most 2 of 255 in a
// colour channel.
TEST_F(DockIconTest, a_clipped_picture_lands_as_if_drawn_through_its_outline_wherever_it_is_placed) {
    // A gradient, since a shift by a part of a pixel would not show in a flat colour. The shift
    // argument makes a second picture of the same size with other colours.
    const auto gradient = [](int shift) {
        QImage pixels(128, 128, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                pixels.setPixel(x, y, qRgb((x * 2 + shift) % 256, y * 2, (x + y + shift) % 256));
        return std::make_shared<const IconImage>(IconImage{pixels, QSizeF(128, 128)});
    };
    auto in = inputs(Kind::idle);
    in.indicatorStyle = RunningAppIndicatorStyle::none;
    in.clipIcon = true;
    in.icon.image = gradient(0);
    DockIcon icon(desktop.platform(), in, environment());
    const DockIcon::Derived d = DockIcon::derive(in, 0, false, false);
    const DockIcon::Layout l = DockIcon::layout(in, d, icon.frame().size());
    // If the clipping were not in effect, the comparison below would say nothing about the
    // outline.
    ASSERT_GT(l.clipRadius, 0);
    // Paints on a canvas of 96 by 96 points at the given density. The origin has fractions on
    // purpose, so the picture does not start on a whole pixel.
    const auto painted = [&](QPointF origin, bool throughOutline, double dpr) {
        QImage image(int(96 * dpr), int(96 * dpr), QImage::Format_ARGB32_Premultiplied);
        // Set before the painter is created, so that it works in points: at density 2 the canvas
        // has 192 pixels a side but keeps the same coordinates.
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(origin);
        if (throughOutline) {
            const double side = d.visualIconSize;
            // The outline is made with its corner at the origin, so it is moved by half its side
            // to be centred on the icon's frame.
            painter.setClipPath(iconClipPath(side).translated(l.iconFrame.center() - QPointF(side / 2, side / 2)));
            const QPixmap pixmap = DockIconPixmapCache::pixmap(icon.inputs().icon.image,
                                                               std::max(l.image.width(), l.image.height()), 1, dpr);
            // The source rectangle is in the pixmap's own pixels, the target in points, so the
            // density must not be applied a second time here.
            painter.drawPixmap(l.image, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
        } else {
            icon.paint(painter);
        }
        painter.end();
        const QRectF pixels = l.image.translated(origin);
        // Copying counts in pixels, hence the multiplication by the density. The aligned rectangle
        // grows outwards to whole pixels, so partly covered edge pixels are compared too.
        return image.copy(QRectF(pixels.topLeft() * dpr, pixels.size() * dpr).toAlignedRect());
    };
    const auto largestDifference = [](const QImage& a, const QImage& b) {
        // Images of different sizes score 255, so a wrong crop fails instead of being compared
        // over the part they share.
        int largest = a.size() == b.size() ? 0 : 255;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    };
    // The kept picture follows the sub-pixel place, the density and a new picture, never showing a stale one.
    for (const double dpr : {1.0, 2.0, 1.0})
        for (const QPointF origin : {QPointF(10.3, 7.6), QPointF(10.8, 7.1), QPointF(10.55, 7.35), QPointF(10.3, 7.6)})
            EXPECT_LE(largestDifference(painted(origin, false, dpr), painted(origin, true, dpr)), 2)
                << origin.x() << "," << origin.y() << " at " << dpr;
    // The new picture has the same size and layout as the old one and is painted at a place and
    // density already used above. Nothing but the image itself says that the kept picture is out
    // of date.
    in.icon.image = gradient(90);
    icon.setInputs(in);
    EXPECT_LE(largestDifference(painted(QPointF(10.3, 7.6), false, 2), painted(QPointF(10.3, 7.6), true, 2)), 2);
}

// The green images are temporaries that die at the end of their statement, leaving the cache as
// the last place that knows them. Asking for further pictures must clear such entries out, or the
// cache would grow with each app.
TEST(DockIconPixmapCacheTest, forgets_pictures_that_nobody_holds_any_more) {
    DockIconPixmapCache::clear();
    SharedIconImage kept = solidImage(Qt::red);
    DockIconPixmapCache::pixmap(kept, 48, 1, 1);
    for (int i = 0; i < 50; ++i)
        DockIconPixmapCache::pixmap(solidImage(Qt::green), 48, 1, 1); // apps that came and went
    EXPECT_EQ(DockIconPixmapCache::count(), 2);                       // the held picture and the latest one
    // The cost is counted in bytes at 4 a pixel: 48 × 48 × 4 = 9216 for one picture and 18432 for
    // the two.
    EXPECT_EQ(DockIconPixmapCache::cost(), 2 * 48 * 48 * 4);
}

TEST(DockIconPixmapCacheTest, renders_a_scalable_source_again_at_the_asked_size) {
    DockIconPixmapCache::clear();
    // A QPixmap needs a running QGuiApplication, so the test program must have created one by now.
    QPixmap big(512, 512);
    big.fill(Qt::magenta);
    QImage small(16, 16, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::magenta);
    const auto image = std::make_shared<const IconImage>(IconImage{small, QSizeF(16, 16), QIcon(big)});
    // 64 points × 1.5 × 1 = 96 pixels. The small image has only 16 a side, while the icon given as
    // the third member offers 512.
    const QPixmap pixmap = DockIconPixmapCache::pixmap(image, 64, 1.5, 1);
    EXPECT_EQ(pixmap.size(), QSize(96, 96));
    EXPECT_EQ(pixmap.toImage().pixelColor(48, 48), QColor(Qt::magenta));
}

// Follows one slot update from the coordinator to the icon's transform, its stacking order and the
// tooltip request, and then back to rest.
TEST_F(DockIconTest, a_magnified_slot_scales_the_icon_about_its_screen_edge_and_raises_it) {
    MagnificationCoordinator coordinator(desktop.platform());
    auto in = inputs(Kind::running);
    in.enableMagnification = true;
    in.magnificationScale = 2;
    in.magnificationCoordinator = &coordinator;
    DockNode root;
    auto& icon = root.emplaceChild<DockIcon>(desktop.platform(), in, environment());
    icon.setFrame(QRectF(QPointF(100, 0), icon.frame().size()));
    DockIcon::captureFrames(root);
    ASSERT_TRUE(icon.magnification());
    EXPECT_TRUE(coordinator.isSlotRegistered(in.id, icon.magnification()->ownerID()));
    // The arguments used here are the scale 1.5, the nudge of 6 points along the bar and, last,
    // whether the slot is the nearest to the pointer, which raises the icon to nearestZ.
    coordinator.deliverSlotUpdate(in.id, 1.5, 6, 0, true);
    desktop.settle();
    const QPointF bottomCentre(24, icon.frame().height());
    EXPECT_EQ(icon.transform().map(bottomCentre), bottomCentre + QPointF(6, 0)); // anchored, then nudged
    // With a height of 54 the grown icon is 81 points tall. Its bottom stays where it was, so the
    // top lands at 54 - 81 = -27, while x becomes 24 + 6 = 30.
    EXPECT_EQ(icon.transform().map(QPointF(24, 0)), QPointF(30, bottomCentre.y() - 1.5 * bottomCentre.y()));
    EXPECT_EQ(icon.zValue(), MagnificationLayerProxy::nearestZ);
    // The tooltip anchors to the unmagnified slot and says that the icon is magnified now.
    icon.handleHover(true);
    desktop.advance(50ms);
    ASSERT_TRUE(icon.tooltipRequest());
    // The frame is the layout position and leaves the transform out, so the tooltip does not
    // wander while the icon grows.
    EXPECT_EQ(icon.tooltipRequest()->anchor, icon.frame());
    EXPECT_TRUE(icon.tooltipRequest()->isMagnified);
    EXPECT_DOUBLE_EQ(icon.tooltipRequest()->maxScale, 2);
    // No new hover event follows: the request that is already there has to change its flag when
    // the slot returns to scale 1.
    coordinator.deliverSlotUpdate(in.id, 1.0, 0, 0, false);
    desktop.settle();
    EXPECT_FALSE(icon.tooltipRequest()->isMagnified);
    EXPECT_TRUE(icon.transform().isIdentity());
}

// ---- the utility icon ----

TEST(UtilityDockIconTest, fixes_the_app_only_inputs) {
    // Shows which settings of a utility icon reach the underlying icon and which are fixed,
    // whatever the caller asks for.
    UtilityDockIcon::Inputs u;
    u.id = QStringLiteral("settingsButton");
    u.enableMagnification = true;
    u.magnificationScale = 2;
    u.hoverToActivate = true;
    DockIcon::Inputs in = UtilityDockIcon::iconInputs(u);
    EXPECT_FALSE(in.enableMagnification); // no coordinator: not magnified
    // The scale is passed on because magnification was asked for, but without a coordinator it has
    // no effect, as the derived maximum of 1 shows. When magnification is not asked for, the scale
    // itself is 1.
    EXPECT_DOUBLE_EQ(in.magnificationScale, 2);
    EXPECT_DOUBLE_EQ(DockIcon::derive(in, 0, false, false).maxScale, 1);
    EXPECT_TRUE(in.focusedAppHandleBar && in.dimMinimizedIcons);
    EXPECT_FALSE(in.showNotificationBadge || in.allMinimized || in.enableHoverHaptic || in.enableBounceAnimation ||
                 in.flexAxis || in.runningApp || in.keyboardIndex || in.pinnedIndex || in.onMiddleClick);
    EXPECT_EQ(in.windowCount, 0);
    EXPECT_DOUBLE_EQ(in.minimizedIconDimOpacity, 0.6);
    EXPECT_DOUBLE_EQ(in.cardBackgroundOpacity, 1);
    EXPECT_TRUE(in.hoverToActivate);
    u.enableMagnification = false;
    EXPECT_DOUBLE_EQ(UtilityDockIcon::iconInputs(u).magnificationScale, 1);
}

// ---- lifecycle on virtual time ----

TEST_F(DockIconTest, a_quit_pulse_dips_and_springs_back_then_stops_ticking) {
    // Running to idle, with the bounce setting on, is what starts the pulse.
    auto in = inputs(Kind::running);
    in.enableBounceAnimation = true;
    DockIcon icon(desktop.platform(), in, environment());
    desktop.advance(1s);
    EXPECT_FALSE(icon.isAnimating());
    in.state = Kind::idle;
    icon.setInputs(in);
    // The state holds the target and jumps to the low value at once; the displayed scale is the
    // one that moves over time. Code that draws must use the displayed one.
    EXPECT_DOUBLE_EQ(icon.iconState().quitPulseScale, DockIcon::quitPulseLowScale);
    desktop.advance(140ms);
    EXPECT_NEAR(icon.displayedQuitPulseScale(), 0.9, 0.01);
    EXPECT_LT(icon.transform().m11(), 0.95); // the node is drawn at the pulse's scale
    // At 210 ms the icon is on its way back up, so a second pulse has to start from a value that
    // is neither the low point nor 1.
    desktop.advance(70ms);
    // A second pulse starts again from where the first one is.
    const double midway = icon.displayedQuitPulseScale();
    icon.quitPulse();
    EXPECT_NEAR(icon.displayedQuitPulseScale(), midway, 1e-9);
    desktop.advance(2s);
    EXPECT_NEAR(icon.displayedQuitPulseScale(), 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(icon.iconState().quitPulseScale, 1.0);
    // Reaching 1 is not enough: an icon that went on asking for frames would keep the program busy
    // at rest.
    EXPECT_FALSE(icon.isAnimating());
    EXPECT_TRUE(icon.transform().isIdentity());
}

// On the test's clock: the change at 0 s is held back, the one at 0.6 s wiggles, the one at 1.6 s
// falls within the two seconds after that, and the one at 2.7 s wiggles again. A change that was
// refused is not made up for later.
TEST_F(DockIconTest, wiggles_wait_half_a_second_on_screen_and_two_seconds_apart) {
    auto in = inputs(Kind::running);
    in.enableBounceAnimation = true;
    DockIcon icon(desktop.platform(), in, environment());
    in.windowCount = 2;
    icon.setInputs(in);
    EXPECT_EQ(icon.iconState().wiggleSession, 0); // held back on appearance
    desktop.advance(600ms);
    in.windowCount = 3;
    icon.setInputs(in);
    EXPECT_EQ(icon.iconState().wiggleSession, 1);
    desktop.advance(1s);
    in.windowCount = 4;
    icon.setInputs(in);
    EXPECT_EQ(icon.iconState().wiggleSession, 1); // inside the cooldown
    desktop.advance(1100ms);
    in.windowCount = 5;
    icon.setInputs(in);
    EXPECT_EQ(icon.iconState().wiggleSession, 2);
    in.windowCount = 4;
    icon.setInputs(in);
    EXPECT_EQ(icon.iconState().wiggleSession, 2); // fewer windows never wiggle
}

// Reads the bookkeeping at the end of a launch, when the icon has its own landing wiggle to play.
// A window that opens just then must not add another.
TEST_F(DockIconTest, a_launch_ends_with_wiggles_held_back_and_a_cooldown) {
    auto in = inputs(Kind::launching);
    in.enableBounceAnimation = true;
    DockIcon icon(desktop.platform(), in, environment());
    EXPECT_TRUE(icon.iconState().isLaunchBouncing);
    desktop.advance(1s);
    in.state = Kind::running;
    icon.setInputs(in);
    EXPECT_FALSE(icon.iconState().isLaunchBouncing);
    EXPECT_TRUE(icon.iconState().suppressWiggle);
    const double now = std::chrono::duration<double>(desktop.platform().clock().monotonicNow()).count();
    // The cooldown is stored as a point in time on the monotonic clock, in seconds, not as a
    // remaining duration. That is why the current time is converted to seconds first.
    EXPECT_NEAR(icon.iconState().wiggleCooldownUntil->value, now + 2.26, 1e-6);
    desktop.advance(710ms);
    EXPECT_FALSE(icon.iconState().suppressWiggle);
}

TEST_F(DockIconTest, with_animations_off_there_is_no_pulse_no_wiggle_and_no_hold_after_a_launch) {
    // Written before the icon exists, so that its very first state change already sees animations
    // switched off.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    auto in = inputs(Kind::launching);
    in.enableBounceAnimation = true;
    DockIcon icon(desktop.platform(), in, environment());
    desktop.advance(1s);
    in.state = Kind::running;
    icon.setInputs(in);
    EXPECT_FALSE(icon.iconState().suppressWiggle);
    // No hold is in place here, so it is the animation speed and not the suppression that keeps
    // this extra window from wiggling the icon.
    in.windowCount = 3;
    icon.setInputs(in);
    EXPECT_EQ(icon.iconState().wiggleSession, 0);
    in.state = Kind::idle;
    icon.setInputs(in);
    EXPECT_DOUBLE_EQ(icon.iconState().quitPulseScale, 1.0);
    EXPECT_FALSE(icon.isAnimating());
}

// The topmost row of the bar image with a blue pixel.
int topOfBlue(const QImage& image) {
    // Rows are read from the top down, so the first hit is the highest one. A result of -1 means
    // that there is no blue at all.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) return y;
        }
    return -1;
}

// Puts the icon into a parent node with room around it, so that a hop or a magnified icon can be
// seen moving, and shares one coordinator between the icon and the test.
class DockIconEffectsTest : public DockIconTest {
protected:
    // Gives the inputs the bar's coordinator, so that later updates keep it.
    DockIcon& place(DockIcon::Inputs& in) {
        in.magnificationCoordinator = &coordinator;
        // The parent owns the icon; the returned reference is good for as long as the parent keeps
        // its child.
        auto& icon = root.emplaceChild<DockIcon>(desktop.platform(), in, environment());
        // The 20 points above the icon leave room for it to rise within the 100-point image.
        // Sample points in the tests below are offset by (10, 20) from the icon's own coordinates.
        icon.setFrame(QRectF(QPointF(10, 20), icon.frame().size()));
        root.setFrame(QRectF(0, 0, 70, 100));
        DockIcon::captureFrames(root);
        return icon;
    }
    double seconds() const { return std::chrono::duration<double>(desktop.platform().clock().monotonicNow()).count(); }
    // Placed, then magnified 1.5 times and nudged 6 points by its slot.
    DockIcon& placeMagnified(DockIcon::Inputs& in) {
        in.enableMagnification = true;
        in.magnificationScale = 2;
        DockIcon& icon = place(in);
        coordinator.deliverSlotUpdate(in.id, 1.5, 6, 0, true);
        // Runs the magnification to its end, so that tests start from the full scale of 1.5 and
        // not from somewhere on the way.
        desktop.settle();
        return icon;
    }

    // Members are destroyed in reverse order, so the root and its icon go before the coordinator
    // that the icon's inputs point to. Keep the two in this order.
    MagnificationCoordinator coordinator{desktop.platform()};
    DockNode root;
};

TEST_F(DockIconEffectsTest, a_bouncing_icon_on_the_reflective_shelf_keeps_its_copy_mirrored_about_its_resting_edge) {
    auto in = inputs(Kind::launching);
    in.enableBounceAnimation = true;
    in.enableMagnification = true;
    in.magnificationScale = 1.6;
    in.magnificationCoordinator = &coordinator;
    DockIcon::Environment env = environment();
    env.reflection = dockIconReflection(true, 48);
    auto& icon = root.emplaceChild<DockIcon>(desktop.platform(), in, env);
    icon.setFrame(QRectF(QPointF(10, 20), icon.frame().size()));
    DockIcon::captureFrames(root);
    ASSERT_TRUE(icon.reflectionShape());
    EXPECT_DOUBLE_EQ(icon.reflectionShape()->clearAt - icon.reflectionShape()->opaqueAt, 17);
    coordinator.deliverSlotUpdate(in.id, 1.5, 0, 0, true);
    // A fixed step and not a settle, because the check needs the icon in the air and the bounce
    // goes on as long as it is launching.
    desktop.advance(150ms); // half-way up
    // Negative means upwards, as y grows downwards. With a hop of about -3.6 the expected shift of
    // the copy is 2 × 3.6 / 1.5 = 4.8 points.
    const double hop = icon.launchBounceOffset();
    ASSERT_LT(hop, -3);
    // The icon rises by the hop in points of the bar, grown 1.5 times: its copy sinks as far, so by twice the hop
    // in the icon's own points, shrunk by the scale.
    EXPECT_NEAR(icon.currentReflectionOffset(), -2 * hop / 1.5, 1e-9);
    render(root); // draws with the copy
    in.state = Kind::running;
    icon.setInputs(in);
    desktop.advance(2s);
    EXPECT_DOUBLE_EQ(icon.currentReflectionOffset(), 0);
}

// Compares the icon with the timeline twice: the reported offset must match exactly, and the
// painted picture within one pixel, as topOfBlue can only give whole rows.
TEST_F(DockIconEffectsTest, a_launching_icon_paints_where_the_bounce_timeline_puts_it) {
    auto in = inputs(Kind::launching);
    in.enableBounceAnimation = true;
    DockIcon& icon = place(in);
    const int resting = topOfBlue(render(root));
    ASSERT_GE(resting, 20);
    // No virtual time has passed since the icon was placed, so this is also the moment its bounce
    // began.
    const double start = seconds();
    for (const auto step : {150ms, 150ms, 200ms}) {
        desktop.advance(step);
        // The last argument is the height of the hop, 15 percent of the 48-point icon and negative
        // for upwards: -7.2 points.
        const double expected = IconEffectTimelines::launchBounce(seconds() - start, 1, -0.15 * 48);
        EXPECT_DOUBLE_EQ(icon.launchBounceOffset(), expected);
        EXPECT_NEAR(topOfBlue(render(root)), resting + expected, 1.0) << "at " << seconds() - start << " s";
    }
    EXPECT_LT(icon.launchBounceOffset(), -1); // still bouncing while launching
    EXPECT_TRUE(icon.isAnimating());
}

TEST_F(DockIconEffectsTest, a_quitting_icon_dips_by_moving_its_raster_and_draws_it_again_only_for_a_new_look) {
    auto in = inputs(Kind::running);
    in.enableBounceAnimation = true;
    DockIcon& icon = place(in);
    desktop.advance(1s);
    in.state = Kind::idle;
    icon.setInputs(in);
    // Going idle changes the look, which costs one new raster. Drawing it here keeps it out of the
    // count taken next.
    render(root); // the idle look, once
    const quint64 rendered = icon.layerRenderCount();
    // Taken before the pulse has moved on, so it is the full place of the icon, against which the
    // repaint areas are measured.
    const QRectF cell = icon.rootPaintedFrame();
    std::vector<QRectF> repaints;
    root.setUpdateHook([&](const QRectF& area) { repaints.push_back(area); });
    double lowest = 1;
    // Twelve steps of 16 ms make 192 ms, which takes in the low point at about 140 ms.
    for (int frame = 0; frame < 12; ++frame) {
        desktop.advance(16ms);
        render(root);
        lowest = std::min(lowest, icon.transform().m11());
    }
    EXPECT_LT(lowest, 0.95) << "it dips";
    EXPECT_EQ(icon.layerRenderCount(), rendered) << "the pulse scales the raster";
    ASSERT_FALSE(repaints.empty());
    for (const QRectF& area : repaints)
        EXPECT_TRUE(cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area)) << "only the icon's own place";

    // A badge growing in is a new look on every frame until it has grown.
    in.notificationCount = 3;
    in.showNotificationBadge = true;
    icon.setInputs(in);
    render(root);
    // The first look with the badge is already counted here, so a higher count below can only come
    // from the badge's growth.
    const quint64 withBadge = icon.layerRenderCount();
    desktop.advance(50ms);
    render(root);
    EXPECT_GT(icon.layerRenderCount(), withBadge);
}

// Separates the two movements: magnification scales the icon about its bottom edge, and the hop is
// then added in unscaled points of the bar.
TEST_F(DockIconEffectsTest, a_magnified_launching_icon_bounces_by_points_of_the_bar_and_keeps_its_magnification) {
    auto in = inputs(Kind::launching);
    in.enableBounceAnimation = true;
    in.enableMagnification = true;
    in.magnificationScale = 1.6;
    DockIcon& icon = place(in);
    coordinator.deliverSlotUpdate(in.id, 1.6, 4, 0, true);
    desktop.advance(150ms); // half-way up
    const double hop = icon.launchBounceOffset();
    ASSERT_LT(hop, -3);
    const QPointF bottomCentre(24, icon.frame().height());
    const QPointF top(24, 0);
    // The scale may still be on its way to 1.6 after 150 ms, so the live value is read here and
    // used in the checks below.
    const MagnificationLayerProxy& m = *icon.magnification()->layerProxy();
    ASSERT_GT(m.scale, 1.3);
    const QPointF drawnBottom = icon.transform().map(bottomCentre);
    EXPECT_NEAR(drawnBottom.x(), bottomCentre.x() + m.nudge, 1e-9);
    // Within a frame of the bounce (a scaled hop would be 2 points further).
    EXPECT_NEAR(drawnBottom.y(), bottomCentre.y() + hop, 1.0);
    // The hop moves both ends alike and cancels out, leaving the drawn height alone: at a scale of
    // 1.6 it would be 1.6 × 54 = 86.4 points.
    EXPECT_NEAR(drawnBottom.y() - icon.transform().map(top).y(), m.scale * bottomCentre.y(), 1e-9);
}

// Goes through the end of a launch in order: the icon is caught mid-hop, lands within 260 ms,
// wiggles once and comes to rest with no transform left.
TEST_F(DockIconEffectsTest, the_end_of_a_launch_settles_the_icon_then_wiggles_it_once_and_goes_idle) {
    auto in = inputs(Kind::launching);
    in.enableBounceAnimation = true;
    DockIcon& icon = place(in);
    desktop.advance(150ms); // half-way up
    const double inTheAir = icon.launchBounceOffset();
    // Half of the 7.2-point hop.
    EXPECT_NEAR(inTheAir, -3.6, 0.2);
    in.state = Kind::running;
    icon.setInputs(in);
    // The landing must begin at the height the icon has at that moment. Starting it from the
    // ground or from the top of the hop would show as a jerk.
    EXPECT_NEAR(icon.launchBounceOffset(), inTheAir, 0.05); // no jump
    desktop.advance(260ms);
    EXPECT_DOUBLE_EQ(icon.launchBounceOffset(), 0);
    desktop.advance(160ms);
    EXPECT_NEAR(icon.wiggleRotation(), -5, 0.3); // the landing wiggle, about the bottom-left corner
    desktop.advance(2s);
    EXPECT_DOUBLE_EQ(icon.wiggleRotation(), 0);
    EXPECT_FALSE(icon.isAnimating());
    EXPECT_TRUE(icon.transform().isIdentity());
}

TEST_F(DockIconEffectsTest, a_new_window_wiggles_once_past_the_hold_and_not_again_within_the_cooldown) {
    auto in = inputs(Kind::running);
    in.enableBounceAnimation = true;
    in.dockPosition = DockPosition::right;
    DockIcon& icon = place(in);
    in.windowCount = 2;
    icon.setInputs(in);
    // The sample at 160 ms is where a wiggle would be at its full 5 degrees, as the later check at
    // the same distance shows, so a 0 here means that none was started.
    desktop.advance(160ms);
    EXPECT_DOUBLE_EQ(icon.wiggleRotation(), 0); // held back for half a second on screen
    desktop.advance(500ms);
    in.windowCount = 3;
    icon.setInputs(in);
    desktop.advance(160ms);
    EXPECT_NEAR(icon.wiggleRotation(), 5, 1e-6); // a right dock turns the other way
    // The next window arrives 1.36 s after the wiggle began: long enough for the movement to end,
    // but still inside the two-second cooldown.
    desktop.advance(1200ms);
    in.windowCount = 4;
    icon.setInputs(in);
    desktop.advance(160ms);
    EXPECT_DOUBLE_EQ(icon.wiggleRotation(), 0);
    EXPECT_FALSE(icon.isAnimating());
}

// One row for each change of state. The three flags are what is expected at three different
// moments, since the effects do not peak together.
struct LifecycleCase {
    const char* name;
    Kind from;
    Kind to;
    bool enableBounceAnimation;
    bool bounces; // 0.3 s after the change
    bool pulses;  // 0.14 s after the change
    bool wiggles; // 0.42 s after the change (a landing wiggle)
};

class DockIconLifecycleEffects : public DockIconEffectsTest, public ::testing::WithParamInterface<LifecycleCase> {};

// One run samples at 140 ms, 300 ms and 420 ms after the change. Each threshold lies between rest
// and the effect's full size, so the checks give a plain yes or no.
TEST_P(DockIconLifecycleEffects, state_changes_start_the_effects_their_table_names) {
    const LifecycleCase& c = GetParam();
    auto in = inputs(c.from);
    in.enableBounceAnimation = c.enableBounceAnimation;
    DockIcon& icon = place(in);
    // Gets past the half second on screen during which wiggles are held back, so that a missing
    // wiggle is down to the change of state itself.
    desktop.advance(1s);
    in.state = c.to;
    icon.setInputs(in);
    desktop.advance(140ms);
    EXPECT_EQ(icon.displayedQuitPulseScale() < 0.95, c.pulses);
    desktop.advance(160ms);
    EXPECT_EQ(icon.launchBounceOffset() < -1, c.bounces);
    desktop.advance(120ms);
    EXPECT_EQ(std::abs(icon.wiggleRotation()) > 1, c.wiggles);
}

// Two rows are easy to get wrong: launching to idle ends with the landing wiggle and no quit
// pulse, and selected to idle does nothing, as a selected icon was not a running app. The rows
// starting with Off repeat three of the changes with the setting off.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockIconLifecycleEffects,
    ::testing::Values(LifecycleCase{"IdleToLaunching", Kind::idle, Kind::launching, true, true, false, false},
                      LifecycleCase{"LaunchingToRunning", Kind::launching, Kind::running, true, false, false, true},
                      LifecycleCase{"LaunchingToIdle", Kind::launching, Kind::idle, true, false, false, true},
                      LifecycleCase{"RunningToIdle", Kind::running, Kind::idle, true, false, true, false},
                      LifecycleCase{"FocusedToIdle", Kind::focused, Kind::idle, true, false, true, false},
                      LifecycleCase{"SelectedToIdle", Kind::selected, Kind::idle, true, false, false, false},
                      LifecycleCase{"RunningToFocused", Kind::running, Kind::focused, true, false, false, false},
                      LifecycleCase{"OffIdleToLaunching", Kind::idle, Kind::launching, false, false, false, false},
                      LifecycleCase{"OffLaunchingToRunning", Kind::launching, Kind::running, false, false, false,
                                    false},
                      LifecycleCase{"OffRunningToIdle", Kind::running, Kind::idle, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CrossfadeCase {
    const char* name;
    double speed;
    bool newContent; // another picture identity, or the same one again
    double duration; // 0: no fade
};

class DockIconContentCrossfade : public DockIconEffectsTest, public ::testing::WithParamInterface<CrossfadeCase> {};

// The fade follows the content identity, not the picture: these inputs keep the same image
// throughout, and the change of identity alone starts it.
TEST_P(DockIconContentCrossfade, a_new_content_identity_fades_in_over_its_speed_scaled_duration) {
    const CrossfadeCase& c = GetParam();
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), c.speed);
    auto in = inputs(Kind::running);
    in.iconContentID = QStringLiteral("picture-a");
    DockIcon& icon = place(in);
    EXPECT_FALSE(icon.effects().hasCrossfade(seconds())) << "the first identity is only recorded";
    if (c.newContent) in.iconContentID = QStringLiteral("picture-b");
    icon.setInputs(in);
    const double start = seconds();
    if (c.duration == 0) {
        EXPECT_FALSE(icon.effects().hasCrossfade(start));
        EXPECT_DOUBLE_EQ(icon.effects().crossfadeProgress(start), 1);
        return;
    }
    EXPECT_TRUE(icon.isAnimating());
    desktop.advance(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(c.duration / 2)));
    // Halfway in time is halfway in progress, because the easing is the same at both ends.
    EXPECT_NEAR(icon.effects().crossfadeProgress(seconds()), 0.5, 0.02);
    // The extra millisecond carries the clock past the end, as converting the two halves to whole
    // nanoseconds may round down.
    desktop.advance(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(c.duration / 2)) + 1ms);
    EXPECT_DOUBLE_EQ(icon.effects().crossfadeProgress(seconds()), 1);
    EXPECT_FALSE(icon.effects().hasCrossfade(seconds()));
}

// The duration is 0.15 s divided by the speed, so 0.075 s at speed 2. Speed 4 does not follow that
// rule: it switches the fade off.
INSTANTIATE_TEST_SUITE_P(Cases, DockIconContentCrossfade,
                         ::testing::Values(CrossfadeCase{"NewContent", 1, true, 0.15},
                                           CrossfadeCase{"SameContent", 1, false, 0},
                                           CrossfadeCase{"NewContentAtSpeed2", 2, true, 0.075},
                                           CrossfadeCase{"NewContentWithAnimationsOff", 4, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockIconEffectsTest, a_crossfade_shows_the_old_picture_fading_out_as_the_new_one_fades_in) {
    auto in = inputs(Kind::running);
    in.iconContentID = QStringLiteral("picture-a");
    DockIcon& icon = place(in);
    const QPoint centre = icon.mapToRoot(icon.currentLayout().image.center()).toPoint();
    ASSERT_EQ(render(root).pixelColor(centre), QColor(Qt::blue));
    in.iconContentID = QStringLiteral("picture-b");
    in.icon.image = solidImage(Qt::red);
    icon.setInputs(in);
    // No time has passed since the change, so the new picture must not show yet, although the
    // inputs already hold it.
    EXPECT_EQ(render(root).pixelColor(centre), QColor(Qt::blue)) << "the fade starts from the old picture";
    desktop.advance(75ms); // half of 0.15 s, eased in and out: half way
    const QColor middle = render(root).pixelColor(centre);
    // Half of 255 from each picture. The two weights have to add up to one, or the middle of the
    // fade would look darker than both ends.
    EXPECT_NEAR(middle.red(), 128, 8);
    EXPECT_NEAR(middle.blue(), 128, 8);
    EXPECT_EQ(middle.alpha(), 255) << "a dissolve: nothing of what lies beneath shows through";
    desktop.advance(100ms);
    EXPECT_EQ(render(root).pixelColor(centre), QColor(Qt::red));
    EXPECT_FALSE(icon.isLayerFading());
    EXPECT_FALSE(icon.isAnimating());
}

// The coordinator pointer goes away while the icon is magnified. The icon has to return to rest
// within setInputs itself, with no time passing, as there is nothing left to animate it back.
TEST_F(DockIconEffectsTest, losing_the_coordinator_leaves_the_icon_at_rest_through_later_size_changes) {
    auto in = inputs(Kind::running);
    DockIcon& icon = placeMagnified(in);
    ASSERT_FALSE(icon.transform().isIdentity());
    ASSERT_TRUE(icon.isRenderSyncActive());
    in.magnificationCoordinator = nullptr;
    icon.setInputs(in);
    EXPECT_TRUE(icon.transform().isIdentity());
    EXPECT_FALSE(icon.isRenderSyncActive());
    EXPECT_DOUBLE_EQ(icon.layerBoost(), 1) << "the dense raster goes at once";
    // A new size makes the icon work out its geometry again, which is where a leftover scale would
    // come back in.
    in.iconSize = 56;
    icon.setInputs(in);
    desktop.settle();
    EXPECT_TRUE(icon.transform().isIdentity()) << "no stale magnified transform comes back with the new size";
}

TEST_F(DockIconEffectsTest, a_pressed_magnified_and_nudged_icon_shrinks_about_where_it_is_drawn) {
    auto in = inputs(Kind::running);
    DockIcon& icon = placeMagnified(in);
    const QPointF centre = icon.bounds().center();
    // Noted before the press: the icon's centre as drawn, with the scale and the nudge applied.
    // The shrinking must leave this point where it is.
    const QPointF drawn = icon.transform().map(centre);
    icon.pointerEvent(test::buttonEvent(DockPointerEvent::Kind::press, {24, 24}));
    desktop.advance(400ms);
    ASSERT_NEAR(icon.displayedPressScale(), 0.92, 1e-3);
    EXPECT_NEAR(icon.transform().map(centre).x(), drawn.x(), 1e-6);
    EXPECT_NEAR(icon.transform().map(centre).y(), drawn.y(), 1e-6);
    // The two scales multiply: 1.5 × 0.92 = 1.38.
    EXPECT_NEAR(icon.transform().m11(), 1.5 * 0.92, 1e-3);
}

TEST_F(DockIconEffectsTest, a_press_shrinks_and_darkens_on_its_own_spring_at_any_animation_speed) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); // drops every other animation
    auto in = inputs(Kind::running);
    DockIcon& icon = place(in);
    // In the parent's coordinates this is (24, 24) of the icon. It keeps showing the picture while
    // the icon shrinks.
    const int bluest = render(root).pixelColor(34, 44).blue();
    icon.pointerEvent(test::buttonEvent(DockPointerEvent::Kind::press, {24, 24}));
    EXPECT_TRUE(icon.isAnimating());
    desktop.advance(400ms);
    EXPECT_NEAR(icon.displayedPressScale(), 0.92, 1e-3);
    EXPECT_NEAR(icon.displayedPressBrightness(), -0.03, 1e-4);
    EXPECT_NEAR(icon.transform().m11(), 0.92, 1e-3);
    // A brightness of -0.03 takes 3 percent off, so a blue of 255 comes down to about 247.
    EXPECT_NEAR(render(root).pixelColor(34, 44).blue(), bluest * 0.97, 2);
    icon.pointerEvent(test::buttonEvent(DockPointerEvent::Kind::release, {24, 24}));
    desktop.advance(60ms);
    EXPECT_GT(icon.displayedPressScale(), 0.95); // springs back quickly, overshooting
    desktop.advance(600ms);
    EXPECT_NEAR(icon.displayedPressScale(), 1, 1e-6);
    EXPECT_FALSE(icon.isAnimating());
}

// Steps through the fade to the dim value, and then checks that dimming changes the picture as
// well as the opacity.
TEST_F(DockIconTest, dimming_eases_the_opacity_to_the_dim_value) {
    auto in = inputs(Kind::running);
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.4;
    DockIcon icon(desktop.platform(), in, environment());
    EXPECT_DOUBLE_EQ(icon.opacity(), 1.0);
    in.allMinimized = true;
    icon.setInputs(in);
    desktop.advance(100ms);
    EXPECT_GT(icon.opacity(), 0.4);
    EXPECT_LT(icon.opacity(), 1.0);
    desktop.advance(300ms);
    EXPECT_DOUBLE_EQ(icon.opacity(), 0.4);
    EXPECT_FALSE(icon.isAnimating());
    // The picture is darkened, not only faded.
    const QColor centre = render(icon).pixelColor(24, 24);
    // On the black ground an opacity of 0.4 alone would leave a blue of 255 × 0.4 = 102. The limit
    // of 86 can only be met if the picture itself is darkened as well.
    EXPECT_LT(centre.blue(), int(255 * 0.4 * 0.85));
}

} // namespace
