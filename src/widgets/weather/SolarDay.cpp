/*
 * Works out where the Sun stands for an instant and a place, and from that the solar noon, the
 * rise, set and twilight times and an elevation curve of one local day. The helpers compute in
 * seconds since 1970 UTC, and QDateTime appears only at the edges. All of them rest on
 * positionAt(). The constructor needs its order: day bounds first, then the noon nearest their
 * middle, then the crossings, which are measured from that noon.
 */
#include "widgets/weather/SolarDay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double secondsPerDay = 86400;

double radians(double degrees) {
    return degrees * pi / 180;
}
double degrees(double radians) {
    return radians * 180 / pi;
}

double secondsOf(const QDateTime& at) {
    return double(at.toMSecsSinceEpoch()) / 1000;
}

// An instant from seconds since 1970; none when they are not finite or lie outside the dates Qt keeps.
std::optional<QDateTime> instant(double seconds) {
    constexpr double limit = 1e14; // about three million years either way
    if (!std::isfinite(seconds) || std::abs(seconds) > limit) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), Qt::UTC);
}

struct Position {
    double declination; // radians
    double equationOfTime; // minutes
};

Position positionAt(double s) {
    // t counts centuries of 36525 days from noon UTC on 1 January 2000: s = 946728000 gives jd
    // 2451545 and t = 0. Earlier instants have a negative t.
    const double jd = s / secondsPerDay + 2440587.5;
    const double t = (jd - 2451545) / 36525;
    double l0 = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360);
    // std::fmod keeps the sign of its first argument, so a negative result is brought back into 0
    // to 360.
    if (l0 < 0) l0 += 360;
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double mr = radians(m);
    const double c = std::sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                     std::sin(2 * mr) * (0.019993 - 0.000101 * t) + std::sin(3 * mr) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(radians(omega));
    const double epsilon0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double epsilon = radians(epsilon0 + 0.00256 * std::cos(radians(omega)));
    const double declination = std::asin(std::sin(epsilon) * std::sin(radians(lambda)));
    const double y = std::pow(std::tan(epsilon / 2), 2);
    const double l0r = radians(l0);
    // The factor 4 turns degrees into minutes, as the Earth turns 360 degrees in 1440 minutes.
    const double equation = 4 * degrees(y * std::sin(2 * l0r) - 2 * e * std::sin(mr) +
                                        4 * e * y * std::sin(mr) * std::cos(2 * l0r) -
                                        0.5 * y * y * std::sin(4 * l0r) - 1.25 * e * e * std::sin(2 * mr));
    return {declination, equation};
}

double elevationAt(double s, double sinLatitude, double cosLatitude, double longitude) {
    const Position position = positionAt(s);
    // Solar time in minutes of the day, 4 for each degree east. At 12:00 UTC and 15°E with an
    // equation of time of 0 this is 780, so the hour angle is 780 / 4 - 180 = 15 degrees, one hour
    // past noon.
    double tst = std::fmod(std::fmod(s, secondsPerDay) / 60 + position.equationOfTime + 4 * longitude, 1440);
    if (tst < 0) tst += 1440;
    const double hourAngle = radians(tst / 4 - 180);
    // Rounding can push the sum just past 1 or -1, where acos would return NaN.
    const double cosZ = std::clamp(sinLatitude * std::sin(position.declination) +
                                       cosLatitude * std::cos(position.declination) * std::cos(hourAngle),
                                   -1.0, 1.0);
    return 90 - degrees(std::acos(cosZ));
}

double solarNoonNearSeconds(double s, double longitude) {
    const double equation = positionAt(s).equationOfTime;
    double minutes = 720 - 4 * longitude - equation;
    const double base = std::floor(s / secondsPerDay) * secondsPerDay;
    const double candidate = base + 60 * minutes;
    // The candidate lies on the UTC day of s, which may not be the nearest noon. At longitude 180
    // with an equation of 0 it falls at 00:00 UTC; for s at 18:00 it is 18 hours back, so the next
    // one, 6 hours ahead, is taken.
    if (candidate - s > 43200) minutes -= 1440;
    if (s - candidate > 43200) minutes += 1440;
    return base + 60 * minutes;
}

struct Crossing {
    std::optional<double> time; // seconds since 1970
    // Means something only while time is empty: it tells a Sun that stays above the threshold from
    // one that never reaches it.
    bool alwaysAbove = false;
};

