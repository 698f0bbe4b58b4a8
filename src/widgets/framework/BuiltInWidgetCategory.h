#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The section of the widget picker that a built-in widget belongs to.
enum class BuiltInWidgetCategory { clocks, calendar, productivity, weather, system, media, files, utilities };

//: Widget picker category
QUAYLINE_OPTION_ENUMERATION(BuiltInWidgetCategory, rawValue, {BuiltInWidgetCategory::clocks, "clocks", "Clocks & Time"},
                            {BuiltInWidgetCategory::calendar, "calendar", "Calendar"},
                            {BuiltInWidgetCategory::productivity, "productivity", "Productivity"},
                            {BuiltInWidgetCategory::weather, "weather", "Weather"},
                            {BuiltInWidgetCategory::system, "system", "System"},
                            {BuiltInWidgetCategory::media, "media", "Media & Audio"},
                            {BuiltInWidgetCategory::files, "files", "Apps & Files"},
                            {BuiltInWidgetCategory::utilities, "utilities", "Utilities"});

// The localized picker title of a category.
inline QString builtInWidgetCategoryTitle(BuiltInWidgetCategory category) {
    return OptionEnumeration<BuiltInWidgetCategory>::label(category);
}

} // namespace quayline
