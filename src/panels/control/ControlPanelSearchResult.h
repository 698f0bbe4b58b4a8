#pragma once

#include "model/ActionButtonItem.h"
#include "model/DockItem.h"
#include "services/search/AppLauncherResult.h"
#include "services/window/WindowPreview.h"

#include <QString>

#include <variant>

namespace quayline {

// One row of the Control Center's search: a pinned item, a quick action, an open window or an installed
// application. The id is the kind's prefix and the source's own id, so that the same thing keeps its id across
// searches.
struct ControlPanelSearchResult {
    // In this order: the source's index in `Source`.
    enum class Kind { drawerItem, quickAction, window, application };
    using Source = std::variant<DockItem, ActionButtonItem, WindowPreview, AppLauncherResult>;

    QString id;
    Source source;

    Kind kind() const { return Kind(source.index()); }

    static ControlPanelSearchResult drawerItem(DockItem item);
    static ControlPanelSearchResult quickAction(ActionButtonItem action);
    static ControlPanelSearchResult window(WindowPreview preview);
    static ControlPanelSearchResult application(AppLauncherResult app);
};

} // namespace quayline
