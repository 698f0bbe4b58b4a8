#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace quayline {

// One calendar day of the Sun's course at a place: solar noon, sunrise and sunset (the centre at -0.833°),
// civil dawn and dusk (-6°), the golden hours (between -4° and +6°) and 97 elevation samples from the day's start
// to its end. Elevations have no refraction correction. Pure computation: any thread.
struct SolarDay {
    enum class Polar { none, day, night };

    struct DateRange {
        QDateTime lower;
        QDateTime upper;
        bool operator==(const DateRange&) const = default;
    };

    struct SolarPosition {
        double declination = 0;    // degrees
        double equationOfTime = 0; // minutes
    };

    static constexpr int sampleCount = 97;

    QDateTime dayStart; // local midnight in the zone
    QDateTime dayEnd;   // the next day's start: 23 or 25 hours on a daylight-saving change day
    std::optional<QDateTime> sunrise;
    std::optional<QDateTime> sunset;
    QDateTime solarNoon;
    Polar polar = Polar::none;
    std::optional<DateRange> goldenHourEvening;
    std::optional<DateRange> goldenHourMorning;
    std::optional<QDateTime> civilDawn;
    std::optional<QDateTime> civilDusk;
    std::vector<double> elevationSamples; // degrees

    SolarDay() = default;
    // The day holding `date` in `timeZone`, at the latitude and longitude in degrees (north and east positive).
    SolarDay(const QDateTime& date, const QTimeZone& timeZone, double latitude, double longitude);

    // In -90...+90 degrees; the same for an instant in every time zone.
    static double elevation(const QDateTime& at, double latitude, double longitude);
    static SolarPosition solarPosition(const QDateTime& at);
    // The solar noon at the longitude within 12 hours of `near`.
    static QDateTime solarNoonNear(const QDateTime& near, double longitude);

    bool operator==(const SolarDay&) const = default;
};

} // namespace quayline
