/*
 * Separates what a settings slider shows from what it writes, a write being a value sent through
 * valueChanged. slideTo() acts as the user's drag and writes its value, while setValue() acts as a
 * change from outside and writes nothing unless the zero guard replaces the value. Each test
 * records the signal and compares it with the value or text on show.
 */
#include "tunewell/SettingsCGFloatSlider.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsCGFloatSliderTest, reset_writes_the_default_back_and_is_off_while_the_value_is_the_default) {
    // With steps of 10 from 150, the default of 325 falls between 320 and 330, so a reset that
    // snapped to the steps would be caught.
    SettingsCGFloatSlider slider(QStringLiteral("Left Column Width"), std::nullopt, {150, 600, 10},
                                 QStringLiteral("%.0f pt"), true, false, 325);
    slider.show();
    std::vector<double> written;
    QObject::connect(&slider, &SettingsCGFloatSlider::valueChanged, [&](double value) { written.push_back(value); });
    EXPECT_TRUE(slider.resetButton()->isVisible());
    EXPECT_FALSE(slider.resetButton()->isEnabled());

    slider.slideTo(400);
    EXPECT_EQ(slider.valueText(), QStringLiteral("400 pt"));
    EXPECT_TRUE(slider.resetButton()->isEnabled());
    QTest::mouseClick(slider.resetButton(), Qt::LeftButton);
    // A default off the steps is written as it is.
    EXPECT_EQ(written, (std::vector<double>{400, 325}));
    EXPECT_DOUBLE_EQ(slider.value(), 325);
    EXPECT_FALSE(slider.resetButton()->isEnabled());

    // The value is still 325, so moving the default to 300 is enough to enable the reset button
    // again. With no default there is nothing to return to and the button goes away.
    slider.setDefaultValue(300);
    EXPECT_TRUE(slider.resetButton()->isEnabled());
    slider.setDefaultValue(std::nullopt);
    EXPECT_FALSE(slider.resetButton()->isVisible());
}

TEST(SettingsCGFloatSliderTest, shows_values_outside_the_range_clamped_without_writing_them) {
    SettingsCGFloatSlider slider(QStringLiteral("Running Apps Width"), std::nullopt, {150, 520, 10},
                                 QStringLiteral("%.0f pt"));
    int writes = 0;
    QObject::connect(&slider, &SettingsCGFloatSlider::valueChanged, [&] { ++writes; });
    slider.setValue(700);
    EXPECT_EQ(slider.valueText(), QStringLiteral("520 pt"));
    // The slider is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the button itself is hidden.
    EXPECT_FALSE(slider.resetButton()->isVisibleTo(&slider));
    EXPECT_EQ(writes, 0);
}

TEST(SettingsCGFloatSliderTest, the_zero_guard_writes_the_lower_bound_or_one_after_any_later_zero) {
    struct Case {
        SettingsCGFloatSlider::Range range;
        bool refusesZero;
        bool dragged;
        double chosen;
        std::vector<double> written;
        double shown;
        bool onScreen = true;
    };
    // Dragging to 0 with the guard on writes the 0 and then its replacement 1; setting 0 from
    // outside writes only the 1. When the range starts at 0.5, that bound is the replacement. A
    // value of 0.0001 is not zero and is left alone.
    const Case cases[] = {
        {{0, 10, 0.5}, true, true, 0, {0, 1}, 1},
        {{0, 10, 0.5}, true, false, 0, {1}, 1},
        {{0.5, 10, 0.5}, true, false, 0, {0.5}, 0.5},
        {{0, 10, 0.0001}, true, false, 0.0001, {}, 0.0001},
        {{0, 10, 0.5}, false, true, 0, {0}, 0},
        {{0, 10, 0.5}, false, false, 0, {}, 0},
        // A slider not yet on screen (a page being built on a stored 0) shows the value and writes nothing.
        {{0, 10, 0.5}, true, false, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.minimum << " refuses " << c.refusesZero << " dragged " << c.dragged
                                        << " on screen " << c.onScreen);
        // The stored zero it starts from is shown as it is.
        SettingsCGFloatSlider slider(QStringLiteral("Delay"), std::nullopt, c.range, QStringLiteral("%g"), true,
                                     c.refusesZero, c.range.minimum == 0 ? std::optional<double>(0) : std::nullopt);
        EXPECT_EQ(slider.valueText(), QString::number(c.range.minimum));
        if (c.onScreen) slider.show();
        // Moves the slider off its starting value so that a later 0 is a real change. The signal
        // is connected only afterwards, which keeps this step out of `written`.
        slider.setValue(5);
        std::vector<double> written;
        QObject::connect(&slider, &SettingsCGFloatSlider::valueChanged,
                         [&](double value) { written.push_back(value); });
        if (c.dragged)
            slider.slideTo(c.chosen);
        else
            slider.setValue(c.chosen);
        EXPECT_EQ(written, c.written);
        EXPECT_DOUBLE_EQ(slider.value(), c.shown);
    }
}

} // namespace
} // namespace tunewell
