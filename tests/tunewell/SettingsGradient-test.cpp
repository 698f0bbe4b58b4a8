/*
 * Runs a gradient of moving colour blobs on virtual time, so each change of target comes at an
 * exact moment. The fixture installs its scheduler in SettingsKit before a gradient is made, and
 * the tests advance it by hand and count the retargets. Speed changes and blur reports arrive
 * through the Qt event loop instead and need nextTurn(). The last test renders a clip that lets
 * the gradient show through its content's shape.
 */
#include "tunewell/SettingsGradient.h"

#include "platform/sim/VirtualScheduler.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

const QList<QColor> five = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

class SettingsGradientTest : public testing::Test {
protected:
    void SetUp() override {
        scheduler.takeControl();
        SettingsKit::install({.scheduler = &scheduler});
    }
    // Runs before the fixture's members are destroyed, so the kit does not keep a pointer to a
    // scheduler that is gone.
    void TearDown() override { SettingsKit::uninstall(); }

    // Lets queued speed changes and blur reports arrive.
    static void nextTurn() { QCoreApplication::processEvents(); }

    platform::sim::VirtualScheduler scheduler{std::make_shared<platform::sim::VirtualTime>()};
};

TEST_F(SettingsGradientTest, moves_only_while_shown_at_a_positive_speed_and_leaves_no_work_behind_when_hidden) {
    SettingsFluidGradient gradient(five, {Qt::white, Qt::black}, 2, 0.5);
    gradient.resize(200, 100);
    EXPECT_FALSE(gradient.isAnimating()); // not shown yet: nothing scheduled
    EXPECT_FALSE(scheduler.nextDueTime().has_value());

    gradient.show();
    ASSERT_TRUE(gradient.isAnimating());
    // A blob's position is a function of time, so it is sampled at now() here and again after the
    // clock has moved.
    const QPointF before = gradient.baseBlobs().first().start(gradient.now());
    scheduler.advance(500ms); // one interval at speed 2
    EXPECT_EQ(gradient.retargets(), 1);
    scheduler.advance(400ms);
    EXPECT_NE(gradient.baseBlobs().first().start(gradient.now()), before);

    gradient.hide();
    EXPECT_FALSE(gradient.isAnimating());
    // With nothing due, a hidden gradient causes no wake-ups. Showing it again has to schedule the
    // motion anew.
    EXPECT_FALSE(scheduler.nextDueTime().has_value());
    gradient.show();
    EXPECT_TRUE(gradient.isAnimating());
}

TEST_F(SettingsGradientTest, at_speed_0_the_blobs_stay_put_until_a_positive_speed_starts_them_on_the_next_turn) {
    SettingsFluidGradient gradient(five, {}, 0, 1);
    gradient.resize(200, 100);
    gradient.show();
    EXPECT_FALSE(gradient.isAnimating());
    EXPECT_EQ(gradient.highlightBlobs().size(), 0); // an empty list makes no blobs
    gradient.setSpeed(1);
    // The new speed is queued and not applied inside setSpeed, so the gradient still stands until
    // the event loop has run.
    EXPECT_FALSE(gradient.isAnimating());
    nextTurn();
    EXPECT_TRUE(gradient.isAnimating());
    scheduler.advance(1s);
    EXPECT_EQ(gradient.retargets(), 1);
}

TEST_F(SettingsGradientTest, new_colour_lists_recolour_kept_blobs_in_place_and_equal_ones_change_nothing) {
    SettingsFluidGradient gradient(five, five, 1, 1);
    gradient.resize(200, 100);
    gradient.show();
    const QPointF kept = gradient.baseBlobs().at(1).start(gradient.now());
    gradient.setColors({Qt::cyan, Qt::gray, Qt::darkRed}, five);
    ASSERT_EQ(gradient.baseBlobs().size(), 3);
    EXPECT_EQ(gradient.baseBlobs().at(1).color, QColor(Qt::gray));
    // The blob at index 1 changes its colour but not its place. Going from five colours to three
    // and back drops and adds blobs at the end, and this one stays throughout.
    EXPECT_EQ(gradient.baseBlobs().at(1).start(gradient.now()), kept);
    gradient.setColors(five, five);
    ASSERT_EQ(gradient.baseBlobs().size(), 5);
    EXPECT_EQ(gradient.baseBlobs().at(1).start(gradient.now()), kept);

    // Equal lists do not restart the motion: the tick due in a second still comes then.
    scheduler.advance(600ms);
    // Falls 600 ms into an interval of one second. Had it restarted the motion, the next tick
    // would come at 1600 ms and the count after 600 + 400 ms would still be 0.
    gradient.setColors(five, five);
    scheduler.advance(400ms);
    EXPECT_EQ(gradient.retargets(), 1);
}

// The radius is the smaller side to the power of the blur. At 300 by 120 a blur of 1 gives 120;
// before a report the side counts as 0, so a blur of 1 gives 0 and a blur of 0 gives 1.
TEST_F(SettingsGradientTest, blurs_by_the_smaller_side_raised_to_the_blur_once_reported) {
    SettingsFluidGradient none(five, five, 1, 1);
    SettingsFluidGradient flat(five, five, 1, 0);
    EXPECT_EQ(none.blurRadius(), 0); // before the first report
    EXPECT_EQ(flat.blurRadius(), 1);
    none.resize(300, 120);
    none.show();
    nextTurn();
    EXPECT_EQ(none.blurValue(), 120);
    EXPECT_EQ(none.blurRadius(), 120);
}

TEST_F(SettingsGradientTest, a_new_blob_in_a_view_not_laid_out_gets_the_aspect_1) {
    SettingsFluidGradient gradient({}, {}, 1, 1);
    gradient.resize(0, 0);
    gradient.setColors({Qt::red}, {});
    const auto& blob = gradient.baseBlobs().first();
    // A size of 0 by 0 has no ratio of its own. With the aspect 1, y lies between 0.25 and 1.75
    // times x: an x of 0.4 allows 0.1 to 0.7. The 1e-9 leaves room for rounding.
    const QPointF offset = blob.end(0) - blob.start(0);
    EXPECT_GE(offset.x(), 0.15);
    EXPECT_LE(offset.x(), 0.75);
    EXPECT_GE(offset.y(), offset.x() * 0.25 - 1e-9);
    EXPECT_LE(offset.y(), offset.x() * 1.75 + 1e-9);
}

TEST_F(SettingsGradientTest, a_clip_shows_the_gradient_only_where_its_content_draws) {
    auto* content = new QLabel(QStringLiteral("WWWWWWWW"));
    QFont big = content->font();
    big.setPixelSize(40);
    content->setFont(big);
    std::unique_ptr<SettingsGradientClip> clip(settingsGradientClip(content, {Qt::red}, 1, 0, 1));
    clip->resize(clip->sizeHint());
    clip->show();
    QImage image(clip->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's own background out of the
    // image, so a pixel that nothing draws on stays transparent.
    clip->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(clip->gradient()->geometry(), content->geometry());
    // The blank margin of the label stays clear of colour.
    EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0);
}

} // namespace
} // namespace tunewell
