#pragma once

#include "dock/DockWorkItem.h"

namespace quayline {

// The one pending delayed hover step (entry or exit) of one control: scheduling replaces the pending step,
// and the holder cancels it when it goes away. The dock's work item is exactly that.
using DockHoverScheduledWork = DockWorkItem;

} // namespace quayline
