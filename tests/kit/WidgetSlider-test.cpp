/*
 * Pins down how a slider turns a value into a thumb position and a pointer position back into a
 * value, then drives a shown slider with mouse events. The two static formulas are tested by
 * tables, and the drag tests reuse their numbers: a length of 116 with a thumb of 16 leaves a
 * travel of 100. A gesture announces its start once, writes a value for the press and for each
 * move, and announces its end on release. Animation touches only what is shown, the fraction and
 * the thumb's scale, while the value itself changes at once. The last test reads pixels from a
 * grabbed picture.
 */
#include "kit/WidgetSlider.h"

#include "WidgetPalettes.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quayline {
namespace {

// The first five numbers go in and the last three are expected. Travel is length minus thumb, and
// the centre is half a thumb plus travel times fraction.
struct GeometryCase {
    const char* name;
    double length;
    double value;
    double lower;
    double upper;
    double thumb;
    double travel;
    double fraction;
    double centre;
};

class WidgetSliderGeometry : public ::testing::TestWithParam<GeometryCase> {};

// For the offset range, -25 between -50 and 50 is a fraction of 25 / 100 = 0.25. The travel is 216
// - 16 = 200, so the centre lies at 8 + 50 = 58.
TEST_P(WidgetSliderGeometry, places_the_thumb_along_the_track) {
    const GeometryCase& c = GetParam();
    const auto g = WidgetSlider::geometry(c.length, c.value, c.lower, c.upper, c.thumb);
    EXPECT_DOUBLE_EQ(g.travel, c.travel);
    EXPECT_DOUBLE_EQ(g.fraction, c.fraction);
    EXPECT_DOUBLE_EQ(g.centre, c.centre);
}

// Comparisons with NaN are false, so a plain clamp to the range would let it through; it therefore
// has a row of its own and must land at the start.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The travel never drops below 1 here: a length of 10 with a thumb of 16 would give -6, but 1 is
// used and the centre is 8 + 1 = 9. Equal bounds give fraction 0, where the plain division would
// be 0 / 0.
INSTANTIATE_TEST_SUITE_P(Values, WidgetSliderGeometry,
                         ::testing::Values(GeometryCase{"middle", 116, 0.5, 0, 1, 16, 100, 0.5, 58},
                                           GeometryCase{"quarter_of_an_offset_range", 216, -25, -50, 50, 16, 200, 0.25,
                                                        58},
                                           GeometryCase{"below_the_range_at_the_start", 116, -3, 0, 1, 16, 100, 0, 8},
                                           GeometryCase{"above_the_range_at_the_end", 116, 7, 0, 1, 16, 100, 1, 108},
                                           GeometryCase{"equal_bounds_at_the_start", 116, 5, 5, 5, 16, 100, 0, 8},
                                           GeometryCase{"track_shorter_than_the_thumb", 10, 1, 0, 1, 16, 1, 1, 9},
                                           GeometryCase{"value_not_a_number", 116, nan, 0, 1, 16, 100, 0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointerCase {
    const char* name;
    Qt::Orientation axis;
    double coordinate;
    double lower;
    double upper;
    double value;
};

class WidgetSliderPointer : public ::testing::TestWithParam<PointerCase> {};

// Travel 100 and a 16 pt thumb: the thumb's centre runs from 8 to 108.
TEST_P(WidgetSliderPointer, writes_the_value_under_the_pointer) {
    const PointerCase& c = GetParam();
    // Half a thumb is taken off first, then the rest is divided by the travel. For 33 that is 25 /
    // 100 = 0.25, which in the range from 10 to 30 gives 15. On the vertical axis the fraction is
    // turned round, because y grows downward: 33 gives 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(WidgetSlider::valueAt(c.coordinate, 100, 16, c.lower, c.upper, c.axis), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Points, WidgetSliderPointer,
    ::testing::Values(PointerCase{"horizontal_start", Qt::Horizontal, 8, 0, 1, 0},
                      PointerCase{"horizontal_middle", Qt::Horizontal, 58, 0, 1, 0.5},
                      PointerCase{"horizontal_offset_range", Qt::Horizontal, 33, 10, 30, 15},
                      PointerCase{"before_the_track_pins_the_lower_bound", Qt::Horizontal, -40, 0, 1, 0},
                      PointerCase{"past_the_track_pins_the_upper_bound", Qt::Horizontal, 400, 0, 1, 1},
                      PointerCase{"vertical_top_is_the_upper_bound", Qt::Vertical, 0, 0, 1, 1},
                      PointerCase{"vertical_bottom_is_the_lower_bound", Qt::Vertical, 116, 0, 1, 0},
                      PointerCase{"vertical_quarter_from_the_top", Qt::Vertical, 33, 0, 1, 0.75},
                      PointerCase{"equal_bounds_write_the_lower_one", Qt::Horizontal, 80, 3, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The fill colour and the thumb size are relied on elsewhere: the rendering test looks for exactly
// this blue, and the positions in the drag tests assume a thumb of 16.
WidgetSliderStyle style(bool grows) {
    WidgetSliderStyle s;
    s.fill = QColor(0, 122, 255);
    s.trackThickness = 4;
    s.thumbSize = 16;
    s.crossExtent = 20;
    s.thumbStroke = QColor(0, 0, 0, 60);
    s.thumbShadowRadius = 2;
    s.thumbShadowY = 1;
    s.thumbGrowsWhileDragging = grows;
    return s;
}

// A shown slider 116 pt long: travel 100, so x = 8 + 100 × fraction.
class WidgetSliderDrag : public ::testing::Test {
protected:
    // Starts at 0.2, so that a press elsewhere has a distance to animate.
    void make(Qt::Orientation axis, bool grows) {
        slider = std::make_unique<WidgetSlider>(axis, style(grows));
        slider->setRange(0, 1);
        slider->setValue(0.2);
        if (axis == Qt::Horizontal)
            slider->resize(116, 20);
        else
            slider->resize(20, 116);
        slider->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get()));
        // The positions used in the tests hold only once the slider really has its length of 116,
        // so the size is awaited as well as the exposure.
        ASSERT_TRUE(test::waitUntil([&] { return slider->travel() == 100; }));
        // Created last, so that nothing from the setup is counted as part of a gesture.
        editing = std::make_unique<QSignalSpy>(slider.get(), &WidgetSlider::editingChanged);
    }
    // Takes a position along a horizontal slider; 10 is the middle of its height of 20. Vertical
    // tests write their points out.
    QPoint at(double x) const { return QPoint(int(x), 10); }

    std::unique_ptr<WidgetSlider> slider;
    // Declared after the slider, so it is destroyed before the object it watches.
    std::unique_ptr<QSignalSpy> editing;
};

TEST_F(WidgetSliderDrag, a_press_jumps_a_drag_follows_and_the_release_ends_the_gesture) {
    make(Qt::Horizontal, true);
    QWidget* target = slider->childAt(at(58));
    ASSERT_TRUE(target) << "the capture covers the slider";
    // The press alone sets the value: (58 - 8) / 100 = 0.5, with no move needed.
    QTest::mousePress(target, Qt::LeftButton, {}, at(58));
    EXPECT_DOUBLE_EQ(slider->value(), 0.5);
    EXPECT_TRUE(slider->isDragging());
    ASSERT_EQ(editing->size(), 1);
    EXPECT_TRUE(editing->at(0).at(0).toBool());
    // The jump and the growth ease out together.
    EXPECT_LT(slider->shownFraction(), 0.5);
    EXPECT_LT(slider->thumbScale(), WidgetSlider::thumbGrowth);
    // The scale is awaited up to its exact final value; by then the shown fraction has to have
    // arrived too.
    ASSERT_TRUE(test::waitUntil([&] { return slider->thumbScale() == WidgetSlider::thumbGrowth; }));
    EXPECT_DOUBLE_EQ(slider->shownFraction(), 0.5);

    QTest::mouseMove(target, at(83));
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    EXPECT_DOUBLE_EQ(slider->shownFraction(), 0.75) << "later moves are not animated";
    QTest::mouseMove(target, at(300));
    EXPECT_DOUBLE_EQ(slider->value(), 1) << "pinned at the end";
    QTest::mouseMove(target, at(-50));
    EXPECT_DOUBLE_EQ(slider->value(), 0) << "pinned at the start";
    EXPECT_EQ(editing->size(), 1) << "one start per gesture";

    QTest::mouseRelease(target, Qt::LeftButton, {}, at(-50));
    EXPECT_FALSE(slider->isDragging());
    ASSERT_EQ(editing->size(), 2);
    EXPECT_FALSE(editing->at(1).at(0).toBool());
    // The thumb also shrinks back over time, so its normal scale is awaited.
    ASSERT_TRUE(test::waitUntil([&] { return slider->thumbScale() == 1; }));
}

TEST_F(WidgetSliderDrag, a_click_without_moving_starts_and_ends_and_a_thumb_that_does_not_grow_never_animates) {
    make(Qt::Horizontal, false);
    QWidget* target = slider->childAt(at(33));
    QTest::mouseClick(target, Qt::LeftButton, {}, at(33));
    // Nothing is awaited here: with a thumb that does not grow, the shown fraction equals (33 - 8)
    // / 100 = 0.25 right after the click.
    EXPECT_DOUBLE_EQ(slider->value(), 0.25);
    EXPECT_DOUBLE_EQ(slider->shownFraction(), 0.25);
    EXPECT_EQ(slider->thumbScale(), 1);
    ASSERT_EQ(editing->size(), 2);
    EXPECT_TRUE(editing->at(0).at(0).toBool());
    EXPECT_FALSE(editing->at(1).at(0).toBool());
}

TEST_F(WidgetSliderDrag, where_animations_are_skipped_the_press_jumps_and_grows_at_once) {
    test::TemporarySettingsStore store;
    // Stored before the slider is made, so the whole gesture runs under this speed. The checks
    // below then hold without any waiting.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    make(Qt::Horizontal, true);
    QWidget* target = slider->childAt(at(58));
    QTest::mousePress(target, Qt::LeftButton, {}, at(58));
    EXPECT_DOUBLE_EQ(slider->shownFraction(), 0.5);
    EXPECT_EQ(slider->thumbScale(), WidgetSlider::thumbGrowth);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at(58));
    EXPECT_EQ(slider->thumbScale(), 1);
}

TEST_F(WidgetSliderDrag, every_pointer_event_writes_the_value_also_an_unchanged_one) {
    make(Qt::Horizontal, false);
    QSignalSpy writes(slider.get(), &WidgetSlider::valueChanged);
    QWidget* target = slider->childAt(at(58));
    QTest::mousePress(target, Qt::LeftButton, {}, at(58));
    QTest::mouseMove(target, at(58));
    QTest::mouseMove(target, at(300));
    QTest::mouseMove(target, at(400)); // pinned at the end again
    QTest::mouseRelease(target, Qt::LeftButton, {}, at(400));
    // One write for the press and one for each of the three moves; the release adds none. Entry 1
    // is the repeated 0.5 and entry 3 the repeated 1.
    ASSERT_EQ(writes.size(), 4);
    EXPECT_EQ(writes.at(1).at(0).toDouble(), 0.5);
    EXPECT_EQ(writes.at(3).at(0).toDouble(), 1);
    // Unlike the pointer, setValue signals only a real change.
    slider->setValue(1);
    EXPECT_EQ(writes.size(), 4) << "setting the owner's own value again tells nobody";
}

TEST_F(WidgetSliderDrag, a_vertical_slider_grows_upward) {
    make(Qt::Vertical, false);
    QWidget* target = slider->childAt(QPoint(10, 58));
    // A y of 2 lies above the highest thumb centre, 8, and pins the upper bound; 115 lies below
    // the lowest, 108, and pins the lower one.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_DOUBLE_EQ(slider->value(), 1);
    QTest::mouseMove(target, QPoint(10, 33));
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    QTest::mouseMove(target, QPoint(10, 115));
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(10, 115));
    EXPECT_EQ(editing->size(), 2);
}

TEST_F(WidgetSliderDrag, drawing_never_writes_the_value) {
    make(Qt::Horizontal, false);
    QSignalSpy changes(slider.get(), &WidgetSlider::valueChanged);
    slider->setValue(5);
    slider->repaint();
    slider->setValue(-5);
    slider->repaint();
    // The value is kept as set, even outside the range from 0 to 1; only the shown fraction is
    // pinned. The two signals come from the two setValue calls, none from the repaints.
    EXPECT_EQ(slider->value(), -5);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(slider->shownFraction(), 0);
}

class WidgetSliderRender : public ::testing::TestWithParam<bool> {};

TEST_P(WidgetSliderRender, fills_the_track_up_to_the_thumb_centre) {
    const bool dark = GetParam();
    QWidget frame;
    frame.setPalette(test::widgetPalette(dark));
    frame.setAutoFillBackground(true);
    frame.resize(180, 140);
    // Both sliders are declared after their parent, so they are destroyed first and the frame does
    // not delete them.
    WidgetSlider horizontal(Qt::Horizontal, style(true), &frame);
    horizontal.setGeometry(10, 10, 116, 20);
    horizontal.setValue(0.5);
    WidgetSlider vertical(Qt::Vertical, style(false), &frame);
    vertical.setGeometry(150, 10, 20, 116);
    vertical.setValue(0.25);
    const QImage image = frame.grab().toImage();
    const QString file =
        QDir::current().absoluteFilePath(QStringLiteral("widget-slider-%1.png").arg(test::schemeName(dark)));
    ASSERT_TRUE(image.save(file)) << file.toStdString();

    const QColor fill(0, 122, 255);
    // Sample points add the slider's offset of 10. The thumb's centre is at 8 + 50 = 58 and the
    // thumb ends at 66, so 20 lies on the filled part and 100 on the bare track.
    EXPECT_EQ(image.pixelColor(10 + 20, 20), fill) << "filled before the thumb";
    EXPECT_EQ(image.pixelColor(10 + 58, 20), QColor(Qt::white)) << "the thumb at the middle";
    const QColor track = image.pixelColor(10 + 100, 20);
    EXPECT_NE(track, fill);
    EXPECT_NE(track, frame.palette().color(QPalette::Window)) << "the track shows past the thumb";
    // Vertical: centre 8 + 25 = 33 from the bottom.
    EXPECT_EQ(image.pixelColor(160, 10 + 116 - 33), QColor(Qt::white));
    // The thumb reaches from 25 to 41 above the lower end, so 12 is below it and filled. The next
    // point is 86 above the lower end and must not be filled.
    EXPECT_EQ(image.pixelColor(160, 10 + 116 - 12), fill);
    EXPECT_NE(image.pixelColor(160, 10 + 30), fill);
}

INSTANTIATE_TEST_SUITE_P(Schemes, WidgetSliderRender, ::testing::Bool(),
                         [](const auto& info) { return std::string(test::schemeName(info.param)); });

} // namespace
} // namespace quayline
