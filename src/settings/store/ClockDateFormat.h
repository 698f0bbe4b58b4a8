#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The date format of the clock widget (the field `dateFormat` of its settings).
enum class ClockDateFormat { system, monthDay, dayMonth };

QUAYLINE_OPTION_ENUMERATION(ClockDateFormat, json, {ClockDateFormat::system, "system"},
                            {ClockDateFormat::monthDay, "monthDay"}, {ClockDateFormat::dayMonth, "dayMonth"});

} // namespace quayline
