#pragma once

#include "widgets/framework/WidgetOptionValues.h"

#include <QTimeZone>

namespace quayline {

// The four clock options of a clock-style instance, read from what the instance stores (never from a declared
// default): a key that is missing or holds another kind of value reads as false, and a zone identifier that is
// empty or names no zone reads as the system's zone.
struct ClockStyleSettings {
    bool use24Hour = false;
    bool showSeconds = false;
    bool showDate = false;
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    static ClockStyleSettings fromOptions(const WidgetOptionValues& options);

    bool operator==(const ClockStyleSettings&) const = default;
};

} // namespace quayline