// The hour angle of the threshold, refined three times with the declination at the last estimate; every pass
// measures from the same noon.
Crossing crossing(double noon, double sinThreshold, double sign, double sinLatitude, double cosLatitude) {
    double t = noon;
    for (int pass = 0; pass < 3; ++pass) {
        const double declination = positionAt(t).declination;
        const double cosH =
            (sinThreshold - sinLatitude * std::sin(declination)) / (cosLatitude * std::cos(declination));
        if (cosH > 1) return {std::nullopt, false};
        if (cosH < -1) return {std::nullopt, true};
        // NaN fails both comparisons above and is caught here as no crossing.
        if (!std::isfinite(cosH)) return {std::nullopt, false};
        // One degree of hour angle is 240 seconds: cosH = 0 gives 90 degrees, 21600 seconds or six
        // hours from noon, before it for sign -1 and after it for 1.
        t = noon + sign * degrees(std::acos(cosH)) * 4 * 60;
    }
    return {t, false};
}

std::optional<QDateTime> timeOf(const Crossing& crossing) {
    return crossing.time ? instant(*crossing.time) : std::nullopt;
}

std::optional<SolarDay::DateRange> rangeOf(const std::optional<QDateTime>& lower,
                                           const std::optional<QDateTime>& upper) {
    if (!lower || !upper || !(*lower < *upper)) return std::nullopt;
    return SolarDay::DateRange{*lower, *upper};
}

} // namespace

SolarDay::SolarPosition SolarDay::solarPosition(const QDateTime& at) {
    const Position position = positionAt(secondsOf(at));
    return {degrees(position.declination), position.equationOfTime};
}

double SolarDay::elevation(const QDateTime& at, double latitude, double longitude) {
    const double phi = radians(latitude);
    return elevationAt(secondsOf(at), std::sin(phi), std::cos(phi), longitude);
}

QDateTime SolarDay::solarNoonNear(const QDateTime& near, double longitude) {
    return instant(solarNoonNearSeconds(secondsOf(near), longitude)).value_or(near);
}

SolarDay::SolarDay(const QDateTime& date, const QTimeZone& timeZone, double latitude, double longitude) {
    const QDate day = date.toTimeZone(timeZone).date();
    dayStart = day.startOfDay(timeZone);
    if (!dayStart.isValid()) dayStart = date;
    // Taken from the next date's start rather than by adding 86400 seconds, since a day with a
    // clock change lasts 23 or 25 hours in many zones.
    dayEnd = day.addDays(1).startOfDay(timeZone);
    if (!dayEnd.isValid() || dayEnd <= dayStart) dayEnd = dayStart.addSecs(qint64(secondsPerDay));
    const double start = secondsOf(dayStart);
    const double end = secondsOf(dayEnd);

    const double mid = start + (end - start) / 2;
    // The second pass evaluates the equation of time close to the noon found by the first, instead
    // of at the middle of the day.
    const double noon = solarNoonNearSeconds(solarNoonNearSeconds(mid, longitude), longitude);
    solarNoon = instant(noon).value_or(instant(mid).value_or(dayStart));

    const double phi = radians(latitude);
    const double sinLatitude = std::sin(phi);
    const double cosLatitude = std::cos(phi);
    const auto search = [&](double threshold, double sign) {
        return crossing(noon, std::sin(radians(threshold)), sign, sinLatitude, cosLatitude);
    };
    constexpr double morning = -1;
    constexpr double evening = 1;
    const Crossing rise = search(-0.833, morning);
    const Crossing set = search(-0.833, evening);
    // Without both crossings there is neither sunrise nor sunset, and alwaysAbove decides between
    // polar day and polar night.
    if (!rise.time || !set.time) {
        polar = rise.alwaysAbove ? Polar::day : Polar::night;
    } else {
        polar = Polar::none;
        sunrise = timeOf(rise);
        sunset = timeOf(set);
    }
    // The Sun climbs from -4 to 6 degrees in the morning and sinks from 6 to -4 in the evening,
    // hence the swapped bounds. On a day when it doesn't reach 6 degrees, both ranges stay empty.
    goldenHourMorning = rangeOf(timeOf(search(-4, morning)), timeOf(search(6, morning)));
    goldenHourEvening = rangeOf(timeOf(search(6, evening)), timeOf(search(-4, evening)));
    civilDawn = timeOf(search(-6, morning));
    civilDusk = timeOf(search(-6, evening));

    // One interval fewer than samples, so the first sample falls on dayStart and the last on
    // dayEnd: 25 samples over 24 hours would be an hour apart.
    const double step = (end - start) / (sampleCount - 1);
    elevationSamples.reserve(sampleCount);
    for (int i = 0; i < sampleCount; ++i)
        elevationSamples.push_back(elevationAt(start + i * step, sinLatitude, cosLatitude, longitude));
}

} // namespace quayline
