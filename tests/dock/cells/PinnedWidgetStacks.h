#pragma once

#include "model/DockItem.h"
#include "model/DockProfileManager.h"
#include "model/WidgetStackConfig.h"

#include <vector>

namespace quayline::test {

// Adds the stacks to the library and makes them, in order, the active profile's pinned items.
inline void pinWidgetStacks(DockProfileManager& profiles, const std::vector<WidgetStackConfig>& stacks) {
    std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
    std::vector<DockItem> pinned;
    for (const WidgetStackConfig& stack : stacks) {
        library.push_back(stack);
        pinned.push_back(DockItem::widgetStackReference(stack.id));
    }
    profiles.setWidgetStackLibrary(library);
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
}

} // namespace quayline::test
