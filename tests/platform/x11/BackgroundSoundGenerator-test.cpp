#include "platform/x11/BackgroundSoundGenerator.h"

#include "SoundMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using platform::x11::BackgroundSoundGenerator;
using Sound = BackgroundSoundGenerator::Sound;
using quayline::test::brightness;
using quayline::test::rms;

constexpr int rate = BackgroundSoundGenerator::sampleRate;

// `seconds` of a sound at a volume, rendered in blocks as the sound server asks for them.
std::vector<float> render(Sound sound, double seconds, double volume = 1.0, std::uint32_t seed = 7) {
    BackgroundSoundGenerator generator(seed);
    generator.setSound(sound);
    generator.setVolume(volume);
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t at = 0; at < samples.size(); at += 4410)
        generator.render(samples.data() + at, std::min<std::size_t>(4410, samples.size() - at));
    return samples;
}

// Mean power over windows of `seconds`.
std::vector<double> windowPowers(const std::vector<float>& samples, double seconds) {
    std::vector<double> powers;
    const std::size_t length = std::size_t(seconds * rate);
    for (std::size_t at = 0; at + length <= samples.size(); at += length) {
        double sum = 0;
        for (std::size_t i = at; i < at + length; ++i)
            sum += double(samples[i]) * samples[i];
        powers.push_back(sum / double(length));
    }
    return powers;
}

// The power of the signal near `hertz` over its total power: a Goertzel filter over Hann-windowed blocks (whose
// low side lobes keep a strong bass from leaking into a high band).
double shareNear(const std::vector<float>& samples, double hertz) {
    const std::size_t block = 441; // 100 Hz wide
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hertz / rate);
    double band = 0, total = 0;
    for (std::size_t at = 0; at + block <= samples.size(); at += block) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < block; ++i) {
            const double window = 0.5 * (1 - std::cos(2 * std::numbers::pi * double(i) / double(block - 1)));
            const double x = samples[at + i] * window;
            const double s = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s;
            total += x * x;
        }
        band += (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / double(block);
    }
    return total > 0 ? band / total : 0;
}

// How far the loudest short moments of the high band stand above its usual level: the 99th percentile of its power
// over 3 ms windows against the median. Steady noise keeps it near 1; short bright events raise it.
double highBandPeaks(const std::vector<float>& samples) {
    std::vector<float> high(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i)
        high[i] = samples[i] - samples[i - 1];
    std::vector<double> powers = windowPowers(high, 0.003);
    std::sort(powers.begin(), powers.end());
    return powers[powers.size() * 99 / 100] / powers[powers.size() / 2];
}

class EverySound : public ::testing::TestWithParam<Sound> {};

TEST_P(EverySound, is_heard_at_a_steady_level_and_stays_within_full_scale) {
    const std::vector<float> samples = render(GetParam(), 20);
    EXPECT_TRUE(
        std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s) && s >= -1 && s <= 1; }));
    // Past the fade-in: well above silence and well below clipping.
    const double level = rms(samples, rate);
    EXPECT_GT(level, 0.02);
    EXPECT_LT(level, 0.35);
    // Clipped samples are rare.
    const auto clipped = std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) >= 1; });
    EXPECT_LT(clipped, qsizetype(samples.size() / 1000));
}

INSTANTIATE_TEST_SUITE_P(BackgroundSoundGenerator, EverySound,
                         ::testing::Values(Sound::balanced, Sound::bright, Sound::dark, Sound::ocean, Sound::rain,
                                           Sound::stream, Sound::night, Sound::fire, Sound::babble),
                         [](const ::testing::TestParamInfo<Sound>& info) {
                             return "group" + std::to_string(int(info.param));
                         });

