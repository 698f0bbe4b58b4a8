/*
 * Answers accessibility queries and actions for simulated applications, from a tree of elements
 * laid over the simulated window server and workspace. Queries that reach an app first pass
 * through answers(), which spends the app's scripted delay in virtual time, then check that the
 * element still exists, then read live window or app facts or scripted attributes. Changes go back
 * to the window server or workspace, whose signals return here and are turned into notifications
 * for the registered observers through tell(). m_lock guards the tree and the scripted state,
 * m_observersLock the observer list.
 */
#include "platform/sim/SimAccessibility.h"

#include "platform/sim/SimAccessibilityObserver.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTime.h"

#include <utility>

#include <QCoreApplication>
#include <QThread>

namespace platform::sim {

namespace {

using namespace std::chrono_literals;

// Takes a node's Kind as an int, so 1 and 2 have to stay the values of the close and minimize
// buttons; every other number answers as the zoom button.
QString buttonSubrole(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("AXCloseButton");
    case 2:
        return QStringLiteral("AXMinimizeButton");
    default:
        return QStringLiteral("AXZoomButton");
    }
}

} // namespace

// The focused window depends on the frontmost application as well as on the window order, so both
// signals lead to onOrderChanged().
SimAccessibility::SimAccessibility(SimWindowServer& windows, SimWorkspace& workspace, std::shared_ptr<VirtualTime> time)
    : m_windows(windows)
    , m_workspace(workspace)
    , m_time(std::move(time)) {
    connect(&m_windows, &WindowServer::windowCreated, this, &SimAccessibility::onWindowCreated);
    connect(&m_windows, &WindowServer::windowChanged, this, &SimAccessibility::onWindowChanged);
    connect(&m_windows, &WindowServer::windowDestroyed, this, &SimAccessibility::onWindowDestroyed);
    connect(&m_windows, &WindowServer::windowOrderChanged, this, &SimAccessibility::onOrderChanged);
    connect(&m_workspace, &Workspace::frontmostApplicationChanged, this, &SimAccessibility::onOrderChanged);
    // applicationChanged also comes for policy and launch-state changes, so the last hidden state
    // is kept per pid and compared. An app not seen before counts as shown: its first signal with
    // isHidden false tells nothing, one with isHidden true tells AXApplicationHidden.
    connect(&m_workspace, &Workspace::applicationChanged, this, [this](const RunningApp& app) {
        bool changed = false;
        {
            QMutexLocker lock(&m_lock);
            changed = m_hidden.value(app.pid, false) != app.isHidden;
            m_hidden[app.pid] = app.isHidden;
        }
        // Told after the block has released m_lock, because tell() takes that lock itself.
        if (changed)
            tell(app.pid, applicationElement(app.pid),
                 app.isHidden ? QStringLiteral("AXApplicationHidden") : QStringLiteral("AXApplicationShown"));
    });
}

SimAccessibility::~SimAccessibility() = default;

// ---- scripting

void SimAccessibility::setResponding(pid_t pid, bool responding) {
    // m_delays holds three cases: no entry answers at once, a duration answers late, and an empty
    // optional does not answer at all. Making an app respond again therefore also drops a delay
    // set by setResponseDelay().
    QMutexLocker lock(&m_lock);
    if (responding)
        m_delays.remove(pid);
    else
        m_delays.insert(pid, std::nullopt);
}

void SimAccessibility::setResponseDelay(pid_t pid, std::chrono::milliseconds delay) {
    QMutexLocker lock(&m_lock);
    // Zero or less removes the entry, which also revives an app that setResponding() had silenced.
    if (delay <= 0ms)
        m_delays.remove(pid);
    else
        m_delays.insert(pid, delay);
}

void SimAccessibility::setCallObserver(std::function<void(const AccessibilityElement& element)> observer) {
    QMutexLocker lock(&m_lock);
    m_callObserver = std::move(observer);
}

// Decides whether the app replies in time and spends the waiting time. With a timeout of 250 ms, a
// delay of 100 ms waits 100 ms and answers; a delay of 250 ms or more, or an app that does not
// respond, waits the full 250 ms and gives false.
bool SimAccessibility::answers(const AccessibilityElement& element) {
    std::optional<std::chrono::milliseconds> delay = 0ms;
    std::function<void(const AccessibilityElement&)> callObserver;
    {
        QMutexLocker lock(&m_lock);
        if (auto it = m_delays.constFind(element.pid); it != m_delays.cend()) delay = *it;
        callObserver = m_callObserver;
    }
    // Called from a copy with m_lock released, so the observer may call back into this object,
    // even to change the tree or the delays. The delay was read before, so a change made here
    // counts from the next call on.
    if (callObserver) callObserver(element);
    const auto timeout = effectiveTimeout(element);
    const bool answered = delay && *delay < timeout;
    const auto wait = answered ? *delay : timeout;
    m_time->holdUp(wait);
    return answered;
}

