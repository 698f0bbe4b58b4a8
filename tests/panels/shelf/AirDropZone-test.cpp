/*
 * Checks the drop zone in three parts: the pure functions for its rings and label size, its
 * drawing, and its use of the frame clock. The drawing tests render the zone onto a transparent
 * image and read alpha values, switching the targeted and background states between renderings.
 * The frame test watches the number of clients on the clock that zones share.
 */
#include "panels/shelf/AirDropZone.h"

#include "platform/FrameClock.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::sim::SimDesktop;

// A ring's phase runs from 0 to 1 in 1.25 seconds, with radius 48 x phase and opacity 0.35 x (1 -
// phase). The rings start at phases 0, 0.33 and 0.66, so the last begins with opacity 0.34 x 0.35.
// At 0.625 seconds the first is at phase 0.5: radius 24, opacity 0.175.
TEST(RippleRingsTest, three_rings_a_third_apart_grow_from_the_centre_and_fade_over_one_and_a_quarter_seconds) {
    const QSizeF size(60, 40); // largest radius 0.8 x 60
    const QList<RippleRings::Ring> start = RippleRings::rings(0, size);
    ASSERT_EQ(start.size(), 3);
    EXPECT_NEAR(start[0].radius, 0, 1e-9);
    EXPECT_NEAR(start[0].opacity, 0.35, 1e-9);
    EXPECT_NEAR(start[1].radius, 48 * 0.33, 1e-9);
    EXPECT_NEAR(start[2].radius, 48 * 0.66, 1e-9);
    EXPECT_NEAR(start[2].opacity, 0.34 * 0.35, 1e-9);
    const QList<RippleRings::Ring> half = RippleRings::rings(0.625, size);
    EXPECT_NEAR(half[0].radius, 24, 1e-9);
    EXPECT_NEAR(half[0].opacity, 0.175, 1e-9);
    // A thousand whole periods must lead back to the start; the wider tolerance allows for
    // rounding at the larger time.
    const QList<RippleRings::Ring> again = RippleRings::rings(1000 * 1.25, size);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(again[k].radius, start[k].radius, 1e-6) << k;
}

// The floor is 9 x 0.7 = 6.3. A width of 30 lands between the floor and 9, and a width of 8 is
// held at the floor.
TEST(AirDropZoneTest, the_label_shrinks_to_at_most_seven_tenths_before_it_is_cut) {
    EXPECT_EQ(AirDropZone::labelFontSizeFor(200), 9);
    const double narrow = AirDropZone::labelFontSizeFor(30);
    EXPECT_LT(narrow, 9);
    EXPECT_GE(narrow, 9 * 0.7);
    EXPECT_DOUBLE_EQ(AirDropZone::labelFontSizeFor(8), 9 * 0.7);
}

class AirDropZoneDrawing : public testing::Test {
protected:
    void SetUp() override {
        SettingsStore::write(SettingsKeys::dockBackgroundRadius(), 10.0);
        zone.resize(80, 60);
        zone.setAccentBlue(QColor(0, 0, 255));
    }
    QImage draw() {
        QImage image(zone.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Leaves out DrawWindowBackground, so the alpha comes from what the zone paints itself.
        zone.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Pixels of the top edge's straight run that carry the stroke.
    static int strokedAlongTop(const QImage& image) {
        // Skips 14 pixels at both ends to stay clear of the corners rounded by 10, leaving 80 - 28
        // = 52 pixels.
        int stroked = 0;
        for (int x = 14; x < image.width() - 14; ++x)
            if (image.pixelColor(x, 0).alpha() > 150) ++stroked;
        return stroked;
    }

    // The order matters: the clock takes its scheduler from the desktop and the zone refers to
    // both, so the zone must be destroyed first.
    SimDesktop desktop;
    platform::FrameClock frames{desktop.platform().scheduler(), 60};
    AirDropZone zone{frames, desktop.platform().clock()};
};

TEST_F(AirDropZoneDrawing, resting_it_is_dashed_and_faint_targeted_solid_and_stronger_and_bare_without_background) {
    const QPoint inside(6, 30); // clear of the symbol and the label
    const QImage resting = draw();
    EXPECT_NEAR(resting.pixelColor(inside).alpha(), 0.18 * 255, 3);
    const int dashed = strokedAlongTop(resting);
    EXPECT_GT(dashed, 10);
    // At most 41 of the 52 pixels may carry the stroke.
    EXPECT_LT(dashed, (80 - 28) * 0.8) << "gaps between the dashes";

    zone.setTargeted(true);
    const QImage targeted = draw();
    // Only a lower bound, about 68, because a ring can add to the fill at this point.
    EXPECT_GT(targeted.pixelColor(inside).alpha(), 0.28 * 255 - 3);
    EXPECT_EQ(strokedAlongTop(targeted), 80 - 28) << "a solid edge";

    zone.setTargeted(false);
    zone.setShowBackground(false);
    const QImage bare = draw();
    EXPECT_EQ(bare.pixelColor(inside).alpha(), 0);
    EXPECT_EQ(strokedAlongTop(bare), 0);
    int drawn = 0; // the symbol and the label remain
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            if (bare.pixelColor(x, y).alpha() > 0) ++drawn;
    EXPECT_GT(drawn, 30);
    // Nothing outside the rounded tile, even the rings.
    zone.setTargeted(true);
    EXPECT_EQ(draw().pixelColor(0, 0).alpha(), 0);
}

TEST_F(AirDropZoneDrawing, frames_run_only_while_a_drag_is_over_it) {
    EXPECT_FALSE(zone.wantsFrames());
    EXPECT_EQ(frames.clientCount(), 0);
    zone.setTargeted(true);
    // The repeated call must not register the zone a second time.
    zone.setTargeted(true);
    EXPECT_EQ(frames.clientCount(), 1);
    zone.setTargeted(false);
    EXPECT_EQ(frames.clientCount(), 0);
    zone.setTargeted(true);
    {
        AirDropZone other{frames, desktop.platform().clock()};
        other.setTargeted(true);
        EXPECT_EQ(frames.clientCount(), 2);
    }
    EXPECT_EQ(frames.clientCount(), 1) << "a zone that goes takes its frames with it";
}

} // namespace
} // namespace quayline
