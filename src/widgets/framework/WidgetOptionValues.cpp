/*
 * Looks up a placed widget's options by key and turns numbers into bounded integers. The integer
 * readers go through value(), so a stored value wins over the declared default even when it is of
 * the wrong case; it then ends as the reader's own fallback. Range checks are done in double,
 * before the cast.
 */
#include "widgets/framework/WidgetOptionValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

std::optional<WidgetOptionValue> WidgetOptionValues::value(const QString& key) const {
    const auto found = stored.find(key);
    if (found != stored.end()) return found->second;
    for (const WidgetOptionDescriptor& descriptor : descriptors)
        if (descriptor.key == key) return descriptor.defaultValue();
    return std::nullopt;
}

int WidgetOptionValues::intValue(const QString& key) const {
    const std::optional<WidgetOptionValue> found = value(key);
    const std::optional<double> number = found ? found->numberValue() : std::nullopt;
    // NaN has to stop here, because it fails both range comparisons below and has no defined
    // conversion to int. Infinities pass and end at the int limits.
    if (!number || std::isnan(*number)) return 0;
    const double rounded = std::round(*number);
    // Casting a double outside the int range is undefined, so 1e12 gives the int maximum here; 2.5
    // reaches the cast as 3.
    if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(rounded);
}

qint64 WidgetOptionValues::boundedInteger(const QString& key, qint64 lowerBound, qint64 upperBound) const {
    const std::optional<WidgetOptionValue> found = value(key);
    const std::optional<double> number = found ? found->numberValue() : std::nullopt;
    // Unlike in intValue(), positive infinity gives lowerBound here, not the upper end.
    if (!number || !std::isfinite(*number)) return lowerBound;
    const double rounded = std::round(*number);
    if (rounded <= double(lowerBound)) return lowerBound;
    // Equality must return too: a bound near the qint64 maximum becomes 2^63 as a double, which
    // the cast could not hold.
    if (rounded >= double(upperBound)) return upperBound;
    return qint64(rounded);
}

double WidgetOptionValues::minutesAsSeconds(const QString& key, qint64 lowerBoundMinutes) const {
    // The max keeps the range from crossing when lowerBoundMinutes is above longestMinutes. A
    // stored 1.4 with a lower bound of 1 gives 60 seconds.
    return double(boundedInteger(key, lowerBoundMinutes, std::max(lowerBoundMinutes, longestMinutes)) * 60);
}

} // namespace quayline
