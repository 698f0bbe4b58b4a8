#pragma once

#include <QString>

#include <optional>

namespace quayline {

// What a weather widget shows: loading (both absent), loaded (weather), or failed (the failure text).
template <class Weather> struct WeatherLoadState {
    std::optional<Weather> weather;
    std::optional<QString> failure;

    bool operator==(const WeatherLoadState&) const = default;
};

} // namespace quayline
