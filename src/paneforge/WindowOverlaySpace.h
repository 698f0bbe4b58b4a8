#pragma once

#include "paneforge/ProcessEvent.h"
#include "paneforge/SkyLightConnectionNotifier.h"
#include "platform/Scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// The layer our dock and panel windows live in. It rests at level 0 (no effect) and is raised to its
// elevated level while the application holds it, for 1 s after the hold ends, around a focus request that
// switches spaces, and, when asked to rest elevated, all the time except during a drag or while another
// process's pop-up menu overlaps one of our windows. Main thread.
//
// The facade's focus requests and process events reach it through handleFocusRequest and
// handleProcessEvent; the desktop's global mouse buttons and drag state through a PointerSource.
class WindowOverlaySpace : public QObject {
    Q_OBJECT
public:
    struct PointerSource {
        // Installs a global monitor of mouse-downs and -ups (event types 1, 2, 3, 4, 25, 26); false when the
        // desktop refuses it.
        std::function<bool(std::function<void(int eventType)>)> installMonitor;
        std::function<void()> removeMonitor;
        std::function<bool()> isButtonPressed;
        // Changes whenever a drag puts something on the drag pasteboard.
        std::function<int64_t()> dragChangeCount;
    };

    // Throws WindowSpaceError operationUnavailable("SLSSpaceCreate") when no layer can be made. A negative
    // level counts as 0, and 0 never raises the layer.
    WindowOverlaySpace(platform::Platform& platform, int32_t elevatedLevel, PointerSource pointer = {},
                       QObject* parent = nullptr);
    ~WindowOverlaySpace() override;

    uint64_t id() const { return m_id; }
    int32_t elevatedLevel() const { return m_elevatedLevel; }
    int32_t currentLevel() const { return m_currentLevel; }
    bool restsElevated() const { return m_restsElevated; }
    bool held() const { return m_held; }
    QList<uint32_t> coveringWindows() const { return m_coveringWindows.keys(); }

    void add(QWindow* window);
    void setRestsElevated(bool value);
    void setHeld(bool value);

    // A window the package is about to focus.
    void handleFocusRequest(uint32_t windowID);
    void handleProcessEvent(const ProcessEvent& event);

private:
    void refreshLevel();
    void setLevel(int32_t level);
    void scheduleReleaseCommit(double delay);
    void cancelReleaseCommit();
    bool startMouseMonitoring();
    void stopMouseMonitoring();
    void handleMouseEvent(int eventType);
    void dragTick();
    void dragSettle();
    void scheduleDragCheck(void (WindowOverlaySpace::*step)(), double delay);
    void cancelDragCheck();
    void handleMembershipChange(SkyLightEvent event, const QByteArray& data);
    bool isCoveringWindow(uint32_t windowID) const;

    platform::Platform& m_platform;
    uint64_t m_id = 0;
    int32_t m_elevatedLevel = 0;
    bool m_restsElevated = false;
    int32_t m_currentLevel = 0;
    bool m_held = false;
    std::optional<platform::Scheduler::Token> m_commitRelease;
    bool m_elevatedAtRest = false;
    PointerSource m_pointer;
    bool m_monitoring = false;
    int64_t m_dragPasteboardBaseline = 0;
    bool m_dragInFlight = false;
    std::optional<platform::Scheduler::Token> m_dragCheck;
    std::unique_ptr<SkyLightConnectionNotifier> m_membershipNotifier;
    QList<QPointer<QWindow>> m_members;
    QHash<uint32_t, int64_t> m_coveringWindows;
};

} // namespace paneforge
