#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// When a preview card shows its action buttons or its window title.
enum class PreviewElementVisibility { always, onHover, dimmedOnHover, hidden };

//: Preview element visibility
QUAYLINE_OPTION_ENUMERATION(PreviewElementVisibility, json, {PreviewElementVisibility::always, "always", "Always"},
                            {PreviewElementVisibility::onHover, "onHover", "On Hover"},
                            {PreviewElementVisibility::dimmedOnHover, "dimmedOnHover", "Dimmed → Hover"},
                            {PreviewElementVisibility::hidden, "hidden", "Hidden"});

} // namespace quayline
