#pragma once

#include "settings/store/OptionEnumeration.h"

namespace paneforge {

// The resolution asked of the window server for a window image.
enum class WindowCaptureQuality { nominal, best };

} // namespace paneforge

namespace quayline {
QUAYLINE_OPTION_ENUMERATION(paneforge::WindowCaptureQuality, rawValue,
                            {paneforge::WindowCaptureQuality::nominal, "nominal"},
                            {paneforge::WindowCaptureQuality::best, "best"});
} // namespace quayline
