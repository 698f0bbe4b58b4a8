#pragma once

#include "paneforge/AXUIElement.h"
#include "paneforge/ScreenshotService.h"
#include "paneforge/WindowCaptureQuality.h"
#include "paneforge/dock/WindowPreviewCache.h"
#include "platform/SerialQueue.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

class DockAXObserver;

// A window minimized into the Dock, tied to its window-server window.
struct DockMinimizedWindow {
    QString id; // "win:" + window id
    std::optional<uint32_t> windowID;
    int32_t ownerPID = 0;
    QString title;
    std::optional<QImage> preview;

    // Ids, titles and whether both have a preview; not the pixels.
    bool operator==(const DockMinimizedWindow& other) const {
        return id == other.id && title == other.title && preview.has_value() == other.preview.has_value();
    }
};

// Lists the windows minimized into the Dock (its "AXMinimizedWindowDockItem" tiles, tied to windows by
// title) with a preview captured once, in the order they were first seen, and restores one by pressing
// its tile. Where the desktop has no Dock, the minimized (iconic) windows of the window server are
// listed instead and restored through their own element; their pixels are gone while minimized, so
// they are listed without waiting for a preview. A window whose image cannot be captured at all is
// listed without one once the retries are spent, rather than never. Start, stop, restore and the settings from the main
// thread; scans, captures and presses run on the tracker's queue, where the lists are sent.
class OrphanedWindowTracker : public QObject {
    Q_OBJECT
public:
    OrphanedWindowTracker(platform::Platform& platform, DockAXObserver& dockObserver, QObject* parent = nullptr);
    ~OrphanedWindowTracker() override;

    void start();
    void stop();
    // Restores the window and hides it from the list at once; an unknown id does nothing.
    void restore(const QString& id);
    void requestRebuild();

    WindowCaptureQuality previewCaptureQuality() const;
    void setPreviewCaptureQuality(WindowCaptureQuality quality);
    int previewResolutionScale() const;
    void setPreviewResolutionScale(int scale);
    // Windows of pids for which it is true are never matched or restored. Set before start.
    void setIsExcluded(std::function<bool(int32_t pid)> isExcluded) { m_isExcluded = std::move(isExcluded); }

    QList<DockMinimizedWindow> windows() const;
    bool isActive() const;

Q_SIGNALS:
    void windowsChanged(const QList<paneforge::DockMinimizedWindow>& windows);

private:
    struct DockItem {
        std::optional<AXUIElement> element; // the Dock tile; none for a window-server window
        QString title;
        std::optional<platform::WindowId> window; // known at once without a Dock
        int32_t pid = 0;
    };
    struct RestoreTarget {
        std::optional<AXUIElement> tile;
        platform::WindowId window = 0;
        int32_t pid = 0;
    };
    using WindowRef = std::pair<platform::WindowId, int32_t>;

    bool usesDockTiles() const;
    QList<DockItem> scanDock() const;
    QList<DockItem> minimizedWindows() const;
    QHash<QString, QList<WindowRef>> windowsByTitle() const;
    int assignFirstSeenOrder(platform::WindowId window);
    void rebuild();
    void scheduleCapture(platform::WindowId window, int attempt);
    void captureDue(platform::WindowId window, int attempt);
    void publish(const QList<DockMinimizedWindow>& windows);
    void send(const QList<DockMinimizedWindow>& windows);
    void resetState();
    bool excluded(int32_t pid) const { return m_isExcluded && m_isExcluded(pid); }

    platform::Platform& m_platform;
    DockAXObserver& m_dockObserver;
    mutable QMutex m_settingsLock; // the service's settings, set on the main thread
    ScreenshotService m_screenshotService;
    std::function<bool(int32_t)> m_isExcluded;
    mutable QMutex m_currentLock;
    QList<DockMinimizedWindow> m_current;
    mutable QMutex m_activeLock;
    bool m_isActive = false;
    mutable QMutex m_elementsLock;
    QHash<QString, RestoreTarget> m_itemElements;
    QList<QMetaObject::Connection> m_windowObservations; // without a Dock

    // On the queue.
    WindowPreviewCache m_previewCache;
    QSet<platform::WindowId> m_scheduledCaptures;
    QSet<platform::WindowId> m_captureFailed; // gave no image three times: listed without a preview
    QSet<QString> m_suppressedIDs;
    bool m_rebuildScheduled = false;
    QHash<platform::WindowId, int> m_firstSeenOrder;
    int m_seenCounter = 0;

    platform::SerialQueue m_queue; // last: finishes its work before the rest goes
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::DockMinimizedWindow)
