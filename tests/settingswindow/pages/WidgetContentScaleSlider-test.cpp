/*
 * Checks a slider that edits the content scale of a widget instance through a getter and setter
 * pair. The parameterised test slides to a raw number, then reads both the instance behind the
 * binding and the text on the slider, so rounding, clamping and formatting are compared together.
 * A separate test covers the id a slider may be given for settings search and its badge.
 */
#include "settingswindow/pages/WidgetContentScaleSlider.h"

#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsViewMarks.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct ScaleCase {
    const char* name;
    double slidTo;
    double stored;
    const char* shown;
};

class WidgetContentScaleSliderTest : public testing::TestWithParam<ScaleCase> {
protected:
    WidgetBinding<WidgetInstance> binding() {
        // The setter replaces the whole instance, so a slider that wrote back anything besides the
        // scale would show up in the fixture's copy.
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }

    test::TemporarySettingsStore store;
    WidgetInstance instance{.id = QStringLiteral("w1"),
                            .typeId = QStringLiteral("clock"),
                            .contentScale = 1.0,
                            .builtInSettings = BuiltInWidgetSettings(ClockSettings{.use24Hour = true})};
};

// Steps of 0.05 within 0.5 … 1.5, two decimals and the multiplication sign; the rest of the instance stays.
TEST_P(WidgetContentScaleSliderTest, writes_the_scale_rounded_to_a_step_within_its_bounds) {
    WidgetContentScaleSlider slider(binding());
    EXPECT_EQ(slider.valueText(), QStringLiteral("1.00×"));
    slider.slideTo(GetParam().slidTo);
    // 0.82 is 16.4 steps of 0.05 and goes to step 16, which is 0.80; 3.0 lies past the upper bound
    // and becomes 1.5. The tolerance is there because most such multiples have no exact binary
    // form.
    EXPECT_NEAR(instance.contentScale, GetParam().stored, 1e-9);
    EXPECT_EQ(slider.valueText(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(instance.builtInSettings, BuiltInWidgetSettings(ClockSettings{.use24Hour = true}));
}

INSTANTIATE_TEST_SUITE_P(Scales, WidgetContentScaleSliderTest,
                         testing::Values(ScaleCase{"Larger", 1.25, 1.25, "1.25×"},
                                         ScaleCase{"BetweenSteps", 0.82, 0.8, "0.80×"},
                                         ScaleCase{"BelowMinimum", 0.1, 0.5, "0.50×"},
                                         ScaleCase{"AboveMaximum", 3.0, 1.5, "1.50×"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetContentScaleSliderMarksTest, carries_a_search_target_and_badge_only_when_given_an_id) {
    WidgetInstance instance;
    // Both lambdas hold the local instance by reference, so it is declared ahead of the binding
    // and of the sliders that use it.
    const WidgetBinding<WidgetInstance> binding{[&] { return instance; },
                                                [&](const WidgetInstance& c) { instance = c; }};
    const WidgetContentScaleSlider plain(binding);
    EXPECT_TRUE(tunewell::settingsSearchTargetOf(&plain).isEmpty());
    EXPECT_TRUE(tunewell::settingsNewBadgeOf(&plain).isEmpty());
    // One id serves as both search target and badge, which is why the two lookups expect the same
    // string.
    const WidgetContentScaleSlider marked(binding, QStringLiteral("widgets.trashContentScale"));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&marked), QStringLiteral("widgets.trashContentScale"));
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&marked), QStringLiteral("widgets.trashContentScale"));
    EXPECT_EQ(marked.defaultValue(), 1.0);
}

} // namespace
} // namespace quayline
