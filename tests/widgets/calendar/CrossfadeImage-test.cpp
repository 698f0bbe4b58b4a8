/*
 * Tests a view that fades from one picture to the next, using simulated time so that each opacity
 * can be checked at an exact moment. New inputs start a fade only when both the identity and the
 * picture object change; the old picture stays underneath until 0.05 s after a 0.3 s fade. Each
 * scenario feeds inputs, advances the desktop and reads the displayed picture, the previous one
 * and the opacity, or paints the view and samples a pixel.
 */
#include "widgets/calendar/CrossfadeImage.h"

#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Each call makes a new object, and the tests compare pictures by pointer, so two pictures of the
// same colour would still count as different.
CrossfadeImage::Image picture(QColor colour) {
    QImage pixels(8, 8, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    return std::make_shared<const IconImage>(IconImage{pixels, QSizeF(8, 8)});
}

// Supplies the simulated desktop, three pictures that are reused by pointer, and helpers to build
// inputs and sample the result.
class CrossfadeImageTest : public ::testing::Test {
protected:
    // Each call stands for another offer unless `identity` is given.
    CrossfadeImage::Inputs inputs(CrossfadeImage::Image image, double duration = 0.3, QString identity = {},
                                  double speed = 1) {
        // The default identity is a null string, which is replaced by "offer 1", "offer 2" and so
        // on; tests that need a stable identity pass their own.
        if (identity.isNull()) identity = QStringLiteral("offer %1").arg(++m_offers);
        return {std::move(image), identity, duration,
                [](QPainter& painter, const QRectF& rect, const CrossfadeImage::Image& shown) {
                    painter.drawImage(rect, shown->pixels);
                },
                speed};
    }
    int m_offers = 0;
    // Samples the centre of a black canvas, so black means that nothing was drawn.
    QColor painted(const CrossfadeImage& view) {
        QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        view.paint(painter, QRectF(0, 0, 8, 8));
        painter.end();
        return canvas.pixelColor(4, 4);
    }

    platform::sim::SimDesktop desktop;
    CrossfadeImage::Image red = picture(Qt::red);
    CrossfadeImage::Image blue = picture(Qt::blue);
    CrossfadeImage::Image green = picture(Qt::green);
};

TEST_F(CrossfadeImageTest, a_new_picture_fades_in_over_the_old_which_goes_a_little_after_the_fade) {
    CrossfadeImage view(desktop.platform(), inputs(red));
    // The identity differs but the picture pointer is the same, so no fade starts and the token
    // stays at 0.
    view.setInputs(inputs(red));
    EXPECT_FALSE(view.previous()) << "the same picture object for another offer";
    EXPECT_EQ(view.crossfadeToken(), 0);
    EXPECT_DOUBLE_EQ(view.incomingOpacity(), 1);

    view.setInputs(inputs(blue));
    EXPECT_EQ(view.displayed(), blue);
    EXPECT_EQ(view.previous(), red);
    EXPECT_DOUBLE_EQ(view.incomingOpacity(), 0);
    desktop.advance(150ms);
    EXPECT_NEAR(view.incomingOpacity(), 0.5, 0.01);
    const QColor midway = painted(view);
    // Halfway through, blue covers red at about half strength, so both channels should be near
    // 127; 90 leaves room for rounding.
    EXPECT_GT(midway.red(), 90);
    EXPECT_GT(midway.blue(), 90);
    // Now at 310 ms: past the fade's end at 300 but before the old picture goes at 350. The next
    // step reaches 360.
    desktop.advance(160ms);
    EXPECT_DOUBLE_EQ(view.incomingOpacity(), 1);
    EXPECT_FALSE(view.isFading());
    EXPECT_EQ(view.previous(), red) << "kept for the margin";
    EXPECT_EQ(painted(view), QColor(Qt::blue));
    desktop.advance(50ms);
    EXPECT_FALSE(view.previous());
}

TEST_F(CrossfadeImageTest, a_change_during_the_margin_keeps_its_own_old_picture) {
    CrossfadeImage view(desktop.platform(), inputs(red));
    view.setInputs(inputs(blue));
    desktop.advance(320ms); // the fade is over, the first drop is still due
    view.setInputs(inputs(green));
    desktop.advance(40ms); // past the first drop
    EXPECT_EQ(view.previous(), blue);
    // Two changes started two fades, so the token is 2. The second fade began at 320 ms, so its
    // old picture is due to go at 670, and the last step reaches 680.
    EXPECT_EQ(view.crossfadeToken(), 2);
    desktop.advance(320ms);
    EXPECT_FALSE(view.previous());
}

TEST_F(CrossfadeImageTest, without_a_duration_a_new_picture_shows_at_once) {
    CrossfadeImage view(desktop.platform(), inputs(red));
    // A duration of 0 also skips the margin: the old picture is gone without any time passing.
    view.setInputs(inputs(blue, 0));
    EXPECT_FALSE(view.previous());
    EXPECT_DOUBLE_EQ(view.incomingOpacity(), 1);
    EXPECT_EQ(painted(view), QColor(Qt::blue));
}

TEST_F(CrossfadeImageTest, a_new_picture_under_the_same_identity_waits_for_the_next_change) {
    CrossfadeImage view(desktop.platform(), inputs(red, 0.3, "a"));
    view.setInputs(inputs(blue, 0.3, "a"));
    // The new picture is held back because the identity is unchanged; it is not lost, as appearing
    // again takes it over.
    EXPECT_EQ(view.displayed(), red);
    EXPECT_FALSE(view.previous());
    EXPECT_EQ(painted(view), QColor(Qt::red));
    view.appear();
    EXPECT_EQ(view.displayed(), blue) << "coming on screen again shows the picture at once";
    EXPECT_FALSE(view.previous());
}

TEST_F(CrossfadeImageTest, an_identity_without_a_picture_empties_the_view_at_once) {
    CrossfadeImage view(desktop.platform(), inputs(red));
    view.setInputs(inputs(blue));
    // The emptying comes in the middle of a fade, so both the incoming and the outgoing picture
    // have to go.
    view.setInputs(inputs(nullptr));
    EXPECT_FALSE(view.displayed());
    EXPECT_FALSE(view.previous());
    EXPECT_EQ(painted(view), QColor(Qt::black));
}

TEST_F(CrossfadeImageTest, a_second_fade_soon_after_leaves_the_first_clean_up_nothing_to_do) {
    CrossfadeImage view(desktop.platform(), inputs(red));
    view.setInputs(inputs(blue));
    desktop.advance(100ms);
    view.setInputs(inputs(green));
    EXPECT_EQ(view.previous(), blue) << "the second fade starts from the first one's new picture";
    // Blue must survive the first fade's clean-up, since it is now the old picture of the second
    // fade, which began at 100 ms and ends its margin at 450.
    desktop.advance(260ms); // 0.36 s after the first: its clean-up was due at 0.35 s
    EXPECT_EQ(view.previous(), blue);
    desktop.advance(100ms); // 0.35 s after the second
    EXPECT_FALSE(view.previous());
}

TEST_F(CrossfadeImageTest, at_speed_four_the_picture_is_opaque_at_once_and_the_old_one_still_goes_late) {
    CrossfadeImage view(desktop.platform(), inputs(red, 0.3, {}, 4));
    view.setInputs(inputs(blue, 0.3, {}, 4));
    EXPECT_DOUBLE_EQ(view.incomingOpacity(), 1);
    EXPECT_EQ(painted(view), QColor(Qt::blue));
    EXPECT_EQ(view.previous(), red);
    // The speed shortens the fade but not the clean-up, which still waits for the unscaled 0.3 s
    // plus 0.05 s: present at 340 ms, gone at 360.
    desktop.advance(340ms);
    EXPECT_EQ(view.previous(), red);
    desktop.advance(20ms);
    EXPECT_FALSE(view.previous());
    // At speed 2 the fade takes half as long.
    view.setInputs(inputs(green, 0.3, {}, 2));
    // 0.3 s at speed 2 is 150 ms, so 75 ms is the halfway point.
    desktop.advance(75ms);
    EXPECT_NEAR(view.incomingOpacity(), 0.5, 0.01);
}

} // namespace
} // namespace quayline
