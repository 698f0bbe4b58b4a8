#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What resting the pointer on a dock preview card does.
enum class PreviewHoverAction { none, previewFullSize };

//: Preview hover action option
QUAYLINE_OPTION_ENUMERATION(PreviewHoverAction, json, {PreviewHoverAction::none, "none", "No Action"},
                            {PreviewHoverAction::previewFullSize, "previewFullSize", "Show Full-Size Window"});

} // namespace quayline
