#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How dock icons magnify under the pointer.
enum class MagnificationStyle { scale, wave, bounce };

QUAYLINE_OPTION_ENUMERATION(MagnificationStyle, rawValue, {MagnificationStyle::scale, "scale"},
                            {MagnificationStyle::wave, "wave"}, {MagnificationStyle::bounce, "bounce"});

} // namespace quayline
