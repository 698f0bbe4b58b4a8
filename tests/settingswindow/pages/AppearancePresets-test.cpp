/*
 * Checks both directions between the appearance cards and the settings store: which preset the
 * stored numbers are read as, and what picking a preset writes. Reading accepts small differences
 * and answers custom when no preset fits, while writing puts in a preset's exact numbers. Tables
 * of cases cover the reading, and single tests cover the writing, one of them with a helper that
 * observes keys to record the order of writes. Each test has its own temporary store, so a key
 * that it does not write reads as its default.
 */
#include "settingswindow/pages/AppearancePresets.h"

#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace AppearancePresets;

// Chooses which of the three preset readers a tolerance case calls.
enum class Cards { spacing, radius, border };

// Stored lengths and opacities, and the card that the row reads from them (as the case's index).
struct ToleranceCase {
    const char* name;
    Cards cards;
    // A key is given as a function that the test body calls, so building the table does not touch
    // the keys themselves. An empty list tests the defaults.
    std::vector<std::pair<const SettingsKey<double>* (*)(), double>> stored;
    // The three readers return different enum types, so the result is kept as an int to fit one
    // table.
    int expected;
};

// This function and those after it wrap a key getter so that it returns a pointer, the form in
// which the case table takes its keys.
const SettingsKey<double>* iconSpacing() {
    return &Keys::iconSpacing();
}
const SettingsKey<double>* edgePadding() {
    return &Keys::dockEdgePadding();
}
const SettingsKey<double>* widgetGap() {
    return &Keys::widgetGap();
}
// Picking a spacing card writes this key too, but the reader ignores it, as one case shows with a
// value of 3.
const SettingsKey<double>* panelSpacing() {
    return &Keys::panelSpacing();
}
const SettingsKey<double>* dockRadius() {
    return &Keys::dockBackgroundRadius();
}
const SettingsKey<double>* cardExtra() {
    return &Keys::cardCornerRadiusExtra();
}
const SettingsKey<double>* panelRadius() {
    return &Keys::panelCornerRadius();
}
const SettingsKey<double>* borderOpacity() {
    return &Keys::dockBackgroundBorderOpacity();
}
const SettingsKey<double>* borderWidth() {
    return &Keys::dockBackgroundBorderWidth();
}

class PresetToleranceTest : public testing::TestWithParam<ToleranceCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(PresetToleranceTest, reads_the_first_preset_within_tolerance) {
    // Keys that a case leaves out keep their defaults, so a case names just the values it is
    // about.
    for (const auto& [key, value] : GetParam().stored)
        SettingsStore::write(*key(), value);
    switch (GetParam().cards) {
    case Cards::spacing:
        // All the lengths read must fit the same preset: 8, 8 and 8 is custom because roomy wants
        // an edge padding of 10.
        EXPECT_EQ(int(spacingPreset()), GetParam().expected);
        break;
    case Cards::radius:
        // The card rounding counts as well as the dock radius: 28 with an extra of 6 is round, but
        // 28 with 0 is custom.
        EXPECT_EQ(int(radiusPreset()), GetParam().expected);
        break;
    case Cards::border:
        // Nearly no opacity or no width is enough on its own for none, so opacity 0.015 with width
        // 3 and opacity 0.5 with width 0 both read as no border.
        EXPECT_EQ(int(borderPreset()), GetParam().expected);
        break;
    }
}

// Plain int names for the enumerators, to match the expected column and keep the table short.
constexpr int compact = int(SpacingPreset::compact), cozy = int(SpacingPreset::cozy), roomy = int(SpacingPreset::roomy),
              customSpacing = int(SpacingPreset::custom);
constexpr int sharp = int(RadiusPreset::sharp), rounded = int(RadiusPreset::rounded), round = int(RadiusPreset::round),
              customRadius = int(RadiusPreset::custom);
constexpr int noBorder = int(BorderPreset::none), thin = int(BorderPreset::thin), heavy = int(BorderPreset::heavy),
              customBorder = int(BorderPreset::custom);

