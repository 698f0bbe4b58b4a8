#pragma once

#include "platform/Accessibility.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::sim {

class SimAccessibilityObserver;
class SimWindowServer;
class SimWorkspace;
class VirtualTime;

// The accessibility trees of the simulated apps. Window elements (with their close, minimize and
// zoom buttons) mirror the SimWindowServer's windows and act on them; other elements (a Dock's
// tiles, menus) are generic nodes that tests or other sim facilities build with addElement. Element
// ids are small numbers handed out in order, so elementWithIdentifier reaches every element, listed
// or not. An app that stops answering makes every call through its elements wait the messaging
// time-out and give cannotComplete; once a test controls time, the wait costs only the caller's
// time (VirtualTime::holdUp).
//
//     auto& ax = desktop.accessibility();
//     ax.setResponding(pid, false);
//     ax.overrideWindowAttribute(window, "AXSubrole", QStringLiteral("AXDialog"));
class SimAccessibility : public Accessibility {
    Q_OBJECT
public:
    SimAccessibility(SimWindowServer& windows, SimWorkspace& workspace, std::shared_ptr<VirtualTime> time);
    ~SimAccessibility() override;

    std::optional<AccessibilityElement> elementWithIdentifier(pid_t pid, quint64 identifier) override;
    AccessibilityResult copyAttribute(const AccessibilityElement& element, const QString& attribute,
                                      AccessibilityValue* value) override;
    AccessibilityResult setAttribute(const AccessibilityElement& element, const QString& attribute,
                                     const AccessibilityValue& value) override;
    AccessibilityResult performAction(const AccessibilityElement& element, const QString& action) override;
    AccessibilityResult windowID(const AccessibilityElement& element, uint32_t* windowID) override;
    std::unique_ptr<AccessibilityObserver> createObserver(pid_t pid, AccessibilityResult* result = nullptr) override;

    // Scripting. Any thread.
    // An app that does not answer: every call gives cannotComplete after the caller's time-out.
    void setResponding(pid_t pid, bool responding);
    // An app that answers late; a delay at or past the caller's time-out is the same as not answering.
    void setResponseDelay(pid_t pid, std::chrono::milliseconds delay);
    // The element of a window (nothing for an unknown window).
    std::optional<AccessibilityElement> windowElement(WindowId window);
    // A window left out of its app's "AXWindows" (still reachable by id).
    void setWindowListed(WindowId window, bool listed);
    // A window element whose window number cannot be read (windowID fails).
    void setWindowNumberReadable(WindowId window, bool readable);
    // Replaces what the window element answers for one attribute; nothing restores it, and a
    // std::monostate value makes the attribute missing.
    void overrideWindowAttribute(WindowId window, const QString& attribute, std::optional<AccessibilityValue> value);
    // What a manager does with a move or resize of a maximized window.
    enum class MaximizedMove { ignored, unmaximizes };
    // A window manager that maximizes the window to `frame` and then, as some do, ignores moves and resizes of it until
    // it is un-maximized ("AXMaximized" false), which gives the window back the frame it had before; or, as others do,
    // takes a move or resize for an un-maximize and applies it.
    void maximizeWindow(WindowId window, QRectF frame, MaximizedMove move = MaximizedMove::ignored);
    // Makes notification registration fail with `result` for this app (success restores it).
    void setRegistrationResult(pid_t pid, const QString& notification, AccessibilityResult result);

    // Generic elements: a child of `parent` (an application or another generic element) with its
    // attributes ("AXRole", "AXSubrole", ...). "AXChildren" and "AXParent" are kept by the tree.
    AccessibilityElement addElement(const AccessibilityElement& parent, QHash<QString, AccessibilityValue> attributes);
    bool setElementAttribute(const AccessibilityElement& element, const QString& attribute,
                             std::optional<AccessibilityValue> value);
    // What the element does for an action; without a handler the action is unsupported.
    void setActionHandler(const AccessibilityElement& element, const QString& action,
                          std::function<AccessibilityResult()> handler);
    // Removes the element and its children (observers hear "AXUIElementDestroyed").
    bool removeElement(const AccessibilityElement& element);
    // Tells the observers of the element's app (main thread; queued when called elsewhere).
    void postNotification(const AccessibilityElement& element, const QString& notification);

