#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace quayline {

// The nine background sounds; the value is the system's sound group.
enum class BackgroundSound : std::uint8_t {
    balancedNoise = 1,
    brightNoise,
    darkNoise,
    ocean,
    rain,
    stream,
    night,
    fire,
    babble,
};

namespace backgroundSound {

inline constexpr std::array<BackgroundSound, 9> all{
    BackgroundSound::balancedNoise, BackgroundSound::brightNoise, BackgroundSound::darkNoise,
    BackgroundSound::ocean,         BackgroundSound::rain,        BackgroundSound::stream,
    BackgroundSound::night,         BackgroundSound::fire,        BackgroundSound::babble};

// 1 to 9; none for any other group.
std::optional<BackgroundSound> fromGroup(std::int64_t group);
// The stable word of the "sound" option; none for "system", the empty string or any other word.
std::optional<BackgroundSound> fromOptionValue(const QString& value);
QString title(BackgroundSound sound);
QString optionValue(BackgroundSound sound);
QString symbolName(BackgroundSound sound);
// The symbol of a sound, "ear" when there is none.
QString symbolName(std::optional<BackgroundSound> sound);

} // namespace backgroundSound

} // namespace quayline