// The cases sit on either side of each tolerance. For lengths it is 0.6: cozy has an icon spacing
// of 4, so 4.6 still fits and 4.7 is custom; rounded has a radius of 14, so 13.5 fits and 13.3, at
// 0.7 away, does not. Opacity is held tighter: thin has 0.5, so 0.55 fits and 0.6 is custom.
INSTANTIATE_TEST_SUITE_P(
    Cards, PresetToleranceTest,
    testing::Values(
        ToleranceCase{"spacing_defaults_are_cozy", Cards::spacing, {}, cozy},
        ToleranceCase{"spacing_within_0_6_either_way",
                      Cards::spacing,
                      {{iconSpacing, 4.5}, {edgePadding, 3.5}, {widgetGap, 4.0}},
                      cozy},
        ToleranceCase{"spacing_exactly_0_6_off_still_matches", Cards::spacing, {{iconSpacing, 4.6}}, cozy},
        ToleranceCase{"spacing_0_7_off_is_custom", Cards::spacing, {{iconSpacing, 4.7}}, customSpacing},
        ToleranceCase{"panel_spacing_is_not_read", Cards::spacing, {{panelSpacing, 3}}, cozy},
        ToleranceCase{"compact", Cards::spacing, {{iconSpacing, 2}, {edgePadding, 2.4}, {widgetGap, 1.5}}, compact},
        ToleranceCase{"roomy_needs_edge_padding_10",
                      Cards::spacing,
                      {{iconSpacing, 8}, {edgePadding, 8}, {widgetGap, 8}},
                      customSpacing},
        ToleranceCase{"roomy", Cards::spacing, {{iconSpacing, 8}, {edgePadding, 10}, {widgetGap, 8}}, roomy},
        ToleranceCase{"radius_defaults_are_rounded", Cards::radius, {}, rounded},
        ToleranceCase{"radius_13_5_is_rounded", Cards::radius, {{dockRadius, 13.5}}, rounded},
        ToleranceCase{"radius_13_3_is_custom", Cards::radius, {{dockRadius, 13.3}}, customRadius},
        ToleranceCase{"panel_radius_is_not_read", Cards::radius, {{panelRadius, 40}}, rounded},
        ToleranceCase{"round_needs_its_card_rounding", Cards::radius, {{dockRadius, 28}, {cardExtra, 0}}, customRadius},
        ToleranceCase{"round", Cards::radius, {{dockRadius, 28}, {cardExtra, 6}}, round},
        ToleranceCase{"sharp", Cards::radius, {{dockRadius, 8.6}}, sharp},
        ToleranceCase{"border_defaults_are_thin", Cards::border, {}, thin},
        ToleranceCase{"faint_border_is_none_whatever_its_width",
                      Cards::border,
                      {{borderOpacity, 0.015}, {borderWidth, 3}},
                      noBorder},
        ToleranceCase{"zero_width_is_none_whatever_its_opacity",
                      Cards::border,
                      {{borderOpacity, 0.5}, {borderWidth, 0}},
                      noBorder},
        ToleranceCase{"thin_within_tolerance", Cards::border, {{borderOpacity, 0.55}, {borderWidth, 1.5}}, thin},
        ToleranceCase{
            "opacity_0_1_off_is_custom", Cards::border, {{borderOpacity, 0.6}, {borderWidth, 1}}, customBorder},
        ToleranceCase{"heavy", Cards::border, {{borderOpacity, 0.8}, {borderWidth, 2.5}}, heavy}),
    [](const auto& info) { return std::string(info.param.name); });

// The mode cards read magnification's switch and style: off is None whatever the style.
struct ModeCase {
    const char* name;
    bool enabled;
    MagnificationStyle style;
    MagnificationMode expected;
};

class MagnificationModeTest : public testing::TestWithParam<ModeCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(MagnificationModeTest, reads_the_switch_and_the_style) {
    // Both keys are written in every case, so no result depends on a default.
    SettingsStore::write(Keys::enableMagnification(), GetParam().enabled);
    SettingsStore::write(Keys::magnificationStyle(), GetParam().style);
    EXPECT_EQ(magnificationMode(), GetParam().expected);
}

// Two different styles are tried with the switch off to show that the style has no say then. With
// it on, each style has its own mode: scale gives normal, wave gives wavy and bounce gives bouncy.
INSTANTIATE_TEST_SUITE_P(
    Modes, MagnificationModeTest,
    testing::Values(ModeCase{"off_with_wave", false, MagnificationStyle::wave, MagnificationMode::none},
                    ModeCase{"off_with_bounce", false, MagnificationStyle::bounce, MagnificationMode::none},
                    ModeCase{"scale", true, MagnificationStyle::scale, MagnificationMode::normal},
                    ModeCase{"wave", true, MagnificationStyle::wave, MagnificationMode::wavy},
                    ModeCase{"bounce", true, MagnificationStyle::bounce, MagnificationMode::bouncy}),
    [](const auto& info) { return std::string(info.param.name); });

