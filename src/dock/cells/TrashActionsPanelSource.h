#pragma once

#include "kit/PanelSpacingMetrics.h"

#include <functional>

namespace quayline {

// What the Trash tile's actions panel is made from. The tile fills it on a secondary click; the panel, above the
// dock, registers with the panel host under `panelKind`.
struct TrashActionsPanelSource {
    static constexpr const char* panelKind = "trashActions";

    PanelSpacingMetrics spacingMetrics;
    bool hasItems = true; // read when the panel opens
    std::function<void()> onEmptyTrash;
    std::function<void()> onDismiss;
};

} // namespace quayline
