#pragma once

#include "core/ProcessStats.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Displays.h"
#include "platform/RunningApp.h"
#include "services/window/WindowPreview.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

class DockNavController;
class KeyboardInputRouter;
class QuaylineService;

// What the live preview content of an app icon's panel is made from. The dock fills it; the preview panel,
// above the dock, registers with the panel host under `panelKind` and builds its view from it.
struct DockLiveWindowPreviewSource {
    static constexpr const char* panelKind = "dockLiveWindowPreviews";

    DockNavController* navController = nullptr;
    std::optional<int> keyboardIndex;
    KeyboardInputRouter* keyboardInputRouter = nullptr;
    QuaylineService* quaylineService = nullptr;
    SharedIconImage appIcon;
    QString appName;
    QList<QColor> highlightColors;
    std::optional<platform::DisplayInfo> screen;
    std::optional<platform::RunningApp> runningApp;
    std::optional<quint32> boundWindowID;
    std::optional<ProcessStats> prefetchedProcessStats;
    // The panel's previews changed (reshow: the panel asks to be placed again); true keeps the panel open
    // without windows.
    std::function<bool(const QList<WindowPreview>& previews, bool reshow)> onPreviewsChanged;
    // A card was chosen: a window id, or minus the pid for the placeholder of an app without windows.
    std::function<void(qint64 id)> onWindowSelected;
    std::function<void()> onDismiss;
};

} // namespace quayline
