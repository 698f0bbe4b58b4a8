#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What backs every widget.
enum class WidgetCardBackgroundFill { standard, solidColor, image };

QUAYLINE_OPTION_ENUMERATION(WidgetCardBackgroundFill, rawValue, {WidgetCardBackgroundFill::standard, "standard"},
                            {WidgetCardBackgroundFill::solidColor, "solidColor"},
                            {WidgetCardBackgroundFill::image, "image"});

} // namespace quayline
