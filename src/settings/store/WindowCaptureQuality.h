#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The resolution at which window thumbnails are captured.
enum class WindowCaptureQuality { nominal, best };

QUAYLINE_OPTION_ENUMERATION(WindowCaptureQuality, rawValue, {WindowCaptureQuality::nominal, "nominal"},
                            {WindowCaptureQuality::best, "best"});

} // namespace quayline
