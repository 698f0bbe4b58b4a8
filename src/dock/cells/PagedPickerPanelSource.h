#pragma once

#include "dock/cells/PagedDockControl.h"

#include <QPointer>

#include <vector>

namespace quayline {

class PagedScrollState;

// What a paged control's picker list is made from: the control's items and its paged state, whose current item
// the list highlights while it is active. The picker view registers with the panel host under `panelKind`.
struct PagedPickerPanelSource {
    static constexpr const char* panelKind = "pagedPicker";

    std::vector<PagedDockControlItem> items;
    QPointer<PagedScrollState> state;
};

} // namespace quayline