// Nothing when the window server knows no owner for the window; otherwise the same id on every
// call for one window, since idFor() remembers it.
std::optional<AccessibilityElement> SimAccessibility::windowElement(WindowId window) {
    const auto owner = m_windows.ownerPid(window);
    if (!owner) return std::nullopt;
    return elementFor(*owner, window);
}

// An unlisted window is left out of the app's AXWindows and AXChildren, but its element still
// exists and answers when reached by windowElement() or by its identifier.
void SimAccessibility::setWindowListed(WindowId window, bool listed) {
    QMutexLocker lock(&m_lock);
    m_extras[window].listed = listed;
}

// When not readable, windowID() reports failure for the window's element although its other
// attributes still answer.
void SimAccessibility::setWindowNumberReadable(WindowId window, bool readable) {
    QMutexLocker lock(&m_lock);
    m_extras[window].numberReadable = readable;
}

// Without a value the override is dropped and the live window fact shows again. A value holding
// std::monostate is an override too: it makes the attribute answer noValue.
void SimAccessibility::overrideWindowAttribute(WindowId window, const QString& attribute,
                                               std::optional<AccessibilityValue> value) {
    QMutexLocker lock(&m_lock);
    if (value)
        m_extras[window].overrides.insert(attribute, std::move(value));
    else
        m_extras[window].overrides.remove(attribute);
}

// Plays the window manager maximizing a window: the frame from before is kept as the one to
// restore, and its presence is what marks the window maximized. Unknown windows are ignored.
void SimAccessibility::maximizeWindow(WindowId window, QRectF frame, MaximizedMove move) {
    const auto info = m_windows.window(window);
    if (!info) return;
    {
        QMutexLocker lock(&m_lock);
        WindowExtras& extras = m_extras[window];
        // Only the first call keeps the frame. A window at 400x300 maximized to 1920x1080 and then
        // to 1920x1040 still returns to 400x300.
        if (!extras.unmaximizedFrame) extras.unmaximizedFrame = info->frame;
        extras.maximizedMove = move;
    }
    // Changed after the lock is released, since the change can come back through
    // onWindowChanged(), which takes m_lock. The kept frame is already in place, so isMaximized()
    // is true by the time observers hear of the move.
    m_windows.changeWindow(window, [&](WindowInfo& w) { w.frame = frame; });
}

bool SimAccessibility::isMaximized(WindowId window) const {
    QMutexLocker lock(&m_lock);
    return m_extras.value(window).unmaximizedFrame.has_value();
}

// Not a plain query: unless the window ignores moves while maximized, asking also forgets the kept
// frame, so the window counts as no longer maximized and the caller goes on to move or size it.
// Call it only when a move or resize is really being attempted.
bool SimAccessibility::refusesMaximizedMove(WindowId window) {
    QMutexLocker lock(&m_lock);
    WindowExtras& extras = m_extras[window];
    if (!extras.unmaximizedFrame) return false;
    if (extras.maximizedMove == MaximizedMove::ignored) return true;
    extras.unmaximizedFrame.reset();
    return false;
}

// Success is stored as the absence of an entry, which is also what registrationResult() assumes
// for a pid or notification it does not find.
void SimAccessibility::setRegistrationResult(pid_t pid, const QString& notification, AccessibilityResult result) {
    QMutexLocker lock(&m_lock);
    if (result == AccessibilityResult::success)
        m_registrationResults[pid].remove(notification);
    else
        m_registrationResults[pid].insert(notification, result);
}

AccessibilityResult SimAccessibility::registrationResult(pid_t pid, const QString& notification) const {
    QMutexLocker lock(&m_lock);
    return m_registrationResults.value(pid).value(notification, AccessibilityResult::success);
}

// Adds a scripted element below an application or another node. Ids come from the same counter as
// those of windows and buttons, so the two sorts do not collide.
AccessibilityElement SimAccessibility::addElement(const AccessibilityElement& parent,
                                                  QHash<QString, AccessibilityValue> attributes) {
    QMutexLocker lock(&m_lock);
    const quint64 id = m_nextId++;
    Node node;
    node.pid = parent.pid;
    node.kind = Kind::generic;
    node.parent = {parent.pid, parent.id, {}};
    node.attributes = std::move(attributes);
    m_nodes.insert(id, node);
    // Applications have no node of their own; their children are kept by pid in m_appChildren, and
    // that entry alone is enough for appExists().
    if (parent.isApplication())
        m_appChildren[parent.pid].append(id);
    else if (auto it = m_nodes.find(parent.id); it != m_nodes.end())
        it->children.append(id);
    return {parent.pid, id, {}};
}

