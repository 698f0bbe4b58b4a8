#pragma once

#include "model/AppGroupRuntime.h"
#include "model/DockAppState.h"
#include "model/DockItem.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockZone.h"
#include "model/OrphanedWindowState.h"
#include "model/WidgetStackConfig.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// One cell of a dock bar, rebuilt on every resolution of the bar's contents. Only the fields of its
// kind are set.
struct DockIconModel {
    enum class Kind {
        app,
        folder,
        file,
        url,
        appGroup,
        separator,
        spacer,
        widgetStack,
        minimizedWindow,
        zoneBoundary,
        runningAppsAnchor,
        handoffAnchor
    };

    Kind kind = Kind::spacer;
    DockAppState app;              // app
    DockItem item;                 // folder, file, url, appGroup
    std::vector<DockItem> items;   // appGroup: its members
    DockItemIconPresentation icon; // folder, file, url, appGroup
    AppGroupRuntime runtime;       // appGroup
    QString rawId;                 // separator, spacer
    WidgetStackConfig widgetStack; // widgetStack
    OrphanedWindowState minimizedWindow;
    DockZoneEdge edge = DockZoneEdge::leading; // zoneBoundary

    static DockIconModel fromApp(DockAppState state);
    static DockIconModel fromMinimizedWindow(OrphanedWindowState window);
    // Any item but an app. An app item is a caller's mistake: it is logged and gives an empty gap
    // cell, as app cells are built from a DockAppState.
    static DockIconModel fromItem(const platform::Platform& platform, const DockItem& item,
                                  const DockAppState::IconScales& customIconScales, int runningCount, bool isLaunching,
                                  const QSet<pid_t>& memberPIDs, const QStringList& openMemberIDs,
                                  double customIconInsetPadding, double customIconBaseSize);

    QString id() const;
    // The id of the stored DockItem the cell stands for; several cells can share one (an app shown as one
    // cell per window).
    QString configurationItemID() const;
    bool operator==(const DockIconModel& other) const;
};

// The stack a widget stack reference names: the library's, else the built-in one of that id, else an
// empty stack under the id.
WidgetStackConfig widgetStackConfig(const DockItem& item);

// The group's members with the open ones first, in the order given, then the rest in stored order.
std::vector<DockItem> orderedAppGroupMembers(const std::vector<DockItem>& items, const QStringList& openMemberIDs);

} // namespace quayline
