/*
 * Checks which haptic patterns reach the performer at each intensity setting. The fixture installs
 * the simulated desktop's performer, playAll() triggers the four kinds of feedback in a fixed
 * order, and the performer's record is compared with the expected list. The installed performer is
 * static state, so it is set before each test and taken away after it.
 */
#include "core/HapticFeedback.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

using platform::HapticPattern;
using quayline::HapticFeedback;
using quayline::HapticIntensity;

namespace {

struct IntensityRow {
    const char* name;
    HapticIntensity intensity;
    QList<HapticPattern> played; // of level change, moderate alignment, medium alignment, generic, in that order
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntensityRow. Failure messages then show the row's name.
void PrintTo(const IntensityRow& row, std::ostream* out) {
    *out << row.name;
}

class HapticFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override { HapticFeedback::install(&performer()); }
    // The performer belongs to m_desktop, which is destroyed after TearDown(). Uninstalling it
    // here keeps HapticFeedback from holding a pointer to a dead object.
    void TearDown() override { HapticFeedback::install(nullptr); }

    platform::sim::SimHapticFeedback& performer() {
        // The cast is unchecked and relies on the simulated desktop supplying a SimHapticFeedback.
        return static_cast<platform::sim::SimHapticFeedback&>(m_desktop.platform().hapticFeedback());
    }
    QList<HapticPattern> playAll() {
        // Clearing first makes the result cover this round alone, so a test can call playAll()
        // repeatedly.
        performer().clear();
        HapticFeedback::performLevelChange();
        HapticFeedback::performAlignmentModerate();
        HapticFeedback::performAlignmentMedium();
        HapticFeedback::performGenericFull();
        return performer().performed();
    }

    quayline::test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
};

class HapticIntensityTest : public HapticFeedbackTest, public ::testing::WithParamInterface<IntensityRow> {};

TEST_P(HapticIntensityTest, each_level_adds_to_the_one_below) {
    quayline::SettingsStore::write(quayline::SettingsKeys::hapticIntensity(), GetParam().intensity);
    EXPECT_EQ(playAll(), GetParam().played);
}

// Moderate and medium alignment play the same pattern, so those two levels differ only in how
// often it appears: once at moderate, twice at medium.
INSTANTIATE_TEST_SUITE_P(Levels, HapticIntensityTest,
                         ::testing::Values(IntensityRow{"off", HapticIntensity::off, {}},
                                           IntensityRow{"light", HapticIntensity::light, {HapticPattern::levelChange}},
                                           IntensityRow{"moderate",
                                                        HapticIntensity::moderate,
                                                        {HapticPattern::levelChange, HapticPattern::alignment}},
                                           IntensityRow{"medium",
                                                        HapticIntensity::medium,
                                                        {HapticPattern::levelChange, HapticPattern::alignment,
                                                         HapticPattern::alignment}},
                                           IntensityRow{"full",
                                                        HapticIntensity::full,
                                                        {HapticPattern::levelChange, HapticPattern::alignment,
                                                         HapticPattern::alignment, HapticPattern::generic}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HapticFeedbackTest, reads_the_setting_at_every_call) {
    EXPECT_EQ(playAll().size(), 4) << "full by default";
    quayline::SettingsStore::write(quayline::SettingsKeys::hapticIntensity(), HapticIntensity::off);
    EXPECT_TRUE(playAll().isEmpty());
    // With the setting back at full, an empty record can only come from the missing performer.
    // playAll() still reads the simulated performer directly, which exists whether installed or
    // not.
    HapticFeedback::install(nullptr);
    quayline::SettingsStore::write(quayline::SettingsKeys::hapticIntensity(), HapticIntensity::full);
    EXPECT_TRUE(playAll().isEmpty()) << "nothing plays without a performer";
}

} // namespace
