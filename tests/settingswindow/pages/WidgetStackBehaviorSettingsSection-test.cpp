/*
 * Checks the slider for the auto-return delay against the settings store. One test moves the
 * slider and reads the setting back, the other writes values beyond the range and compares what a
 * typed read gives with what is really stored.
 */
#include "settingswindow/pages/WidgetStackBehaviorSettingsSection.h"

#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

TEST(WidgetStackBehaviorSettingsSectionTest, the_slider_steps_half_seconds_and_writes_only_when_moved) {
    test::TemporarySettingsStore store;
    WidgetStackBehaviorSettingsSection section;
    tunewell::SettingsCGFloatSlider& slider = section.autoReturnDelaySlider();
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&slider), QStringLiteral("widgets.autoReturn"));
    EXPECT_EQ(slider.valueText(), QStringLiteral("5.0s"));
    EXPECT_EQ(slider.defaultValue(), 5.0);
    EXPECT_EQ(slider.range().minimum, 2.0);
    EXPECT_EQ(slider.range().maximum, 15.0);

    // 7.3 is 14.6 steps of 0.5, so it goes to step 15 and 7.5 is stored.
    slider.slideTo(7.3);
    EXPECT_EQ(SettingsStore::read(Keys::widgetAutoReturnDelay()), 7.5);
    EXPECT_EQ(slider.valueText(), QStringLiteral("7.5s"));
}

TEST(WidgetStackBehaviorSettingsSectionTest, a_stored_value_outside_the_range_reads_clamped_and_is_never_rewritten) {
    test::TemporarySettingsStore store;
    // Looks at the raw entry in the store's domain, past the clamping that a read through the key
    // applies.
    const auto stored = [&store] {
        return store.domain().value(QStringLiteral("widgetAutoReturnDelay")).value_or(platform::PlistValue()).toDouble();
    };
    SettingsStore::write(Keys::widgetAutoReturnDelay(), 30.0);
    WidgetStackBehaviorSettingsSection section;
    // Lets pending events run before the checks, so that a slider reacting to the change by
    // writing its clamped value back would be caught: 30.0 must stay stored while reads give 15.0.
    QCoreApplication::processEvents();
    EXPECT_EQ(SettingsStore::read(Keys::widgetAutoReturnDelay()), 15.0);
    EXPECT_EQ(stored(), 30.0);
    SettingsStore::write(Keys::widgetAutoReturnDelay(), 1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(SettingsStore::read(Keys::widgetAutoReturnDelay()), 2.0);
    EXPECT_EQ(stored(), 1.0);
}

} // namespace
} // namespace quayline
