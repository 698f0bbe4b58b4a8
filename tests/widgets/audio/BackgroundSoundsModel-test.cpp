/*
 * Drives BackgroundSoundsModel against SimBackgroundSounds, a simulation of the system's settings.
 * A test sets what the simulation answers before it builds the model, since the model takes its
 * first values at construction; later changes are delivered by posting the matching notice. What
 * the model sends back is logged by writes() as text such as "sound 5" or "enabled 1", so a test
 * can compare order and repeats exactly. The parameterised suites vary the system's answers, and
 * the plain tests run longer sequences on one model.
 */
#include "widgets/audio/BackgroundSoundsModel.h"

#include "platform/sim/SimBackgroundSounds.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using namespace quayline;
using Member = platform::BackgroundSounds::Member;
using Sounds = platform::sim::SimBackgroundSounds;
using Writes = std::vector<std::string>;

TEST(BackgroundSound, groups_option_values_and_titles) {
    EXPECT_EQ(backgroundSound::fromGroup(5), BackgroundSound::rain);
    // 0 and 10 lie just outside the groups these tests use, from 1 for balanced noise to 9 for
    // babble; -1 stands for negative input.
    for (std::int64_t group : {0, 10, -1})
        EXPECT_FALSE(backgroundSound::fromGroup(group)) << group;
    // Both directions must agree for each sound. The enumerator's own integer is its group number,
    // so renumbering the enum would change what is written to the system: rain has to stay 5.
    for (BackgroundSound sound : backgroundSound::all) {
        EXPECT_EQ(backgroundSound::fromOptionValue(backgroundSound::optionValue(sound)), sound);
        EXPECT_EQ(backgroundSound::fromGroup(std::int64_t(sound)), sound);
    }
    // Matching is exact, so a capital letter or a trailing space is enough to miss. "system" gives
    // no sound either, which the widget reads as having no preference.
    for (const char* word : {"system", "", "Rain", "rain "})
        EXPECT_FALSE(backgroundSound::fromOptionValue(word)) << word;
    EXPECT_EQ(backgroundSound::title(BackgroundSound::balancedNoise), "Balanced Noise");
    EXPECT_EQ(backgroundSound::symbolName(BackgroundSound::babble), "person.3");
    // With no sound known there is still a symbol to draw.
    EXPECT_EQ(backgroundSound::symbolName(std::nullopt), "ear");
}

// Settings that never open, or cannot turn the sounds on and off: unavailable, and nothing is done.
struct UnavailableCase {
    const char* name;
    bool opens;
    // The one member the simulation stops answering; nullopt leaves them all answering.
    std::optional<Member> missing;
};

