/*
 * Builds a stack's context by clamping the requested index and copying out the active instance and
 * its type.
 */
#include "dock/cells/WidgetStackContext.h"

#include <algorithm>

namespace quayline {

WidgetStackContext WidgetStackContext::make(std::vector<WidgetInstance> instances, int requestedIndex) {
    WidgetStackContext context;
    const int count = int(instances.size());
    // With three instances, 7 gives 2 and -1 gives 0. With none, the upper bound is -1, so the
    // outer max must come last to give 0, which then fails the check below.
    context.activeIndex = std::max(std::min(requestedIndex, count - 1), 0);
    if (context.activeIndex < count) {
        context.activeInstance = instances[std::size_t(context.activeIndex)];
        context.activeWidgetId = context.activeInstance->typeId;
    }
    // The move comes last because the active instance is copied from this vector.
    context.instances = std::move(instances);
    return context;
}

} // namespace quayline
