#pragma once

#include <QString>

#include <optional>

namespace quayline {

// One candidate place of a search.
struct GeocodingResult {
    QString name;
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> country;
    std::optional<QString> admin1; // state or region
    // The place's time zone as the places file hints it (its own, its state's or its country's).
    std::optional<QString> timeZone = std::nullopt;

    // The coordinates as text, unrounded: "52.516667,13.4".
    QString id() const;
    // "Springfield, Illinois, United States", skipping what is absent.
    QString displayName() const;

    bool operator==(const GeocodingResult&) const = default;
};

} // namespace quayline
