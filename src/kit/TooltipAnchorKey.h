#pragma once

#include "kit/AnchorPref.h"
#include "kit/TooltipData.h"

namespace quayline {

// The tag under which dock icons publish their tooltip requests.
struct TooltipAnchorKey {
    using Value = TooltipData;
};

using TooltipAnchorPref = AnchorPref<TooltipAnchorKey>;

} // namespace quayline