// Works on scripted elements only; windows are scripted through overrideWindowAttribute().
// Removing an attribute makes it unsupported, while setting it to std::monostate keeps it known
// but answering noValue.
bool SimAccessibility::setElementAttribute(const AccessibilityElement& element, const QString& attribute,
                                           std::optional<AccessibilityValue> value) {
    QMutexLocker lock(&m_lock);
    auto it = m_nodes.find(element.id);
    if (it == m_nodes.end() || it->pid != element.pid || it->kind != Kind::generic) return false;
    if (value)
        it->attributes.insert(attribute, std::move(*value));
    else
        it->attributes.remove(attribute);
    return true;
}

// Unlike attributes, handlers can be put on windows and their buttons too. performAction() tries
// them before the built-in behaviour, so a handler for AXPress on a close button keeps the window
// open unless the handler closes it. An empty handler brings the built-in behaviour back.
void SimAccessibility::setActionHandler(const AccessibilityElement& element, const QString& action,
                                        std::function<AccessibilityResult()> handler) {
    QMutexLocker lock(&m_lock);
    auto it = m_nodes.find(element.id);
    if (it == m_nodes.end() || it->pid != element.pid) return;
    if (handler)
        it->actions.insert(action, std::move(handler));
    else
        it->actions.remove(action);
}

// The caller holds m_lock. Collects the removed elements, parent before children, so that they can
// be announced once the lock is released.
void SimAccessibility::removeGenericLocked(quint64 id, QList<AccessibilityElement>& removed) {
    auto it = m_nodes.find(id);
    if (it == m_nodes.end()) return;
    // Copied before the erase, because the child list is still needed and the recursive calls
    // change m_nodes, which would leave the iterator dangling.
    const Node node = *it;
    m_nodes.erase(it);
    removed.append({node.pid, id, {}});
    for (quint64 child : node.children)
        removeGenericLocked(child, removed);
}

// Unlinks the element from its parent, then drops it with everything below it. An element with two
// childless children yields three AXUIElementDestroyed notifications, its own first. False for
// windows, buttons, unknown ids and an element whose pid does not match.
bool SimAccessibility::removeElement(const AccessibilityElement& element) {
    QList<AccessibilityElement> removed;
    {
        QMutexLocker lock(&m_lock);
        auto it = m_nodes.find(element.id);
        if (it == m_nodes.end() || it->pid != element.pid || it->kind != Kind::generic) return false;
        const AccessibilityElement parent = it->parent;
        if (parent.isApplication()) {
            // An app whose last element went is gone unless it still runs or has windows.
            if (auto children = m_appChildren.find(parent.pid); children != m_appChildren.end()) {
                children->removeAll(element.id);
                if (children->isEmpty()) m_appChildren.erase(children);
            }
        } else if (auto p = m_nodes.find(parent.id); p != m_nodes.end())
            p->children.removeAll(element.id);
        removeGenericLocked(element.id, removed);
    }
    // Announced with the lock released and the nodes already gone, so an observer that looks an
    // element up in reply finds that it no longer exists.
    for (const AccessibilityElement& gone : removed)
        postNotification(gone, QStringLiteral("AXUIElementDestroyed"));
    return true;
}

// Observers are told on the main thread: a call from another thread is queued and returns before
// delivery, a call from the main thread delivers before it returns. Without a QCoreApplication
// there is nothing to compare with and delivery is direct.
void SimAccessibility::postNotification(const AccessibilityElement& element, const QString& notification) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            this, [this, element, notification] { tell(element.pid, element, notification); }, Qt::QueuedConnection);
        return;
    }
    tell(element.pid, element, notification);
}

// ---- the tree

quint64 SimAccessibility::idFor(pid_t pid, WindowId window, Kind kind) {
    const auto key = std::make_pair(window, int(kind));
    if (auto it = m_windowIds.constFind(key); it != m_windowIds.cend()) return *it;
    const quint64 id = m_nextId++;
    Node node;
    node.pid = pid;
    node.kind = kind;
    node.window = window;
    m_nodes.insert(id, node);
    m_windowIds.insert(key, id);
    return id;
}

AccessibilityElement SimAccessibility::elementFor(pid_t pid, WindowId window, Kind kind) {
    QMutexLocker lock(&m_lock);
    return {pid, idFor(pid, window, kind), {}};
}