// The order in which the store saw values arrive, as "key=value".
class WriteOrder {
public:
    // The callbacks hold this object's address and the key pointers, so the object must stay where
    // it was built and the keys must outlive it.
    explicit WriteOrder(std::initializer_list<const SettingsKey<double>*> keys) {
        for (const SettingsKey<double>* key : keys)
            m_observations.push_back(SettingsStore::observe(*key, {}, [this, key](const SettingsKeyChange<double>& c) {
                // Entries from all the observed keys go into one list, which is what makes their
                // relative order visible. A whole number is printed without decimals, so 8 becomes
                // "iconSpacing=8".
                writes << key->name() + u'=' + QString::number(c.newValue);
            }));
    }
    QStringList writes;

private:
    // Owns the observations. They are declared after the list of writes and so are destroyed
    // before it, while the callbacks' target still exists.
    std::vector<std::unique_ptr<SettingsObservation>> m_observations;
};

TEST(AppearancePresetsTest, a_spacing_card_writes_its_four_values_in_order_and_nothing_else) {
    test::TemporarySettingsStore store;
    // Written before the observer exists, so it is not recorded. The key is then observed along
    // with the other four to show that the card leaves it alone.
    SettingsStore::write(Keys::iconRowOuterPadding(), 12);
    WriteOrder order({&Keys::iconSpacing(), &Keys::dockEdgePadding(), &Keys::widgetGap(), &Keys::panelSpacing(),
                      &Keys::iconRowOuterPadding()});
    setSpacingPreset(SpacingPreset::roomy);
    // Comparing the whole list checks the values, their order and the absence of a fifth write in
    // one go.
    EXPECT_EQ(order.writes, QStringList({"iconSpacing=8", "dockEdgePadding=10", "widgetGap=8", "panelSpacing=11"}));
    EXPECT_EQ(spacingPreset(), SpacingPreset::roomy);
    // Custom has no numbers of its own to store, so choosing it leaves the previous ones in place.
    setSpacingPreset(SpacingPreset::custom);
    EXPECT_EQ(order.writes.size(), 4) << "custom writes nothing";
    EXPECT_EQ(SettingsStore::read(Keys::iconRowOuterPadding()), 12);
}

TEST(AppearancePresetsTest, picking_the_selected_card_writes_its_exact_values_again) {
    test::TemporarySettingsStore store;
    // 13.5 and 0.55 are off the exact 14 and 0.5 but within tolerance, so both cards already read
    // as selected before they are picked.
    SettingsStore::write(Keys::dockBackgroundRadius(), 13.5);
    SettingsStore::write(Keys::dockBackgroundBorderOpacity(), 0.55);
    ASSERT_EQ(radiusPreset(), RadiusPreset::rounded);
    // Picking the selected card must not be skipped as no change, or the radius would stay at
    // 13.5.
    setRadiusPreset(RadiusPreset::rounded);
    EXPECT_EQ(SettingsStore::read(Keys::dockBackgroundRadius()), 14);
    setBorderPreset(BorderPreset::thin);
    EXPECT_EQ(SettingsStore::read(Keys::dockBackgroundBorderOpacity()), 0.5);
    setBorderPreset(BorderPreset::heavy);
    EXPECT_EQ(SettingsStore::read(Keys::dockBackgroundBorderWidth()), 2.5);
    // None is stored as an opacity of 0, which the reader takes for no border whatever the width.
    setBorderPreset(BorderPreset::none);
    EXPECT_EQ(SettingsStore::read(Keys::dockBackgroundBorderOpacity()), 0);
}

TEST(AppearancePresetsTest, magnification_none_keeps_the_style_for_the_card_that_brings_it_back) {
    test::TemporarySettingsStore store;
    SettingsStore::write(Keys::magnificationStyle(), MagnificationStyle::wave);
    // Turns off the switch alone. The wave style stays stored, although magnificationMode now
    // reads as none.
    setMagnificationMode(MagnificationMode::none);
    EXPECT_FALSE(SettingsStore::read(Keys::enableMagnification()));
    EXPECT_EQ(SettingsStore::read(Keys::magnificationStyle()), MagnificationStyle::wave);
    setMagnificationMode(MagnificationMode::wavy);
    EXPECT_TRUE(SettingsStore::read(Keys::enableMagnification()));
    // The switch is already on here, so what this step checks is that the style changes from wave
    // to bounce.
    setMagnificationMode(MagnificationMode::bouncy);
    EXPECT_EQ(SettingsStore::read(Keys::magnificationStyle()), MagnificationStyle::bounce);
}

} // namespace
} // namespace quayline
