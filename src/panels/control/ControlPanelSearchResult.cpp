/*
 * Builds the four kinds of search result from their sources. Each factory composes the id before
 * it moves the source into the result, since a moved-from source can no longer be relied on for
 * it; an action with id "lock" gets "action:lock".
 */
#include "panels/control/ControlPanelSearchResult.h"

namespace quayline {

ControlPanelSearchResult ControlPanelSearchResult::drawerItem(DockItem item) {
    QString id = QStringLiteral("item:") + item.id();
    return {std::move(id), std::move(item)};
}

ControlPanelSearchResult ControlPanelSearchResult::quickAction(ActionButtonItem action) {
    QString id = QStringLiteral("action:") + action.id;
    return {std::move(id), std::move(action)};
}

ControlPanelSearchResult ControlPanelSearchResult::window(WindowPreview preview) {
    QString id = QStringLiteral("window:") + preview.id;
    return {std::move(id), std::move(preview)};
}

ControlPanelSearchResult ControlPanelSearchResult::application(AppLauncherResult app) {
    QString id = QStringLiteral("app:") + app.id;
    return {std::move(id), std::move(app)};
}

} // namespace quayline
