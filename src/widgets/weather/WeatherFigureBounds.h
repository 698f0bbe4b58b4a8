#pragma once

#include <cmath>
#include <optional>

namespace quayline {

// What a forecast's figures can be on this planet. A value beyond them is a fault of the reply, not weather: the
// decoders read every figure through here, and what falls outside is shown as unavailable instead of printed.
struct WeatherFigureBounds {
    // Air and apparent temperatures, °C: past the coldest and the hottest ever measured, with room to spare.
    static constexpr double lowestTemperature = -100;
    static constexpr double highestTemperature = 70;
    // m/s: past the strongest gust ever measured.
    static constexpr double highestWindSpeed = 150;
    static constexpr double highestUvIndex = 50;

    static std::optional<double> temperature(std::optional<double> celsius) {
        return within(celsius, lowestTemperature, highestTemperature);
    }
    static std::optional<double> relativeHumidity(std::optional<double> percent) { return within(percent, 0, 100); }
    static std::optional<double> windSpeed(std::optional<double> metresPerSecond) {
        return within(metresPerSecond, 0, highestWindSpeed);
    }
    static std::optional<double> uvIndex(std::optional<double> index) { return within(index, 0, highestUvIndex); }

private:
    static std::optional<double> within(std::optional<double> value, double lowest, double highest) {
        if (!value || !std::isfinite(*value) || *value < lowest || *value > highest) return std::nullopt;
        return value;
    }
};

} // namespace quayline
