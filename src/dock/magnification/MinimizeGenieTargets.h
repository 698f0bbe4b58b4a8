#pragma once

#include "model/DockAppState.h"
#include "model/DockIconModel.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "settings/store/DockPosition.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

class DockFrameRegistry;

// Where a window's genie ends: its icon's frame as shown now (global, bottom-left origin, points) and the edge
// of the dock it is on.
struct MinimizeGenieTarget {
    QRectF frame;
    DockPosition position = DockPosition::bottom;
    bool operator==(const MinimizeGenieTarget&) const = default;
};

// The icon-frame resolvers of the docks on screen, by the stable identifier of their screen. Only the dock view
// of a display knows its icons, so each registers one while it is on screen. Main thread.
class MinimizeGenieTargets {
public:
    using Resolver = std::function<std::optional<MinimizeGenieTarget>(const paneforge::CapturedWindow&)>;

    // Replaces the key's entry.
    void registerResolver(const QString& screenKey, const QUuid& generation, Resolver resolve);
    // Leaves the entry of a newer view of the same screen in place.
    void unregister(const QString& screenKey, const QUuid& generation);
    std::optional<MinimizeGenieTarget> resolve(const paneforge::CapturedWindow& window, const QString& screenKey) const;
    bool hasResolver(const QString& screenKey) const { return m_resolvers.contains(screenKey); }

private:
    struct Entry {
        QUuid generation;
        Resolver resolve;
    };
    QHash<QString, Entry> m_resolvers;
};

// A 48-point square in the middle of the dock's edge of a screen frame (bottom-left origin).
MinimizeGenieTarget fallbackGenieTarget(const QRectF& screenFrame, DockPosition position);

// What one dock view hands its resolver, read each time it runs so it is current.
struct DockGenieSource {
    DockPosition position = DockPosition::bottom;
    std::function<const std::vector<DockIconModel>&()> pinnedIcons;
    std::function<const QList<DockAppState>&()> runningApps;
    const DockFrameRegistry* frames = nullptr;
    // The icon's frame as magnification shows it now; the frame itself where nothing moves it.
    std::function<QRectF(const QString& key, const QRectF& frame)> magnifiedFrame;
    double effectiveIconSize = 48;
};

// The icon that stands for the window on that dock: a cell bound to the window first, then its app's icons,
// pinned before running, also on the shelf's running page; else an icon-sized square in the middle of the dock.
std::optional<MinimizeGenieTarget> resolveDockGenieTarget(const paneforge::CapturedWindow& window,
                                                          const DockGenieSource& source);

} // namespace quayline
