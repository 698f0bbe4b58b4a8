/*
 * Defines the choices for marking open apps as a stored option whose entries have a stored text
 * but no label.
 */
#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How open apps are marked.
enum class RunningAppIndicatorStyle { none, dot, card };

QUAYLINE_OPTION_ENUMERATION(RunningAppIndicatorStyle, rawValue, {RunningAppIndicatorStyle::none, "none"},
                            {RunningAppIndicatorStyle::dot, "dot"}, {RunningAppIndicatorStyle::card, "card"});

} // namespace quayline
