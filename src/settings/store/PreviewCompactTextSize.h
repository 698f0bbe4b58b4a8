#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The size of a row's title text.
enum class PreviewCompactTextSize { automatic, extraSmall, small, medium, large, extraLarge };

//: Compact preview title text size
QUAYLINE_OPTION_ENUMERATION(PreviewCompactTextSize, json, {PreviewCompactTextSize::automatic, "automatic", "Automatic"},
                            {PreviewCompactTextSize::extraSmall, "extraSmall", "Extra Small"},
                            {PreviewCompactTextSize::small, "small", "Small"},
                            {PreviewCompactTextSize::medium, "medium", "Medium"},
                            {PreviewCompactTextSize::large, "large", "Large"},
                            {PreviewCompactTextSize::extraLarge, "extraLarge", "Extra Large"});

} // namespace quayline
