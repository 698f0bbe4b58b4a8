#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How widget stacks are drawn on the dock.
enum class WidgetStackStyle { card, dot };

QUAYLINE_OPTION_ENUMERATION(WidgetStackStyle, rawValue, {WidgetStackStyle::card, "card"},
                            {WidgetStackStyle::dot, "dot"});

} // namespace quayline