TEST(BackgroundSoundGenerator, the_three_noises_differ_by_the_tilt_of_their_spectrum_as_named) {
    const double bright = brightness(render(Sound::bright, 5));
    const double balanced = brightness(render(Sound::balanced, 5));
    const double dark = brightness(render(Sound::dark, 5));
    // White noise gives 2: bright rises above it, balanced (pink) falls, dark (brown) falls far more.
    EXPECT_GT(bright, 2.5);
    EXPECT_LT(balanced, 1.0);
    EXPECT_GT(balanced, 5 * dark);
}

TEST(BackgroundSoundGenerator, the_volume_scales_the_level_as_its_square_and_zero_is_silence) {
    const double full = rms(render(Sound::rain, 4, 1.0), rate);
    EXPECT_NEAR(rms(render(Sound::rain, 4, 0.5), rate), full / 4, full * 0.01);
    const std::vector<float> silent = render(Sound::rain, 2, 0.0);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }));
    // Out-of-range volumes are clamped, and a volume that is not a number is silence.
    BackgroundSoundGenerator generator;
    generator.setVolume(1.7);
    EXPECT_EQ(generator.volume(), 1.0);
    generator.setVolume(std::nan(""));
    EXPECT_EQ(generator.volume(), 0.0);
}

TEST(BackgroundSoundGenerator, the_nature_sounds_carry_the_marks_of_their_names) {
    // The ocean swells and draws back over seconds: half-second levels span a wide range.
    const std::vector<double> waves = windowPowers(render(Sound::ocean, 40), 0.5);
    const auto [low, high] = std::minmax_element(waves.begin() + 2, waves.end());
    EXPECT_GT(*high, 6 * *low);
    // The fire crackles: its high frequencies come in sharp bursts (a peaked distribution of the sample-to-sample
    // change), where steady noise's are Gaussian (a kurtosis of 3).
    const auto burstiness = [](const std::vector<float>& samples) {
        double second = 0, fourth = 0;
        for (std::size_t i = rate + 1; i < samples.size(); ++i) {
            const double d = double(samples[i]) - samples[i - 1];
            second += d * d;
            fourth += d * d * d * d;
        }
        const double n = double(samples.size() - rate - 1);
        return (fourth / n) / ((second / n) * (second / n));
    };
    EXPECT_GT(burstiness(render(Sound::fire, 10)), 3 * burstiness(render(Sound::balanced, 10)));
    // Crickets sing near 4.3 kHz: against the band just above it, far more of the night's energy sits there than
    // the dark noise's.
    const std::vector<float> night = render(Sound::night, 10), dark = render(Sound::dark, 10);
    EXPECT_GT(shareNear(night, 4300) / shareNear(night, 6500), 5 * shareNear(dark, 4300) / shareNear(dark, 6500));
    // Voices: most of the babble's energy sits in the band of speech formants (a few hundred to 3000 Hz).
    const std::vector<float> babble = render(Sound::babble, 10);
    EXPECT_GT(shareNear(babble, 500) + shareNear(babble, 700), shareNear(babble, 6000) * 10);
    // Rain falls in drops: short bright tones over the hiss lift the loudest moments of its high band far above
    // their usual level, where steady noise of any tilt stays level.
    const double steady =
        std::max(highBandPeaks(render(Sound::balanced, 10)), highBandPeaks(render(Sound::bright, 10)));
    EXPECT_GT(highBandPeaks(render(Sound::rain, 10)), 2 * steady);
}

TEST(BackgroundSoundGenerator, a_change_of_sound_fades_the_new_one_in) {
    BackgroundSoundGenerator generator;
    generator.setVolume(1);
    std::vector<float> samples(rate);
    generator.render(samples.data(), samples.size());
    generator.setSound(Sound::dark);
    generator.render(samples.data(), samples.size());
    // The first 10 ms after the change are far quieter than the tenth of a second after the fade.
    const std::vector<float> first(samples.begin(), samples.begin() + 441);
    const std::vector<float> later(samples.begin() + rate / 2, samples.begin() + rate / 2 + 4410);
    EXPECT_LT(rms(first), rms(later) / 5);
}

} // namespace