    // Called on the calling thread at the start of every call into an app's tree (empty: none), so
    // that tests see which threads would wait for an app.
    void setCallObserver(std::function<void(const AccessibilityElement& element)> observer);

    // Observers' side.
    bool answers(const AccessibilityElement& element); // waits as the app would
    AccessibilityResult registrationResult(pid_t pid, const QString& notification) const;
    bool elementExists(const AccessibilityElement& element) const;
    void addObserver(SimAccessibilityObserver* observer);
    void removeObserver(SimAccessibilityObserver* observer);

private:
    enum class Kind { window, closeButton, minimizeButton, zoomButton, generic };
    struct Node {
        pid_t pid = 0;
        Kind kind = Kind::generic;
        WindowId window = 0;
        AccessibilityElement parent;
        QHash<QString, AccessibilityValue> attributes; // generic only
        QList<quint64> children;                       // generic only
        QHash<QString, std::function<AccessibilityResult()>> actions;
    };
    struct WindowExtras {
        bool listed = true;
        bool numberReadable = true;
        QHash<QString, std::optional<AccessibilityValue>> overrides;
        std::optional<QRectF> unmaximizedFrame; // set while maximized
        MaximizedMove maximizedMove = MaximizedMove::ignored;
    };
    bool isMaximized(WindowId window) const;
    // Whether a move or resize of the window is refused while it is maximized; one that is not ends the maximize.
    bool refusesMaximizedMove(WindowId window);

    quint64 idFor(pid_t pid, WindowId window, Kind kind); // with m_lock held
    AccessibilityElement elementFor(pid_t pid, WindowId window, Kind kind = Kind::window);
    bool appExists(pid_t pid) const;
    QList<WindowInfo> windowsOf(pid_t pid) const; // front to back
    std::optional<WindowId> mainWindowOf(pid_t pid) const;
    std::optional<WindowId> focusedWindowOf(pid_t pid) const;
    AccessibilityResult applicationAttribute(pid_t pid, const QString& attribute, AccessibilityValue* value);
    AccessibilityResult windowAttribute(pid_t pid, const Node& node, const QString& attribute,
                                        AccessibilityValue* value);
    void removeGenericLocked(quint64 id, QList<AccessibilityElement>& removed);
    void onWindowCreated(const WindowInfo& window);
    void onWindowChanged(const WindowInfo& window, WindowChanges changes);
    void onWindowDestroyed(WindowId id);
    void onOrderChanged();
    void tell(pid_t pid, const AccessibilityElement& element, const QString& notification);

    SimWindowServer& m_windows;
    SimWorkspace& m_workspace;
    std::shared_ptr<VirtualTime> m_time;

    mutable QMutex m_lock; // everything below but the observers
    quint64 m_nextId = 1;
    QHash<quint64, Node> m_nodes;
    QHash<std::pair<WindowId, int>, quint64> m_windowIds; // (window, kind) -> element id
    QHash<WindowId, WindowExtras> m_extras;
    QHash<WindowId, WindowInfo> m_known; // last announced facts, for moved/resized and destroyed windows
    QHash<pid_t, std::optional<std::chrono::milliseconds>> m_delays; // nullopt: never answers
    QHash<pid_t, QHash<QString, AccessibilityResult>> m_registrationResults;
    QHash<pid_t, std::pair<std::optional<WindowId>, std::optional<WindowId>>> m_focus; // focused, main
    QHash<pid_t, QList<quint64>> m_appChildren; // generic children of applications
    QHash<pid_t, bool> m_hidden;
    std::function<void(const AccessibilityElement&)> m_callObserver;

    QRecursiveMutex m_observersLock; // recursive: a receiver may end its observer while it is told
    QList<SimAccessibilityObserver*> m_observers;
};

} // namespace platform::sim
