#pragma once

#include "core/MutableBox.h"
#include "model/DockConfiguration.h"
#include "model/DockItemIconMetrics.h"
#include "settings/store/RunningAppSortOrder.h"

#include <QString>

#include <optional>
#include <set>

namespace quayline {

struct DockSettings;

// The settings a bar's cells are resolved from, with the profile its display shows. Two inputs are equal
// when every field is; the bar resolves again only when they, or the pinned items, changed.
struct DockIconResolutionInputs {
    DockItemIconMetrics iconMetrics;
    QString profileId;
    bool cardTintEnabled = false;
    bool showWindowlessRunningApps = false;
    bool showAppLessMinimizedWindows = false;
    bool surfaceAllMinimizedWindows = false;
    bool showGroupedAppsWhenRunning = false;
    RunningAppSortOrder runningAppSortOrder = RunningAppSortOrder::processStartTime;
    bool sortOpenAppGroupMembersFirst = false;
    std::set<QString> hiddenRunningApps;   // bundle identifiers
    std::set<QString> ungroupedWindowApps; // bundle identifiers

    // From the snapshot: its configured icon size (not the fitted one) and the display's profile id.
    static DockIconResolutionInputs fromSettings(const DockSettings& settings, QString profileId);

    bool operator==(const DockIconResolutionInputs&) const = default;
};

// What the last resolution of a bar was computed from; writing them redraws nothing.
using DockIconResolutionInputsBox = MutableBox<std::optional<DockIconResolutionInputs>>;
using DockConfigurationBox = MutableBox<std::optional<DockConfiguration>>;

} // namespace quayline
