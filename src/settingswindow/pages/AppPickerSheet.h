#pragma once

#include "model/DockConfiguration.h"
#include "services/search/AppLauncherResult.h"
#include "settingswindow/pages/AppPickerContext.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

class SearchableAppPickerView;

// What the Apps & Profiles page hands its picker sheet: where apps already are in the selected profile, what adding
// and moving do for a context, and how the sheet goes away (clearing the page's picker context).
struct AppPickerSheetActions {
    std::function<DockConfiguration::AppKeyLocation(const QString& appKey)> location;
    std::function<void(const AppPickerContext&, const QList<AppLauncherResult>& chosen)> add;
    std::function<void(const AppPickerContext&, const QString& appKey)> moveHere;
    std::function<void()> close;
    // The open panel fallback; none shows no button.
    std::function<void()> useFinder;
};

// "Add Apps to Group", "Link RovOzuvi Apps", "Add Applications" or "New App Group".
QString appPickerSheetTitle(const AppPickerContext& context);

// The picker sheet for a context, not yet shown. Adding to a group offers "Move here" for apps placed elsewhere
// and marks the group's own apps added; RovOzuvi links apps wherever they are, so every app reads as not placed.
// Cancel and Add close the sheet through `close` (Add after `add`); a move leaves it open. `close` runs inside the
// sheet's own handlers: it takes the sheet away with `dismiss()` and `deleteLater()`.
SearchableAppPickerView* makeAppPickerSheet(platform::Platform& platform, const AppPickerContext& context,
                                            AppPickerSheetActions actions, QWidget* parent);

} // namespace quayline