class BackgroundSoundsUnavailableTest : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(BackgroundSoundsUnavailableTest, stays_at_its_initial_values_and_does_nothing) {
    Sounds sounds;
    sounds.setOpens(GetParam().opens);
    if (GetParam().missing) sounds.setAnswers(*GetParam().missing, false);
    // These differ from the model's initial values, off and 0.5, so a model that read the settings
    // despite being unavailable would fail below.
    sounds.setEnabledValue(true);
    sounds.setVolumeValue(0.9);
    BackgroundSoundsModel model(sounds);
    EXPECT_FALSE(model.isAvailable());
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(model.volume(), 0.5);
    EXPECT_FALSE(model.sound());
    // Without observers, a notice from the system has no way to alter this model later.
    EXPECT_EQ(sounds.observerCount(), 0);
    // Covers the calls that write and also refresh(), which could otherwise pull in the 0.9 set
    // above.
    model.toggle(BackgroundSound::rain);
    model.select(BackgroundSound::ocean);
    model.setVolume(0.2);
    model.refresh();
    EXPECT_TRUE(sounds.writes().empty());
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(model.volume(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Settings, BackgroundSoundsUnavailableTest,
                         ::testing::Values(UnavailableCase{"does_not_open", false, std::nullopt},
                                           UnavailableCase{"cannot_read_on_off", true, Member::enabled},
                                           UnavailableCase{"cannot_turn_on_off", true, Member::setEnabled}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system's word on availability: only a plain "no" makes the model unavailable, and even then it reads and
// follows the values.
struct AvailabilityCase {
    const char* name;
    bool answered;
    // Can hold a boolean, a number, a string or nothing (std::monostate), so a case can answer
    // with the wrong type.
    Sounds::Value value;
    bool available;
};

class BackgroundSoundsAvailabilityTest : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(BackgroundSoundsAvailabilityTest, is_decided_once_at_creation) {
    Sounds sounds;
    sounds.setAnswers(Member::available, GetParam().answered);
    sounds.setAvailableValue(GetParam().value);
    sounds.setEnabledValue(true);
    sounds.setVolumeValue(0.3);
    sounds.setSelectedGroupValue(std::int64_t(4));
    BackgroundSoundsModel model(sounds);
    EXPECT_EQ(model.isAvailable(), GetParam().available);
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(model.volume(), 0.3);
    EXPECT_EQ(model.sound(), BackgroundSound::ocean);
    // One observer each for on/off, selected sound and volume, registered even in the "no" case.
    EXPECT_EQ(sounds.observerCount(), 3);
    // The system's word is reversed just before a notice. The refresh has to pick up the new
    // on/off value and leave availability alone: in the "no" case the system now says true, yet
    // the model stays unavailable.
    sounds.setAvailableValue(!GetParam().available);
    sounds.setEnabledValue(false);
    sounds.post(platform::BackgroundSounds::enabledChanged);
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(model.isAvailable(), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Answers, BackgroundSoundsAvailabilityTest,
                         ::testing::Values(AvailabilityCase{"not_answered", false, true, true},
                                           AvailabilityCase{"yes", true, true, true},
                                           AvailabilityCase{"no", true, false, false},
                                           AvailabilityCase{"nil", true, std::monostate(), true},
                                           AvailabilityCase{"not_a_boolean", true, std::string("no"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a read of the selected sound gives, starting from rain.
struct GroupCase {
    const char* name;
    // An integer replaces the sound, even with nothing when it is out of range. Any other type
    // counts as a failed read and keeps rain, so 4.0 does not become ocean.
    Sounds::Value group;
    std::optional<BackgroundSound> sound;
};

class BackgroundSoundsGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(BackgroundSoundsGroupTest, a_changed_sound_arrives_through_its_notice) {
    Sounds sounds;
    sounds.setSelectedGroupValue(std::int64_t(5));
    BackgroundSoundsModel model(sounds);
    ASSERT_EQ(model.sound(), BackgroundSound::rain);
    // Attached after construction, so the first read is not counted.
    QSignalSpy changes(&model, &BackgroundSoundsModel::changed);
    sounds.setSelectedGroupValue(GetParam().group);
    sounds.post(platform::BackgroundSounds::selectedSoundChanged);
    EXPECT_EQ(model.sound(), GetParam().sound);
    // changed() fires only when the value differs: group 0 turns rain into nothing and counts
    // once, while 5 or the string "4" leaves rain and counts zero.
    EXPECT_EQ(changes.count(), GetParam().sound == BackgroundSound::rain ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Groups, BackgroundSoundsGroupTest,
                         ::testing::Values(GroupCase{"ocean", std::int64_t(4), BackgroundSound::ocean},
                                           GroupCase{"same", std::int64_t(5), BackgroundSound::rain},
                                           GroupCase{"zero", std::int64_t(0), std::nullopt},
                                           GroupCase{"ten", std::int64_t(10), std::nullopt},
                                           GroupCase{"negative", std::int64_t(-3), std::nullopt},
                                           GroupCase{"not_an_integer", 4.0, BackgroundSound::rain},
                                           GroupCase{"a_string", std::string("4"), BackgroundSound::rain},
                                           GroupCase{"no_sound_object", std::monostate(), BackgroundSound::rain}),
                         [](const auto& info) { return std::string(info.param.name); });

// Turning on or off from ocean, off: what is written, in order.
struct TurnCase {
    const char* name;
    bool on;
    std::optional<BackgroundSound> preferred;
    std::int64_t systemGroup;
    Writes writes;
    std::optional<BackgroundSound> sound;
};

class BackgroundSoundsTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(BackgroundSoundsTurnTest, selects_the_preferred_sound_only_when_turning_on_to_another) {
    const TurnCase& turn = GetParam();
    Sounds sounds;
    // Starts in the opposite state, so the call is a real turn.
    sounds.setEnabledValue(!turn.on);
    sounds.setSelectedGroupValue(turn.systemGroup);
    BackgroundSoundsModel model(sounds);
    model.setEnabled(turn.on, turn.preferred);
    // Comparing the whole list fixes the order too: the sound is selected before the sounds are
    // turned on, so they come on with the preferred one already chosen.
    EXPECT_EQ(sounds.writes(), turn.writes);
    EXPECT_EQ(model.isEnabled(), turn.on);
    EXPECT_EQ(model.sound(), turn.sound);
}

// With rain preferred and the system on 4, "sound 5" goes out first; with the system already on 5
// that write is skipped. Group 0 reads as no sound, so fire still has to be written as 8. Turning
// off ignores the preference and leaves ocean.
INSTANTIATE_TEST_SUITE_P(
    Turns, BackgroundSoundsTurnTest,
    ::testing::Values(
        TurnCase{
            "on_to_rain_from_ocean", true, BackgroundSound::rain, 4, {"sound 5", "enabled 1"}, BackgroundSound::rain},
        TurnCase{"on_to_rain_already_selected", true, BackgroundSound::rain, 5, {"enabled 1"}, BackgroundSound::rain},
        TurnCase{"on_without_preference", true, std::nullopt, 4, {"enabled 1"}, BackgroundSound::ocean},
        TurnCase{"on_from_no_sound", true, BackgroundSound::fire, 0, {"sound 8", "enabled 1"}, BackgroundSound::fire},
        TurnCase{"off_keeps_the_sound", false, BackgroundSound::rain, 4, {"enabled 0"}, BackgroundSound::ocean}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundSoundsModel, toggling_writes_every_time_and_flips_at_once) {
    Sounds sounds;
    BackgroundSoundsModel model(sounds);
    QSignalSpy changes(&model, &BackgroundSoundsModel::changed);
    // The model starts off and flips its own state without waiting for a notice.
    model.toggle(std::nullopt);
    EXPECT_TRUE(model.isEnabled());
    // Already on, yet the write goes out again. No value changes, which is why three writes give
    // two signals.
    model.setEnabled(true, std::nullopt);
    model.toggle(std::nullopt);
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(sounds.writes(), (Writes{"enabled 1", "enabled 1", "enabled 0"}));
    EXPECT_EQ(changes.count(), 2);
    // The system did not follow: the next notice brings the model back in line.
    sounds.setEnabledValue(true);
    sounds.post(platform::BackgroundSounds::enabledChanged);
    EXPECT_TRUE(model.isEnabled());
}

TEST(BackgroundSoundsModel, volume_is_clamped_and_written_through) {
    Sounds sounds;
    BackgroundSoundsModel model(sounds);
    // The limit applies before the write, so the system receives 1 and not 1.7.
    model.setVolume(1.7);
    EXPECT_EQ(model.volume(), 1.0);
    model.setVolume(-0.2);
    EXPECT_EQ(model.volume(), 0.0);
    model.setVolume(0.25);
    // Repeating a volume is not filtered out; the log holds 0.25 twice.
    model.setVolume(0.25);
    EXPECT_EQ(sounds.writes(), (Writes{"volume 1", "volume 0", "volume 0.25", "volume 0.25"}));
    // A volume changed elsewhere, and one that reads as no number, which leaves it.
    sounds.setVolumeValue(0.8);
    sounds.post(platform::BackgroundSounds::volumeChanged);
    EXPECT_EQ(model.volume(), 0.8);
    sounds.setVolumeValue(std::string("loud"));
    sounds.post(platform::BackgroundSounds::volumeChanged);
    EXPECT_EQ(model.volume(), 0.8);
}

TEST(BackgroundSoundsModel, a_missing_member_disables_only_what_needs_it) {
    Sounds sounds;
    sounds.setAnswers(Member::setVolume, false);
    // With this member gone, group 4 below cannot be read and the model starts without a sound.
    // Selecting is a separate member and still works, and the model then records night by itself.
    sounds.setAnswers(Member::selectedSound, false);
    sounds.setSelectedGroupValue(std::int64_t(4));
    BackgroundSoundsModel model(sounds);
    EXPECT_TRUE(model.isAvailable());
    EXPECT_FALSE(model.sound());
    model.setVolume(0.9);
    // A volume that cannot be written is not taken over locally either, so the model does not show
    // 0.9 while the system plays at another level.
    EXPECT_EQ(model.volume(), 0.5);
    model.select(BackgroundSound::night);
    EXPECT_EQ(model.sound(), BackgroundSound::night);
    EXPECT_EQ(sounds.writes(), (Writes{"sound 7"}));
}

TEST(BackgroundSoundsModel, without_sound_objects_turning_on_keeps_the_system_sound) {
    // Having no sound class and having one that makes no objects must end the same way.
    for (const bool hasClass : {false, true}) {
        Sounds sounds;
        sounds.setHasSoundClass(hasClass);
        sounds.setMakesSoundObjects(false);
        sounds.setSelectedGroupValue(std::int64_t(4));
        BackgroundSoundsModel model(sounds);
        model.select(BackgroundSound::rain);
        model.setEnabled(true, BackgroundSound::rain);
        model.setVolume(0.4);
        // Rain was asked for twice and no sound write appears, but the failure does not hold back
        // the on/off or volume writes.
        EXPECT_EQ(sounds.writes(), (Writes{"enabled 1", "volume 0.4"})) << hasClass;
        EXPECT_EQ(model.sound(), BackgroundSound::ocean);
    }
}

TEST(BackgroundSoundsModel, registers_the_three_notices_and_skips_a_failed_one) {
    Sounds sounds;
    sounds.failRegistrationOf(platform::BackgroundSounds::volumeChanged);
    BackgroundSoundsModel model(sounds);
    EXPECT_EQ(sounds.registeredNames(),
              (Writes{platform::BackgroundSounds::enabledChanged, platform::BackgroundSounds::selectedSoundChanged}));
    // One token per successful registration; the failed name leaves no empty entry behind.
    EXPECT_EQ(model.tokens().size(), 2u);
    // A notice after the model went finds nothing to refresh.
    auto gone = std::make_unique<BackgroundSoundsModel>(sounds);
    gone.reset();
    sounds.setSelectedGroupValue(std::int64_t(9));
    sounds.post(platform::BackgroundSounds::selectedSoundChanged);
    EXPECT_EQ(model.sound(), BackgroundSound::babble);
}

} // namespace
