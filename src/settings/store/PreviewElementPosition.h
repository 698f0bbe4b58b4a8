#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The corner or edge centre of a preview card where its buttons or its title sit.
enum class PreviewElementPosition { topLeading, topCenter, topTrailing, bottomLeading, bottomCenter, bottomTrailing };

//: Preview element position
QUAYLINE_OPTION_ENUMERATION(PreviewElementPosition, json,
                            {PreviewElementPosition::topLeading, "topLeading", "Top Leading"},
                            {PreviewElementPosition::topCenter, "topCenter", "Top Center"},
                            {PreviewElementPosition::topTrailing, "topTrailing", "Top Trailing"},
                            {PreviewElementPosition::bottomLeading, "bottomLeading", "Bottom Leading"},
                            {PreviewElementPosition::bottomCenter, "bottomCenter", "Bottom Center"},
                            {PreviewElementPosition::bottomTrailing, "bottomTrailing", "Bottom Trailing"});

} // namespace quayline
