#pragma once

#include "model/DockItem.h"
#include "model/DockItemIconPresentation.h"
#include "platform/RunningApp.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// Everything an app cell of a dock bar needs, fixed once built.
struct DockAppState {
    using IconScales = std::map<QString, double>;

    QString id;
    QString key; // bundle identifier, or a name when there is none
    QString name;
    DockItemIconPresentation iconPresentation;
    SharedIconImage icon;
    QList<QColor> cardTintColors;
    QString bundleIdentifier;
    std::optional<platform::RunningApp> runningApp;
    std::optional<pid_t> pid;
    std::optional<DockItem> pinnedItem;
    std::optional<quint32> windowID;

    // A running app that is not pinned.
    static DockAppState fromRunningApp(const platform::Platform& platform, const platform::RunningApp& app,
                                       const IconScales& customIconScales, bool cardTintEnabled,
                                       double customIconInsetPadding, double customIconBaseSize);
    // One window of a running, unpinned app as a cell of its own.
    static DockAppState fromRunningAppWindow(const platform::Platform& platform, const platform::RunningApp& app,
                                             quint32 windowID, const std::optional<QString>& windowTitle,
                                             const IconScales& customIconScales, bool cardTintEnabled,
                                             double customIconInsetPadding, double customIconBaseSize);
    // A pinned app item, running or not.
    static DockAppState fromPinnedItem(const platform::Platform& platform, const DockItem& item,
                                       const std::optional<platform::RunningApp>& runningApp,
                                       const IconScales& customIconScales, const QList<QColor>& cardTintColors,
                                       double customIconInsetPadding, double customIconBaseSize);
    // One window of a running pinned app as a cell of its own.
    static DockAppState fromPinnedItemWindow(const platform::Platform& platform, const DockItem& item,
                                             const platform::RunningApp& runningApp, quint32 windowID,
                                             const std::optional<QString>& windowTitle,
                                             const IconScales& customIconScales, const QList<QColor>& cardTintColors,
                                             double customIconInsetPadding, double customIconBaseSize);

    static QString resolveName(const platform::Platform& platform, const QString& fallback,
                               const std::optional<platform::RunningApp>& runningApp,
                               const std::optional<DockItem>& pinnedItem);

    // The click of an app cell: opens a pinned app that is not running (through `openItem`), only
    // activates an app kept away from accessibility, else asks the workspace to open the application,
    // which brings the running one forward.
    void activateOrLaunch(platform::Platform& platform, const std::function<void(const DockItem&)>& openItem) const;
    bool isAccessibilityExcluded() const;
    // The pids of the tracked applications with this cell's key, in their order.
    QList<pid_t> runningInstancePIDs(const platform::Platform& platform,
                                     const QList<platform::RunningApp>& trackedApplications) const;

    // At most two colours of the icon, cached per app key, custom-icon version and colour scheme for
    // 300 seconds. Main thread.
    static QList<QColor> iconTintColors(const platform::Platform& platform, const QString& appKey,
                                        const SharedIconImage& icon);
    static constexpr double tintCacheLifetime = 300; // seconds
    static constexpr int tintCachePruneThreshold = 255;
    // Empties the tint cache (tests).
    static void clearTintCache();
    static int tintCacheSize();

    // Decides whether a cell is redrawn: ids, the identity of the picture, pids, custom icon path
    // and scale, tints and the pinned item's custom icon path.
    bool operator==(const DockAppState& other) const;
};

} // namespace quayline
