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
};

} // namespace quayline