// An app counts as existing in three ways: the workspace runs it, it has scripted elements, or it
// owns a window that is not a desktop element. Tests can thus use a pid the workspace has never
// heard of.
bool SimAccessibility::appExists(pid_t pid) const {
    if (m_workspace.runningApplication(pid)) return true;
    {
        QMutexLocker lock(&m_lock);
        if (m_appChildren.contains(pid)) return true;
    }
    return !windowsOf(pid).isEmpty();
}

// A scripted element lives as long as its node. A window or button also needs the window server to
// name the same owner still, so it stops existing once its window is gone, even if its node has
// not been cleared yet.
bool SimAccessibility::elementExists(const AccessibilityElement& element) const {
    if (element.pid <= 0) return false;
    if (element.isApplication()) return appExists(element.pid);
    QMutexLocker lock(&m_lock);
    auto it = m_nodes.constFind(element.id);
    if (it == m_nodes.cend() || it->pid != element.pid) return false;
    if (it->kind == Kind::generic) return true;
    return m_windows.ownerPid(it->window) == element.pid;
}

// Leaves out the desktop's own windows, so an app that owns nothing but wallpaper or icon windows
// shows none here. The window server's order is kept, and mainWindowOf() relies on it.
QList<WindowInfo> SimAccessibility::windowsOf(pid_t pid) const {
    QList<WindowInfo> own;
    for (const WindowInfo& window : m_windows.windowsOf(pid))
        if (!window.isDesktopElement) own.append(window);
    return own;
}

// The first window that is not minimized: with A minimized and B and C after it, the answer is B.
// Nothing when all are minimized or there are none.
std::optional<WindowId> SimAccessibility::mainWindowOf(pid_t pid) const {
    for (const WindowInfo& window : windowsOf(pid))
        if (!window.isMinimized) return window.id;
    return std::nullopt;
}

// Only the frontmost application has a focused window, and it is its main window; an app in the
// background keeps a main window but has no focused one.
std::optional<WindowId> SimAccessibility::focusedWindowOf(pid_t pid) const {
    const auto front = m_workspace.frontmostApplication();
    if (!front || front->pid != pid) return std::nullopt;
    return mainWindowOf(pid);
}

std::optional<AccessibilityElement> SimAccessibility::elementWithIdentifier(pid_t pid, quint64 identifier) {
    // Hand out ids to every window of the app, so that the ids of unlisted windows exist too.
    for (const WindowInfo& window : windowsOf(pid))
        elementFor(pid, window.id);
    const AccessibilityElement element{pid, identifier, {}};
    // elementExists() also compares the pid, so an identifier that belongs to another application
    // gives nothing.
    if (identifier == 0 || !elementExists(element)) return std::nullopt;
    return element;
}

// The result is cleared to std::monostate before anything can fail, so no stale value survives an
// error. A null pointer or an invalid pid fails at once, without spending the app's response time.
AccessibilityResult SimAccessibility::copyAttribute(const AccessibilityElement& element, const QString& attribute,
                                                    AccessibilityValue* value) {
    if (!value) return AccessibilityResult::illegalArgument;
    *value = std::monostate{};
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (!answers(element)) return AccessibilityResult::cannotComplete;
    // Checked after answers(), not before: the element may disappear while the call waits or
    // through the call observer.
    if (!elementExists(element)) return AccessibilityResult::invalidElement;
    if (element.isApplication()) return applicationAttribute(element.pid, attribute, value);
    Node node;
    {
        QMutexLocker lock(&m_lock);
        // A copy, so the rest works without m_lock and a node removed meanwhile does no harm.
        node = m_nodes.value(element.id);
    }
    if (node.kind == Kind::window) return windowAttribute(element.pid, node, attribute, value);
    if (node.kind == Kind::generic) {
        // Parent and children come from the tree itself, so scripted attributes with these two
        // names are not consulted.
        if (attribute == QLatin1String("AXParent")) {
            *value = node.parent;
        } else if (attribute == QLatin1String("AXChildren")) {
            QList<AccessibilityElement> children;
            for (quint64 child : node.children)
                children.append({node.pid, child, {}});
            *value = children;
        } else if (auto it = node.attributes.constFind(attribute); it != node.attributes.cend()) {
            if (std::holds_alternative<std::monostate>(*it)) return AccessibilityResult::noValue;
            *value = *it;
        } else {
            return AccessibilityResult::attributeUnsupported;
        }
        return AccessibilityResult::success;
    }
    // A window's button.
    if (attribute == QLatin1String("AXRole"))
        *value = QStringLiteral("AXButton");
    else if (attribute == QLatin1String("AXSubrole"))
        *value = buttonSubrole(int(node.kind));
    else if (attribute == QLatin1String("AXParent"))
        *value = elementFor(element.pid, node.window);
    else if (attribute == QLatin1String("AXEnabled"))
        *value = true;
    else
        return AccessibilityResult::attributeUnsupported;
    return AccessibilityResult::success;
}

