#pragma once

#include "model/WidgetOptionValue.h"
#include "widgets/framework/WidgetOptionDescriptor.h"

#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// A placed widget's options as its module reads them: what the instance stores, over the defaults of
// the module's declarations.
struct WidgetOptionValues {
    WidgetOptionMap stored;
    std::vector<WidgetOptionDescriptor> descriptors;

    // The stored value whatever its case, else the default of the first declaration of the key, else none.
    std::optional<WidgetOptionValue> value(const QString& key) const;
    // A number rounded to the nearest integer, halves away from zero; anything else gives 0. Numbers past
    // the integer range give its nearest end.
    int intValue(const QString& key) const;
    // A whole number held to [lowerBound, upperBound]: a number rounded half away from zero; absent, not a number,
    // not finite or of another case gives lowerBound.
    qint64 boundedInteger(const QString& key, qint64 lowerBound, qint64 upperBound) const;
    // A length option in whole minutes, as seconds: boundedInteger(key, lowerBoundMinutes, longestMinutes) × 60,
    // computed in 64 bits, so a large stored value never wraps.
    double minutesAsSeconds(const QString& key, qint64 lowerBoundMinutes) const;
    // About 1,900 years: a length that still gives a date.
    static constexpr qint64 longestMinutes = 1'000'000'000;
};

} // namespace quayline
