/*
 * Checks three kinds of dock tile (plain items, minimized windows and Handoff offers) without a
 * real screen. A test builds a tile on a simulated desktop, sends pointer events to its icon,
 * moves simulated time forward by hand and then reads back state, callback counters or painted
 * pixels. Time stands still between two advance() calls, so values in the middle of an animation
 * can be compared with numbers. Painting is part of the input too: a minimized window's thumbnail
 * starts its fade when it is first rendered, so the place of a render() call in a test matters.
 */
#include "dock/bar/HandoffActivity.h"
#include "dock/cells/DockHandoffIcon.h"
#include "dock/cells/DockTile.h"
#include "dock/cells/OrphanedWindowIconView.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/FrameClock.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/ButtonEvents.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = DockPointerEvent::Kind;

// Paints the node with its children at one pixel per point, so pixel coordinates in the tests are
// points of the tile. For a tile that waits to be seen, this call also counts as its first paint.
QImage render(const DockNode& node) {
    QImage image(node.frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without this fill the checks for alpha 0 would read
    // whatever was in memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    node.paintTree(painter);
    return image;
}

// The default is wider than high on purpose: fitted into a square tile it leaves clear bands above
// and below, which the thumbnail test looks for.
QImage solid(QColor colour, QSize size = {120, 80}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Tiles are locals of the test body, so they are gone before the members here. That matters
// because their callbacks capture this fixture.
class DockTileTest : public ::testing::Test {
protected:
    // A 48-point tile with an inset of 48 x 0.075 = 3.6 points on each side. Pixel (1, 1)
    // therefore lies in the inset and (24, 24) in the green content. There is no coordinator, no
    // frame registry and no middle-click action; a test that needs one adds it to the returned
    // copy.
    DockTile::Inputs tile() {
        DockTile::Inputs in;
        in.id = QStringLiteral("tile-1");
        in.name = QStringLiteral("Draft");
        in.iconSize = 48;
        in.insetRatio = 0.075;
        in.onTap = [this] { ++taps; };
        in.content = [](QPainter& painter, const QRectF& area) { painter.fillRect(area, Qt::green); };
        return in;
    }
    // A click of the left (or another) button at a point of the tile.
    void click(DockItemCell& node, QPointF at, Qt::MouseButton which = Qt::LeftButton) {
        // The events go straight to the icon and pass no hit test on the way. Whether a point
        // belongs to the icon has to be asked separately with contains().
        node.icon()->pointerEvent(test::buttonEvent(Kind::press, at, which));
        node.icon()->pointerEvent(test::buttonEvent(Kind::release, at, which));
    }

    // Declared before the desktop, so the temporary settings are in place before anything else is
    // built and are removed last.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    int taps = 0;
};

TEST_F(DockTileTest, without_a_coordinator_it_keeps_its_size_tooltip_frame_press_tap_and_hover_but_no_slot) {
    DockFrameRegistry frames(desktop.platform());
    DockTile::Inputs in = tile();
    in.environment.frameRegistry = &frames;
    DockNode root;
    DockTile& node = root.emplaceChild<DockTile>(desktop.platform(), in);
    // The offset from the root's origin tells a frame given in root coordinates, (30, 4), from one
    // in the tile's own coordinates, (0, 0).
    node.setFrame(QRectF(QPointF(30, 4), node.frame().size()));
    EXPECT_EQ(node.frame().size(), QSizeF(48, 48));
    EXPECT_TRUE(node.magnificationSlotID().isEmpty());
    EXPECT_FALSE(node.icon()->magnification());
    node.icon()->captureFrame();
    EXPECT_EQ(frames.frame(QStringLiteral("tile-1")), QRectF(30, 4, 48, 48));

    int hoverChanges = 0;
    QObject::connect(&node.hoverState(), &DockIconHoverState::isHoveredChanged, [&] { ++hoverChanges; });
    node.icon()->handleHover(true);
    // A repeated enter must not be announced again: the counter below expects one change for two
    // calls.
    node.icon()->handleHover(true);
    desktop.advance(50ms);
    EXPECT_EQ(hoverChanges, 1);
    ASSERT_TRUE(node.icon()->tooltipRequest());
    EXPECT_EQ(node.icon()->tooltipRequest()->name, QStringLiteral("Draft"));
    EXPECT_EQ(node.icon()->tooltipRequest()->anchorId, QStringLiteral("tile-1"));
    // Without a coordinator the tile cannot grow, so the tooltip is told to reckon with a scale of
    // 1.
    EXPECT_DOUBLE_EQ(node.icon()->tooltipRequest()->maxScale, 1);

    node.icon()->pointerEvent(test::buttonEvent(Kind::press, {24, 24}));
    EXPECT_TRUE(node.showsPressed());
    // Long enough for the press animation to settle near its end values. The pressed flag above is
    // checked before any time passes, since it does not wait for the animation.
    desktop.advance(400ms);
    EXPECT_NEAR(node.icon()->displayedPressScale(), 0.92, 1e-3);
    EXPECT_NEAR(node.icon()->displayedPressBrightness(), -0.03, 1e-4);
    node.icon()->pointerEvent(test::buttonEvent(Kind::release, {24, 24}));
    EXPECT_FALSE(node.showsPressed());
    // The tap is counted at the release itself; the icon springs back to full size only in the
    // second that follows.
    EXPECT_EQ(taps, 1);
    desktop.advance(1s);
    EXPECT_NEAR(node.icon()->displayedPressScale(), 1, 1e-6);
}

TEST_F(DockTileTest, the_transparent_inset_takes_clicks_and_a_middle_click_without_an_action_does_nothing) {
    DockTile node(desktop.platform(), tile());
    const QImage painted = render(node);
    EXPECT_EQ(qAlpha(painted.pixel(1, 1)), 0); // the inset is clear
    EXPECT_EQ(painted.pixelColor(24, 24), QColor(Qt::green));
    EXPECT_TRUE(node.icon()->contains({1, 1}));
    click(node, {1, 1});
    EXPECT_EQ(taps, 1);
    // No middle-click action is set, and the click must not fall back to the tap action either, so
    // the count stays at 1.
    click(node, {24, 24}, Qt::MiddleButton);
    EXPECT_EQ(taps, 1);

    int middle = 0;
    DockTile::Inputs in = tile();
    in.onMiddleClick = [&] { ++middle; };
    // Replaces the inputs of a live tile. The new set comes from tile() again and so still counts
    // its taps in the same member.
    node.setInputs(in);
    click(node, {24, 24}, Qt::MiddleButton);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(taps, 1);
}

// One setting and what must follow from it. Both cases ask for a scale of 2: with magnification on
// the tile may reach 2, with it off the limit is 1.
struct MagnifyCase {
    const char* name;
    bool enableMagnification;
    // The flag expected on the tile's slot in the coordinator. The slot itself is registered in
    // both cases.
    bool magnifies;
    double maxScale;
};

class DockTileMagnification : public DockTileTest, public ::testing::WithParamInterface<MagnifyCase> {};

TEST_P(DockTileMagnification, registers_its_slot_and_scales_only_while_magnification_is_on) {
    MagnificationCoordinator coordinator(desktop.platform());
    DockNode root;
    DockTile::Inputs in = tile();
    in.magnificationCoordinator = &coordinator;
    in.enableMagnification = GetParam().enableMagnification;
    in.magnificationScale = 2;
    DockTile& node = root.emplaceChild<DockTile>(desktop.platform(), in);
    // Frames are captured from the root after the tile has been added, before the coordinator's
    // slots are looked at.
    DockIcon::captureFrames(root);
    ASSERT_TRUE(node.icon()->magnification());
    EXPECT_EQ(node.magnificationSlotID(), QStringLiteral("tile-1"));
    const auto index = coordinator.indexOfSlot(QStringLiteral("tile-1"));
    // The lookup gives an empty result for an unknown id, so this must stop the test before the
    // index is used.
    ASSERT_TRUE(index);
    EXPECT_EQ(coordinator.slots()[*index].magnifies, GetParam().magnifies);
    EXPECT_DOUBLE_EQ(node.icon()->derived().maxScale, GetParam().maxScale);
    // The static helper works from the inputs alone and must agree with what the living icon
    // derived, or callers of the two would reckon with different sizes.
    EXPECT_DOUBLE_EQ(DockTile::effectiveScale(in), GetParam().maxScale);
}

INSTANTIATE_TEST_SUITE_P(Cases, DockTileMagnification,
                         ::testing::Values(MagnifyCase{"On", true, true, 2}, MagnifyCase{"Off", false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- minimized-window tiles ----

class OrphanedWindowTileTest : public DockTileTest {
protected:
    // By default the window has a red 120 x 80 preview; passing std::nullopt gives a window that
    // was never captured.
    OrphanedWindowIconView::Inputs orphan(std::optional<QImage> preview = solid(Qt::red)) {
        OrphanedWindowIconView::Inputs in;
        // The window carries two ids. A restore reports the text "win:7", a close reports the
        // number 7, so the two lists below cannot be mixed up unnoticed.
        in.state = OrphanedWindowState{QStringLiteral("win:7"), QStringLiteral("Notes draft"), 7, preview, {}};
        in.iconSize = 64;
        return in;
    }
    // The order inside the braces counts: the first function restores, the second closes.
    OrphanedWindowIconView::Actions actions() {
        return {[this](const QString& id) { restored.append(id); }, [this](quint32 id) { closed.append(id); }};
    }

    QStringList restored;
    QList<quint32> closed;
};

TEST_F(OrphanedWindowTileTest, a_click_restores_and_a_middle_click_closes_only_when_asked_and_the_id_is_known) {
    auto in = orphan();
    OrphanedWindowIconView view(desktop.platform(), in, actions());
    click(view, {32, 32});
    EXPECT_EQ(restored, QStringList{QStringLiteral("win:7")});
    click(view, {32, 32}, Qt::MiddleButton); // the bar's middle-click action neither quits nor closes
    EXPECT_TRUE(closed.isEmpty());
    in.closeOnMiddleClick = true;
    view.setInputs(in);
    click(view, {32, 32}, Qt::MiddleButton);
    EXPECT_EQ(closed, QList<quint32>{7});
    // Closing needs the numeric id. With the option still on but the id gone, a middle click has
    // nothing to act on, and the list keeps its single entry.
    in.state.windowID.reset();
    view.setInputs(in);
    click(view, {32, 32}, Qt::MiddleButton);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(restored.size(), 1); // a middle click is no click
}

TEST_F(OrphanedWindowTileTest, without_a_preview_the_tile_is_empty_but_full_sized_and_still_names_and_restores) {
    OrphanedWindowIconView view(desktop.platform(), orphan(std::nullopt), actions());
    EXPECT_EQ(view.frame().size(), QSizeF(64, 64));
    const QImage painted = render(view);
    EXPECT_EQ(qAlpha(painted.pixel(32, 32)), 0);
    view.icon()->handleHover(true);
    desktop.advance(50ms);
    ASSERT_TRUE(view.icon()->tooltipRequest());
    EXPECT_EQ(view.icon()->tooltipRequest()->name, QStringLiteral("Notes draft"));
    click(view, {32, 32});
    EXPECT_EQ(restored.size(), 1);
}

TEST_F(OrphanedWindowTileTest, the_thumbnail_fits_the_inset_square_and_fades_in_once_from_its_first_paint) {
    auto in = orphan();
    OrphanedWindowIconView view(desktop.platform(), in, actions());
    // Set up before it is seen: the fade waits for the tile to show.
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(view.thumbnailOpacity(), 0);
    // This render is the first paint. It still draws the thumbnail at opacity 0 and starts the
    // fade, which the next two advances follow to about one half after 125 ms and to the end by
    // 325 ms.
    EXPECT_EQ(qAlpha(render(view).pixel(32, 32)), 0);
    desktop.advance(125ms);
    EXPECT_NEAR(view.thumbnailOpacity(), 0.5, 0.01);
    desktop.advance(200ms);
    EXPECT_DOUBLE_EQ(view.thumbnailOpacity(), 1);
    const QImage painted = render(view);
    // 120 x 80 fitted into the 54.4-point square inside the 4.8-point inset: 54.4 x 36.3, centred.
    EXPECT_EQ(painted.pixelColor(32, 32), QColor(Qt::red));
    // x = 6 lies just inside the left inset of 4.8 points, so the picture fills the whole width of
    // the square.
    EXPECT_EQ(painted.pixelColor(6, 32), QColor(Qt::red));
    // The fitted picture is about 36.3 points high and starts at (64 - 36.3) / 2 = 13.9, so y = 12
    // is still above it.
    EXPECT_NE(painted.pixelColor(32, 12), QColor(Qt::red));
    // A new capture of the same window fades nothing again.
    in.state.previewImage = solid(Qt::blue);
    view.setInputs(in);
    EXPECT_DOUBLE_EQ(view.thumbnailOpacity(), 1);
    EXPECT_EQ(render(view).pixelColor(32, 32), QColor(Qt::blue));
}

TEST_F(OrphanedWindowTileTest, with_animations_off_the_thumbnail_shows_at_once) {
    // No time is advanced in this test: at this speed setting the first paint must already show
    // the picture in full.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    OrphanedWindowIconView view(desktop.platform(), orphan(), actions());
    EXPECT_EQ(render(view).pixelColor(32, 32), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(view.thumbnailOpacity(), 1);
}

TEST_F(OrphanedWindowTileTest, its_fade_runs_on_the_frame_clock_of_its_bars_display) {
    MagnificationCoordinator coordinator(desktop.platform());
    coordinator.setScreen(QStringLiteral("Side"));
    auto in = orphan();
    in.magnificationCoordinator = &coordinator;
    OrphanedWindowIconView view(desktop.platform(), in, actions());
    const platform::FrameClock& bar = desktop.platform().frameClock(QStringLiteral("Side"));
    const platform::FrameClock& main = desktop.platform().frameClock(QString());
    // Taken after the view was built but before it is painted. The test counts from this number,
    // so clients that are there for other reasons do not disturb it.
    const int before = bar.clientCount();
    render(view);
    // The first paint adds one client for the fade, on the clock of the coordinator's screen and
    // not on the default one. Once the fade is over the count must return to its old value.
    EXPECT_EQ(bar.clientCount(), before + 1);
    EXPECT_FALSE(main.isRunning());
    desktop.advance(400ms);
    EXPECT_DOUBLE_EQ(view.thumbnailOpacity(), 1);
    EXPECT_EQ(bar.clientCount(), before);
}

TEST(OrphanedWindowBadgeTest, is_four_tenths_of_the_tile_within_16_and_44_points) {
    // 30 x 0.4 = 12 is raised to 16, 64 x 0.4 = 25.6 is kept, and 128 x 0.4 = 51.2 is cut to 44.
    EXPECT_DOUBLE_EQ(OrphanedWindowIconView::badgeSize(30), 16);
    EXPECT_DOUBLE_EQ(OrphanedWindowIconView::badgeSize(64), 25.6);
    EXPECT_DOUBLE_EQ(OrphanedWindowIconView::badgeSize(128), 44);
}

// ---- the Handoff tile ----

TEST(HandoffActivityTest, the_tooltip_names_the_device_when_there_is_one) {
    HandoffActivity activity{QStringLiteral("offer"), QStringLiteral("Mail"), QStringLiteral("Johns iPhone"),
                             QStringLiteral("iphone"), nullptr};
    EXPECT_EQ(activity.tooltip(), QStringLiteral("Mail, from Johns iPhone"));
    // The device name is optional. Without it the whole ", from ..." part goes, not only the name.
    activity.sourceDeviceName.reset();
    EXPECT_EQ(activity.tooltip(), QStringLiteral("Mail"));
}

class DockHandoffTileTest : public DockTileTest {
protected:
    // A null icon is allowed and stands for an offer that brings no picture; the tile then shows
    // its generic symbol.
    DockHandoffIcon::Inputs handoff(SharedIconImage icon) {
        DockHandoffIcon::Inputs in;
        in.activity = HandoffActivity{QStringLiteral("offer-1"), QStringLiteral("Mail"), QStringLiteral("Johns iPhone"),
                                      QStringLiteral("iphone"), std::move(icon)};
        in.onTap = [this] { ++taps; };
        return in;
    }
    // Each call makes a new image object, so two pictures of one colour are still two different
    // pointers.
    static SharedIconImage picture(QColor colour) {
        return std::make_shared<const IconImage>(IconImage{solid(colour, {128, 128}), QSizeF(128, 128)});
    }
};

TEST_F(DockHandoffTileTest, is_an_idle_icon_without_effects_whose_tooltip_names_the_device) {
    DockHandoffIcon tile(desktop.platform(), handoff(picture(Qt::red)));
    const DockIcon::Inputs& in = tile.icon()->inputs();
    EXPECT_EQ(in.id, QStringLiteral("handoff-tile"));
    EXPECT_EQ(in.name, QStringLiteral("Mail, from Johns iPhone"));
    EXPECT_EQ(in.state, DockIconState::idle);
    EXPECT_FALSE(in.insetIcon || in.clipIcon || in.enableBounceAnimation || in.hoverToActivate || in.onLongPress ||
                 in.onMiddleClick);
    EXPECT_TRUE(in.enhancedRunningIndicators && in.focusedAppHandleBar && in.dimMinimizedIcons);
    click(tile, {24, 24});
    // The badge measures 48 x 0.4 = 19.2 points and starts at 48 - 19.2 = 28.8. Pixel (38, 38)
    // below is near its middle, (10, 10) well outside it.
    EXPECT_EQ(taps, 1);
    // The device badge sits in the bottom trailing corner, 0.4 of the icon.
    EXPECT_EQ(DockHandoffIcon::badgeRect(QRectF(0, 0, 48, 48), 48), QRectF(28.8, 28.8, 19.2, 19.2));
    const QImage painted = render(tile);
    EXPECT_EQ(painted.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_NE(painted.pixelColor(38, 38), QColor(Qt::red));
}

TEST_F(DockHandoffTileTest,
       a_new_offers_icon_fades_in_over_the_old_icon_and_the_generic_symbol_comes_and_goes_at_once) {
    DockHandoffIcon tile(desktop.platform(), handoff(nullptr));
    ASSERT_TRUE(tile.shownImage());
    const SharedIconImage generic = tile.shownImage();
    const QColor genericPixel = render(tile).pixelColor(10, 10);
    // Both inputs carry the id "offer-1": here only the picture arrives, and there is no old
    // picture to blend with.
    tile.setInputs(handoff(picture(Qt::blue)));
    EXPECT_FALSE(tile.fadingImage()) << "the icon replaces the generic symbol at once";
    EXPECT_EQ(render(tile).pixelColor(10, 10), QColor(Qt::blue));

    DockHandoffIcon::Inputs next = handoff(picture(Qt::red));
    // A new id with another picture is the case that fades.
    next.activity.id = QStringLiteral("offer-2");
    tile.setInputs(next);
    ASSERT_TRUE(tile.fadingImage());
    desktop.advance(150ms);
    // Taken part way through the fade, when the old blue and the new red must both still show.
    const QColor midway = render(tile).pixelColor(10, 10);
    EXPECT_GT(midway.red(), 60);
    EXPECT_GT(midway.blue(), 60);
    desktop.advance(200ms);
    EXPECT_FALSE(tile.fadingImage());
    EXPECT_EQ(render(tile).pixelColor(10, 10), QColor(Qt::red));
    // The same offer again, with an equal picture looked up anew: no change and no fade.
    next.activity.icon = tile.shownImage();
    tile.setInputs(next);
    EXPECT_FALSE(tile.fadingImage());

    // An offer without an icon shows the generic symbol at once.
    tile.setInputs(handoff(nullptr));
    // Compares pointers, not pixels: the tile must return to the very same generic picture it
    // began with.
    EXPECT_EQ(tile.shownImage(), generic);
    EXPECT_FALSE(tile.fadingImage());
    EXPECT_EQ(render(tile).pixelColor(10, 10), genericPixel);
}

// The icon's layer raster is already dense enough for the magnified tile: its pictures are cached at rest size.
TEST_F(DockHandoffTileTest, its_pictures_come_from_the_cache_at_the_density_of_the_layer_they_are_drawn_into) {
    // The cache is shared by the whole process. Emptying it first makes the count below come from
    // this tile alone.
    DockIconPixmapCache::clear();
    MagnificationCoordinator coordinator(desktop.platform());
    DockHandoffIcon::Inputs in = handoff(picture(Qt::red));
    DockSettings magnifying;
    magnifying.enableMagnification = true;
    magnifying.magnificationScale = 2;
    in.settings = std::make_shared<const DockSettings>(magnifying);
    in.magnificationCoordinator = &coordinator;
    DockHandoffIcon tile(desktop.platform(), in);
    // Makes sure magnification really is in force; at a scale of 1 the rest size and the magnified
    // size would be the same and the test would prove nothing.
    ASSERT_DOUBLE_EQ(tile.icon()->inputs().magnificationScale, 2);
    render(tile);
    const int drawn = DockIconPixmapCache::count();
    ASSERT_GT(drawn, 0);
    // Asks for the picture at the tile's rest size. A missing entry would be added and raise the
    // count, so an unchanged count shows that the tile had used this one.
    DockIconPixmapCache::pixmap(in.activity.icon, 48, 1, 1);
    EXPECT_EQ(DockIconPixmapCache::count(), drawn) << "the icon was drawn from its rest-size entry";
}

TEST_F(DockHandoffTileTest, the_generic_picture_is_made_once_for_every_offer_without_an_icon) {
    DockHandoffIcon tile(desktop.platform(), handoff(nullptr));
    const SharedIconImage generic = tile.shownImage();
    // Pictures made anew would be drawn anew: even a cleared picture cache leaves the tile's own.
    DockItemIconPresentation::clearImageCache();
    DockHandoffIcon::Inputs another = handoff(nullptr);
    another.activity.id = QStringLiteral("offer-2");
    tile.setInputs(another);
    // The second call repeats the same offer, so both a change of offer and a plain update must
    // keep the picture.
    tile.setInputs(another);
    EXPECT_EQ(tile.shownImage(), generic);
    EXPECT_FALSE(tile.fadingImage());
}

} // namespace
} // namespace quayline