// An app may exist through its windows or scripted elements alone. Then `app` is empty: AXTitle
// has no value and AXHidden is false.
AccessibilityResult SimAccessibility::applicationAttribute(pid_t pid, const QString& attribute,
                                                           AccessibilityValue* value) {
    const auto app = m_workspace.runningApplication(pid);
    if (attribute == QLatin1String("AXRole")) {
        *value = QStringLiteral("AXApplication");
    } else if (attribute == QLatin1String("AXTitle")) {
        if (!app || app->name.isEmpty()) return AccessibilityResult::noValue;
        *value = app->name;
    } else if (attribute == QLatin1String("AXWindows") || attribute == QLatin1String("AXChildren")) {
        QList<AccessibilityElement> elements;
        for (const WindowInfo& window : windowsOf(pid)) {
            bool listed = true;
            {
                QMutexLocker lock(&m_lock);
                listed = m_extras.value(window.id).listed;
            }
            if (listed) elements.append(elementFor(pid, window.id));
        }
        // AXChildren is the AXWindows list followed by the scripted top-level elements.
        if (attribute == QLatin1String("AXChildren")) {
            QMutexLocker lock(&m_lock);
            for (quint64 child : m_appChildren.value(pid))
                elements.append({pid, child, {}});
        }
        *value = elements;
    } else if (attribute == QLatin1String("AXFocusedWindow") || attribute == QLatin1String("AXMainWindow")) {
        const auto window = attribute == QLatin1String("AXMainWindow") ? mainWindowOf(pid) : focusedWindowOf(pid);
        if (!window) return AccessibilityResult::noValue;
        *value = elementFor(pid, *window);
    } else if (attribute == QLatin1String("AXHidden")) {
        *value = app && app->isHidden;
    } else if (attribute == QLatin1String("AXFrontmost")) {
        const auto front = m_workspace.frontmostApplication();
        *value = front && front->pid == pid;
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    return AccessibilityResult::success;
}

AccessibilityResult SimAccessibility::windowAttribute(pid_t pid, const Node& node, const QString& attribute,
                                                      AccessibilityValue* value) {
    {
        QMutexLocker lock(&m_lock);
        // Overrides come before the live facts, and even attributes unknown to the chain below can
        // be supplied this way. The entries hold optionals, but overrideWindowAttribute() inserts
        // only filled ones, hence the double dereference.
        const auto overrides = m_extras.value(node.window).overrides;
        if (auto it = overrides.constFind(attribute); it != overrides.cend()) {
            if (std::holds_alternative<std::monostate>(**it)) return AccessibilityResult::noValue;
            *value = **it;
            return AccessibilityResult::success;
        }
    }
    const auto window = m_windows.window(node.window);
    // The window can still go between the existence check in copyAttribute() and this query.
    if (!window) return AccessibilityResult::invalidElement;
    if (attribute == QLatin1String("AXRole")) {
        *value = QStringLiteral("AXWindow");
    } else if (attribute == QLatin1String("AXSubrole")) {
        *value = QStringLiteral("AXStandardWindow");
    } else if (attribute == QLatin1String("AXTitle")) {
        if (!window->title) return AccessibilityResult::noValue;
        *value = *window->title;
    } else if (attribute == QLatin1String("AXPosition")) {
        *value = window->frame.topLeft();
    } else if (attribute == QLatin1String("AXSize")) {
        *value = window->frame.size();
    } else if (attribute == QLatin1String("AXFrame")) {
        *value = window->frame;
    } else if (attribute == QLatin1String("AXMinimized")) {
        *value = window->isMinimized;
    } else if (attribute == QLatin1String("AXFullScreen")) {
        *value = window->isFullScreen;
    } else if (attribute == QLatin1String("AXMaximized")) {
        *value = isMaximized(window->id);
    } else if (attribute == QLatin1String("AXMain")) {
        *value = mainWindowOf(pid) == window->id;
    } else if (attribute == QLatin1String("AXFocused")) {
        *value = focusedWindowOf(pid) == window->id;
    } else if (attribute == QLatin1String("AXParent")) {
        *value = applicationElement(pid);
    } else if (attribute == QLatin1String("AXChildren")) {
        *value = QList<AccessibilityElement>{elementFor(pid, window->id, Kind::closeButton),
                                             elementFor(pid, window->id, Kind::minimizeButton),
                                             elementFor(pid, window->id, Kind::zoomButton)};
    } else if (attribute == QLatin1String("AXCloseButton")) {
        *value = elementFor(pid, window->id, Kind::closeButton);
    } else if (attribute == QLatin1String("AXMinimizeButton")) {
        *value = elementFor(pid, window->id, Kind::minimizeButton);
    } else if (attribute == QLatin1String("AXZoomButton")) {
        *value = elementFor(pid, window->id, Kind::zoomButton);
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    return AccessibilityResult::success;
}

// Runs the same checks in the same order as copyAttribute(), then hands the change to the
// workspace, the scripted node or the window server.
AccessibilityResult SimAccessibility::setAttribute(const AccessibilityElement& element, const QString& attribute,
                                                   const AccessibilityValue& value) {
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (!answers(element)) return AccessibilityResult::cannotComplete;
    if (!elementExists(element)) return AccessibilityResult::invalidElement;
    if (element.isApplication()) {
        const auto on = booleanValue(value);
        if (attribute == QLatin1String("AXHidden")) {
            if (!on) return AccessibilityResult::illegalArgument;
            *on ? m_workspace.hide(element.pid) : m_workspace.unhide(element.pid);
            return AccessibilityResult::success;
        }
        if (attribute == QLatin1String("AXFrontmost")) {
            if (!on) return AccessibilityResult::illegalArgument;
            // Setting false succeeds without effect: an app gives up the front only when another
            // one takes it.
            if (*on) m_workspace.activate(element.pid);
            return AccessibilityResult::success;
        }
        return AccessibilityResult::attributeUnsupported;
    }
    Node node;
    {
        QMutexLocker lock(&m_lock);
        node = m_nodes.value(element.id);
    }
    if (node.kind == Kind::generic) {
        QMutexLocker lock(&m_lock);
        // Looked up again because the node may have been removed since the copy was taken. Only an
        // attribute the element already has can be set; setElementAttribute() is the way to add
        // one.
        auto it = m_nodes.find(element.id);
        if (it == m_nodes.end() || !it->attributes.contains(attribute))
            return AccessibilityResult::attributeUnsupported;
        it->attributes.insert(attribute, value);
        return AccessibilityResult::success;
    }
    if (node.kind != Kind::window) return AccessibilityResult::attributeUnsupported;
    const WindowId id = node.window;
    if (attribute == QLatin1String("AXMinimized")) {
        const auto on = booleanValue(value);
        if (!on) return AccessibilityResult::illegalArgument;
        m_windows.setMinimized(id, *on);
    } else if (attribute == QLatin1String("AXFullScreen")) {
        const auto on = booleanValue(value);
        if (!on) return AccessibilityResult::illegalArgument;
        m_windows.changeWindow(id, [&](WindowInfo& w) { w.isFullScreen = *on; });
    } else if (attribute == QLatin1String("AXMaximized")) {
        const auto on = booleanValue(value);
        if (!on) return AccessibilityResult::illegalArgument;
        if (*on) return AccessibilityResult::attributeUnsupported; // maximizeWindow() is the manager's
        std::optional<QRectF> restored;
        {
            QMutexLocker lock(&m_lock);
            // Takes the kept frame out in one step, so it is restored once. Setting false on a
            // window that is not maximized finds nothing and succeeds without a change.
            restored = std::exchange(m_extras[id].unmaximizedFrame, std::nullopt);
        }
        if (restored) m_windows.changeWindow(id, [&](WindowInfo& w) { w.frame = *restored; });
    } else if ((attribute == QLatin1String("AXPosition") || attribute == QLatin1String("AXSize")) &&
               refusesMaximizedMove(id)) {
        return AccessibilityResult::success; // refused without a word, as such a manager does
    } else if (attribute == QLatin1String("AXMain") || attribute == QLatin1String("AXFocused")) {
        const auto on = booleanValue(value);
        if (!on) return AccessibilityResult::illegalArgument;
        // As with AXFrontmost, false is accepted and changes nothing.
        if (*on) m_windows.raiseWindow(id);
    } else if (attribute == QLatin1String("AXPosition")) {
        const QPointF* point = std::get_if<QPointF>(&value);
        if (!point) return AccessibilityResult::illegalArgument;
        const QPointF device = m_windows.devicePixels().toDevice(*point);
        m_windows.changeWindow(id, [&](WindowInfo& w) { w.frame.moveTopLeft(device); });
    } else if (attribute == QLatin1String("AXSize")) {
        const QSizeF* size = std::get_if<QSizeF>(&value);
        if (!size || size->width() <= 0 || size->height() <= 0) return AccessibilityResult::illegalArgument;
        const DevicePixels pixels = m_windows.devicePixels();
        // The new size is joined to the frame's logical top-left corner and the whole rectangle is
        // then turned into device pixels, so the corner is taken from the frame as it is at the
        // time of the change.
        m_windows.changeWindow(
            id, [&](WindowInfo& w) { w.frame = pixels.toDevice(QRectF(pixels.toLogical(w.frame).topLeft(), *size)); });
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    return AccessibilityResult::success;
}

// Tries a scripted handler first, then the built-in actions: AXRaise on a window and AXPress on
// its three buttons. Applications take no actions.
AccessibilityResult SimAccessibility::performAction(const AccessibilityElement& element, const QString& action) {
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (!answers(element)) return AccessibilityResult::cannotComplete;
    if (!elementExists(element)) return AccessibilityResult::invalidElement;
    if (element.isApplication()) return AccessibilityResult::actionUnsupported;
    Node node;
    {
        QMutexLocker lock(&m_lock);
        node = m_nodes.value(element.id);
    }
    // The handler comes from the copied node and runs without m_lock, so it may call back here and
    // even remove its own element.
    if (auto handler = node.actions.value(action)) return handler();
    switch (node.kind) {
    case Kind::generic:
        return AccessibilityResult::actionUnsupported;
    case Kind::window:
        if (action != QLatin1String("AXRaise")) return AccessibilityResult::actionUnsupported;
        m_windows.raiseWindow(node.window);
        return AccessibilityResult::success;
    case Kind::closeButton:
    case Kind::minimizeButton:
    case Kind::zoomButton:
        if (action != QLatin1String("AXPress")) return AccessibilityResult::actionUnsupported;
        if (node.kind == Kind::closeButton)
            m_windows.removeWindow(node.window);
        else if (node.kind == Kind::minimizeButton)
            m_windows.setMinimized(node.window, true);
        else
            m_windows.changeWindow(node.window, [](WindowInfo& w) { w.isFullScreen = !w.isFullScreen; });
        return AccessibilityResult::success;
    }
    return AccessibilityResult::failure;
}

// Elements other than windows give illegalArgument, while a window whose number was made
// unreadable gives failure, so a caller can tell the two apart.
AccessibilityResult SimAccessibility::windowID(const AccessibilityElement& element, uint32_t* windowID) {
    if (!windowID) return AccessibilityResult::illegalArgument;
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (!answers(element)) return AccessibilityResult::cannotComplete;
    if (!elementExists(element)) return AccessibilityResult::invalidElement;
    QMutexLocker lock(&m_lock);
    const Node node = m_nodes.value(element.id);
    if (element.isApplication() || node.kind != Kind::window) return AccessibilityResult::illegalArgument;
    if (!m_extras.value(node.window).numberReadable) return AccessibilityResult::failure;
    *windowID = node.window;
    return AccessibilityResult::success;
}

// Fails with invalidElement when the app does not exist. `result` may be null; the returned
// pointer alone then tells success from failure.
std::unique_ptr<AccessibilityObserver> SimAccessibility::createObserver(pid_t pid, AccessibilityResult* result) {
    const auto fail = [&](AccessibilityResult reason) {
        if (result) *result = reason;
        return std::unique_ptr<AccessibilityObserver>();
    };
    if (pid <= 0 || !appExists(pid)) return fail(AccessibilityResult::invalidElement);
    if (result) *result = AccessibilityResult::success;
    auto observer = std::make_unique<SimAccessibilityObserver>(*this, pid);
    {
        QMutexLocker lock(&m_lock);
        // Records the present focused and main windows as the starting point. Without it the next
        // onOrderChanged() would compare with nothing and announce windows that had been focused
        // or main all along.
        m_focus.insert(pid, {focusedWindowOf(pid), mainWindowOf(pid)});
    }
    return observer;
}

// ---- notifications

void SimAccessibility::addObserver(SimAccessibilityObserver* observer) {
    QMutexLocker lock(&m_observersLock);
    m_observers.append(observer);
}

void SimAccessibility::removeObserver(SimAccessibilityObserver* observer) {
    QMutexLocker lock(&m_observersLock);
    m_observers.removeAll(observer);
}

// Delivers to the observers of one pid. Apps that are merely slow still post; only those with an
// empty delay stay silent. m_lock is released before the observer list is locked.
void SimAccessibility::tell(pid_t pid, const AccessibilityElement& element, const QString& notification) {
    {
        // A hung app posts nothing.
        QMutexLocker lock(&m_lock);
        if (auto it = m_delays.constFind(pid); it != m_delays.cend() && !*it) return;
    }
    QMutexLocker lock(&m_observersLock);
    // Loops over a copy because deliver() may lead to observers being added or removed. The check
    // against the live list then skips an observer that an earlier delivery removed, whose pointer
    // may be dangling; so it would be better placed before pid() is read only if that order is
    // changed with care.
    const QList<SimAccessibilityObserver*> observers = m_observers;
    for (SimAccessibilityObserver* observer : observers)
        if (observer->pid() == pid && m_observers.contains(observer)) observer->deliver(element, notification);
}

// The record kept in m_known is what later changes are compared with, and what still names the
// owner when the window is gone.
void SimAccessibility::onWindowCreated(const WindowInfo& window) {
    {
        QMutexLocker lock(&m_lock);
        m_known.insert(window.id, window);
    }
    if (window.ownerPid <= 0) return;
    tell(window.ownerPid, elementFor(window.ownerPid, window.id), QStringLiteral("AXWindowCreated"));
}

// Works out what changed from the last record rather than from the flags, since one frame change
// can mean a move, a resize or both: from 100x100 at (0,0) to 90x100 at (10,0) sends both. A
// window not seen before is compared with itself and tells nothing.
void SimAccessibility::onWindowChanged(const WindowInfo& window, WindowChanges) {
    WindowInfo before;
    {
        QMutexLocker lock(&m_lock);
        before = m_known.value(window.id, window);
        m_known.insert(window.id, window);
    }
    if (window.ownerPid <= 0) return;
    const AccessibilityElement element = elementFor(window.ownerPid, window.id);
    if (before.title != window.title) tell(window.ownerPid, element, QStringLiteral("AXTitleChanged"));
    if (before.frame.topLeft() != window.frame.topLeft())
        tell(window.ownerPid, element, QStringLiteral("AXWindowMoved"));
    if (before.frame.size() != window.frame.size()) tell(window.ownerPid, element, QStringLiteral("AXWindowResized"));
    if (before.isMinimized != window.isMinimized)
        tell(window.ownerPid, element,
             window.isMinimized ? QStringLiteral("AXWindowMiniaturized") : QStringLiteral("AXWindowDeminiaturized"));
}

// Forgets the window, its scripted extras and the ids of its buttons. The owner is taken from
// m_known, as the id alone does not tell it.
void SimAccessibility::onWindowDestroyed(WindowId id) {
    std::optional<AccessibilityElement> element;
    {
        QMutexLocker lock(&m_lock);
        const WindowInfo known = m_known.take(id);
        m_extras.remove(id);
        // Relies on the Kind values from window to zoomButton being consecutive. Only the window's
        // own element is announced as destroyed; the buttons go silently.
        for (int kind = int(Kind::window); kind <= int(Kind::zoomButton); ++kind) {
            const auto key = std::make_pair(id, kind);
            if (auto it = m_windowIds.find(key); it != m_windowIds.end()) {
                if (kind == int(Kind::window) && known.ownerPid > 0)
                    element = AccessibilityElement{known.ownerPid, *it, {}};
                m_nodes.remove(*it);
                m_windowIds.erase(it);
            }
        }
    }
    if (element) tell(element->pid, *element, QStringLiteral("AXUIElementDestroyed"));
}

void SimAccessibility::onOrderChanged() {
    // A set, so that an app with several observers is compared once; otherwise the first pass
    // would store the new state and tell() would still reach them all.
    QSet<pid_t> pids;
    {
        QMutexLocker lock(&m_observersLock);
        for (SimAccessibilityObserver* observer : std::as_const(m_observers))
            pids.insert(observer->pid());
    }
    for (pid_t pid : pids) {
        const auto focused = focusedWindowOf(pid);
        const auto main = mainWindowOf(pid);
        std::pair<std::optional<WindowId>, std::optional<WindowId>> before;
        {
            QMutexLocker lock(&m_lock);
            before = m_focus.value(pid);
            m_focus.insert(pid, {focused, main});
        }
        // Losing the focus is stored but not announced. When an app goes to the back and returns
        // with the same window, the stored focus is empty, so AXFocusedWindowChanged is sent
        // again, while the unchanged main window tells nothing.
        if (focused && focused != before.first)
            tell(pid, elementFor(pid, *focused), QStringLiteral("AXFocusedWindowChanged"));
        if (main && main != before.second) tell(pid, elementFor(pid, *main), QStringLiteral("AXMainWindowChanged"));
    }
}

} // namespace platform::sim
