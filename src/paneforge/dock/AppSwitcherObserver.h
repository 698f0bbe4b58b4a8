#pragma once

#include "paneforge/AXUIElement.h"
#include "platform/SerialQueue.h"

#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class AccessibilityObserver;
class Platform;
struct RunningApp;
} // namespace platform

namespace paneforge {

// The application highlighted in the system's Command-Tab switcher.
struct AppSwitcherSelection {
    int32_t ownerPID = 0; // 0 when it cannot be resolved
    std::optional<QString> bundleIdentifier;
    std::optional<QString> title;
    QRectF frame; // global, top-left origin of the main screen

    bool operator==(const AppSwitcherSelection&) const = default;
};

struct AppSwitcherEvent {
    enum class Kind { appeared, selectionChanged, dismissed };
    Kind kind = Kind::dismissed;
    std::optional<AppSwitcherSelection> selection; // none for dismissed

    bool operator==(const AppSwitcherEvent&) const = default;
};

// Follows the system Command-Tab switcher ("AXProcessSwitcherList" in the Dock's tree): its appearance,
// the highlighted item and its dismissal. Start, stop and the key notes from the main thread; every
// Accessibility call, the Dock binds included, runs on the observer's queue, so a Dock that stops
// answering never holds up the main thread. Values are sent on the queue.
class AppSwitcherObserver : public QObject {
    Q_OBJECT
public:
    explicit AppSwitcherObserver(platform::Platform& platform, QObject* parent = nullptr);
    ~AppSwitcherObserver() override;

    void start();
    void stop();
    // The host saw Command-Tab: look for the switcher list a few times (8 scans, 0.1 s apart).
    void noteCommandTabPressed();
    void noteCommandReleased();

    // The current value of the selection: none while no switcher is shown.
    std::optional<AppSwitcherSelection> selection() const;
    bool isActive() const;

Q_SIGNALS:
    void selectionValueChanged(const std::optional<paneforge::AppSwitcherSelection>& selection);
    void events(const paneforge::AppSwitcherEvent& event);

private:
    void bindToDock();
    void detachObservers();
    void handleWorkspaceApplication(const platform::RunningApp& app);
    void scheduleScan();
    void scan();
    void probeTick();
    void schedulePoll();
    int32_t liveDockPID() const;
    AXUIElement dockApplicationElement();
    void rebindIfDockChanged(int32_t pid);
    static std::optional<AXUIElement> findSwitcherList(const AXUIElement& element);
    void attachListNotifications(const AXUIElement& list);
    void detachListNotifications(const AXUIElement& list);
    std::optional<AppSwitcherSelection> readSelection(const AXUIElement& list) const;
    std::pair<int32_t, std::optional<QString>> resolveOwner(const AXUIElement& item,
                                                            const std::optional<QString>& title) const;
    void resetSession();
    void sendSelection(const std::optional<AppSwitcherSelection>& selection);
    std::optional<AXUIElement> attachedList() const;
    void setAttachedList(std::optional<AXUIElement> list);

    platform::Platform& m_platform;
    mutable QMutex m_activeLock;
    bool m_isActive = false;
    mutable QMutex m_selectionLock;
    std::optional<AppSwitcherSelection> m_selectionValue;
    mutable QMutex m_listLock;
    std::optional<AXUIElement> m_attachedList;
    QList<QMetaObject::Connection> m_workspaceObservers; // main thread

    // On the queue.
    bool m_scanScheduled = false;
    std::optional<AppSwitcherSelection> m_currentSelection;
    int m_probeTicksRemaining = 0;
    bool m_sessionPolling = false;
    int m_unknownReads = 0;
    std::unique_ptr<platform::AccessibilityObserver> m_observer;
    std::optional<AXUIElement> m_dockApp;
    std::atomic<int32_t> m_dockPID{0};

    QObject m_context;             // main thread: receives the Dock's notifications
    platform::SerialQueue m_queue; // last: finishes its work before the rest goes
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::AppSwitcherSelection)
Q_DECLARE_METATYPE(std::optional<paneforge::AppSwitcherSelection>)
Q_DECLARE_METATYPE(paneforge::AppSwitcherEvent)
