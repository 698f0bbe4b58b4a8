#include "widgets/framework/WidgetOptionValues.h"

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
    if (!number || std::isnan(*number)) return 0;
    const double rounded = std::round(*number);
    if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(rounded);
}

} // namespace quayline
