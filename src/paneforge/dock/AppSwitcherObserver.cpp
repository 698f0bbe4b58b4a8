/*
 * Finds the Dock's process switcher list through accessibility and reports its selection as it
 * appears, changes and goes away. Dock notifications, a short probe after Cmd+Tab and a poll
 * during a session all lead to scan(), which finds or confirms the list, reads the selection and
 * emits the signals. This work runs in tasks on m_queue, which is why the session fields have no
 * lock; the active flag, published selection and attached list have one each because other threads
 * may read them. start() binds to the Dock and stop() undoes it, and a Dock with a new process id
 * is bound again.
 */
#include "paneforge/dock/AppSwitcherObserver.h"

#include "paneforge/Logger.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/dock/DockProcess.h"
#include "platform/AccessibilityObserver.h"
#include "platform/Platform.h"

namespace paneforge {

namespace {

using namespace std::chrono_literals;

const QString createdNotification = QStringLiteral("AXCreated");
const QString destroyedNotification = QStringLiteral("AXUIElementDestroyed");
const QString selectedChildrenChanged = QStringLiteral("AXSelectedChildrenChanged");
const QString switcherSubrole = QStringLiteral("AXProcessSwitcherList");
// In seconds; limits how long one request to an unresponsive Dock can hold up the queue.
constexpr float messagingTimeout = 0.25f;
// One scan at once and seven more a tick apart, so a probe covers about 0.7 s plus the time the
// scans take.
constexpr int probeScans = 8;
constexpr auto tick = 100ms;
// The 36th failed read in a row ends the session; at one poll per tick that takes at least about
// 3.5 s.
constexpr int toleratedUnknownReads = 35;

} // namespace

AppSwitcherObserver::AppSwitcherObserver(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_queue(QStringLiteral("com.paneforge.appSwitcher"), platform.scheduler()) {}

AppSwitcherObserver::~AppSwitcherObserver() {
    stop();
    // stop() only queues its clean-up and does nothing when already inactive, so the observer is
    // detached here once more, while the object still exists. A second detach returns at once.
    m_queue.sync([this] { detachObservers(); });
}

bool AppSwitcherObserver::isActive() const {
    QMutexLocker lock(&m_activeLock);
    return m_isActive;
}

std::optional<AppSwitcherSelection> AppSwitcherObserver::selection() const {
    QMutexLocker lock(&m_selectionLock);
    return m_selectionValue;
}

void AppSwitcherObserver::sendSelection(const std::optional<AppSwitcherSelection>& selection) {
    {
        // The lock is gone before the signal is emitted, so a slot can call selection() without
        // deadlock and gets the new value.
        QMutexLocker lock(&m_selectionLock);
        m_selectionValue = selection;
    }
    Q_EMIT selectionValueChanged(selection);
}

std::optional<AXUIElement> AppSwitcherObserver::attachedList() const {
    QMutexLocker lock(&m_listLock);
    return m_attachedList;
}

void AppSwitcherObserver::setAttachedList(std::optional<AXUIElement> list) {
    QMutexLocker lock(&m_listLock);
    m_attachedList = std::move(list);
}

void AppSwitcherObserver::start() {
    {
        QMutexLocker lock(&m_activeLock);
        if (m_isActive) return;
        // Set before anything is queued, because scheduleScan() gives up while the flag is false.
        m_isActive = true;
    }
    Logger::info(QStringLiteral("Starting Cmd+Tab process switcher observation"));
    m_queue.async([this] { bindToDock(); });
    platform::Workspace& workspace = m_platform.workspace();
    m_workspaceObservers = {
        connect(&workspace, &platform::Workspace::applicationLaunched, &m_context,
                [this](const platform::RunningApp& app) { handleWorkspaceApplication(app); }),
        connect(&workspace, &platform::Workspace::applicationTerminated, &m_context,
                [this](const platform::RunningApp& app) { handleWorkspaceApplication(app); }),
    };
    // Queued behind the binding; finds a switcher that is already open and so sends no creation
    // notice.
    m_queue.async([this] { scheduleScan(); });
}

void AppSwitcherObserver::stop() {
    {
        QMutexLocker lock(&m_activeLock);
        if (!m_isActive) return;
        // Lowered first, so scans, probes and polls that are still queued end at their own check.
        m_isActive = false;
    }
    Logger::info(QStringLiteral("Stopping Cmd+Tab process switcher observation"));
    m_queue.async([this] { detachObservers(); });
    for (const auto& connection : std::as_const(m_workspaceObservers))
        disconnect(connection);
    m_workspaceObservers.clear();
    m_queue.async([this] { resetSession(); });
    // Listeners learn of the end through the empty selection; no dismissed event is emitted here.
    if (selection()) sendSelection(std::nullopt);
}

// Runs on the queue. Forgetting the current selection makes the first one after a restart count as
// appeared again.
void AppSwitcherObserver::resetSession() {
    m_currentSelection.reset();
    m_scanScheduled = false;
    m_probeTicksRemaining = 0;
    m_sessionPolling = false;
    m_unknownReads = 0;
}

int32_t AppSwitcherObserver::liveDockPID() const {
    return DockProcess::currentPID(m_platform);
}

// On the queue: creating the observer and registering with the Dock may wait for it.
void AppSwitcherObserver::bindToDock() {
    // Drops the registrations of an earlier binding, so binding again doesn't deliver
    // notifications twice.
    detachObservers();
    const int32_t pid = liveDockPID();
    if (pid == 0) return;
    m_dockPID = pid;
    AXUIElement dockApp = AXUIElement::application(m_platform.accessibility(), pid);
    dockApp.setMessagingTimeout(messagingTimeout);
    m_dockApp = dockApp;
    auto observer = m_platform.accessibility().createObserver(pid);
    // The process id is already stored, so a probe can still find the list without any
    // notifications.
    if (!observer) return;
    // The element and name are ignored: whatever the notice, scan() reads the state afresh. The
    // extra hop takes the work from the delivering thread to the queue.
    connect(
        observer.get(), &platform::AccessibilityObserver::notified, &m_context,
        [this](const platform::AccessibilityElement&, const QString&) { m_queue.async([this] { scheduleScan(); }); });
    m_observer = std::move(observer);
    for (const QString& name : {createdNotification, destroyedNotification})
        m_observer->addNotification(dockApp.element(), name);
}

// On the queue.
void AppSwitcherObserver::detachObservers() {
    if (!m_observer) return;
    if (m_dockApp) {
        // Registrations are removed while m_observer and m_dockApp are still set, since both are
        // needed for it.
        for (const QString& name : {createdNotification, destroyedNotification})
            m_observer->removeNotification(m_dockApp->element(), name);
        std::optional<AXUIElement> list;
        {
            QMutexLocker lock(&m_listLock);
            // Taken out under the lock but detached after it is released, so readers of the list
            // don't wait for the Dock.
            list = std::exchange(m_attachedList, std::nullopt);
        }
        if (list) detachListNotifications(*list);
    }
    // The observer delivers on the main thread; it is let go there (at the latest with this object).
    disconnect(m_observer.get(), nullptr, &m_context, nullptr);
    // release() empties m_observer at once, so later tasks see no observer, while the queued
    // call's reference keeps the object alive until then.
    std::shared_ptr<platform::AccessibilityObserver> retired(m_observer.release());
    QMetaObject::invokeMethod(
        &m_context, [retired] {}, Qt::QueuedConnection);
    m_dockApp.reset();
}

// Main thread: a Dock that quits or starts is bound again at once.
void AppSwitcherObserver::handleWorkspaceApplication(const platform::RunningApp& app) {
    if (app.bundleIdentifier != DockProcess::bundleIdentifier()) return;
    m_queue.async([this] {
        // Asked again on the queue, because stop() may have run since the task was queued.
        if (!isActive()) return;
        bindToDock();
        scheduleScan();
    });
}

void AppSwitcherObserver::scheduleScan() {
    // Merges bursts: five notifications handled before the scan runs lead to one scan.
    if (!isActive() || m_scanScheduled) return;
    m_scanScheduled = true;
    m_queue.async([this] {
        // Cleared before the scan, so a request made from then on gets a scan of its own.
        m_scanScheduled = false;
        scan();
    });
}

void AppSwitcherObserver::noteCommandTabPressed() {
    m_queue.async([this] {
        if (!isActive()) return;
        const int previous = m_probeTicksRemaining;
        m_probeTicksRemaining = probeScans;
        // A press during a running probe only refills the count to 8; a new chain of ticks starts
        // only from 0.
        if (previous <= 0) {
            Logger::debug(QStringLiteral("Switcher discovery probe started (host saw ⌘-Tab)"));
            probeTick();
        }
    });
}

void AppSwitcherObserver::noteCommandReleased() {
    m_queue.async([this] {
        // The next tick finds 0 and ends the probe. A session that already has its list goes on
        // polling.
        if (m_probeTicksRemaining > 0) m_probeTicksRemaining = 0;
    });
}

void AppSwitcherObserver::probeTick() {
    if (!isActive() || m_probeTicksRemaining < 1) return;
    // Counted before the scan: the first tick leaves 7 and the eighth leaves 0, which leads to the
    // warning below if the list is still missing.
    --m_probeTicksRemaining;
    scan();
    // From here the session poll started by scan() takes over.
    if (attachedList()) {
        m_probeTicksRemaining = 0;
        return;
    }
    if (m_probeTicksRemaining < 1) {
        platform::AccessibilityValue value;
        const AXUIElement dock = dockApplicationElement();
        // Read only for its result code, which tells in the log whether the Dock failed to answer
        // or just had no list.
        const auto result =
            m_platform.accessibility().copyAttribute(dock.element(), QStringLiteral("AXChildren"), &value);
        Logger::warning(QStringLiteral("Switcher probe exhausted — list not found"),
                        QStringLiteral("pid=") + QString::number(m_dockPID.load()) +
                            QStringLiteral(" childrenReadError=") + QString::number(int(result)));
        return;
    }
    m_queue.asyncAfter(tick, [this] { probeTick(); });
}

void AppSwitcherObserver::schedulePoll() {
    m_queue.asyncAfter(tick, [this] {
        if (!isActive() || !m_sessionPolling) return;
        scan();
        // scan() clears the flag when the list is gone, so it is tested again before the next poll
        // is queued.
        if (m_sessionPolling) schedulePoll();
    });
}

AXUIElement AppSwitcherObserver::dockApplicationElement() {
    const int32_t cached = m_dockPID != 0 ? m_dockPID.load() : liveDockPID();
    // A live id of 0 means no Dock is running now, and the cached id is kept for this call.
    const int32_t live = liveDockPID();
    int32_t pid = cached;
    if (live != 0 && live != cached) {
        Logger::info(QStringLiteral("Dock relaunched — rebinding switcher observer"),
                     QStringLiteral("cached=") + QString::number(cached) + QStringLiteral(" live=") +
                         QString::number(live));
        // Queued rather than done here, because binding clears the attached list and this call is
        // made in the middle of a scan. With 410 cached and 977 live, this scan already asks 977.
        m_queue.async([this, live] { rebindIfDockChanged(live); });
        pid = live;
    }
    AXUIElement element = AXUIElement::application(m_platform.accessibility(), pid);
    element.setMessagingTimeout(messagingTimeout);
    return element;
}

void AppSwitcherObserver::rebindIfDockChanged(int32_t pid) {
    // Several scans may have queued this; once the first has bound the new id, the others find it
    // equal and do nothing.
    if (isActive() && pid != m_dockPID) bindToDock();
}

// Searches depth first and tests the children, not the element passed in. A failed read of one
// element's children skips only that branch; its siblings are still searched.
std::optional<AXUIElement> AppSwitcherObserver::findSwitcherList(const AXUIElement& element) {
    std::optional<QList<AXUIElement>> children;
    try {
        children = element.elementsAttribute(QStringLiteral("AXChildren"));
    } catch (const AccessibilityError&) {
        return std::nullopt;
    }
    if (!children || children->isEmpty()) return std::nullopt;
    for (const AXUIElement& child : *children) {
        platform::AccessibilityValue value;
        // Read by result code instead of exception, so a child whose subrole can't be read is
        // still searched for the list further down.
        const auto result = child.accessibility()->copyAttribute(child.element(), QStringLiteral("AXSubrole"), &value);
        if (result != platform::AccessibilityResult::cannotComplete) {
            const QString* subrole = std::get_if<QString>(&value);
            if (result == platform::AccessibilityResult::success && subrole && *subrole == switcherSubrole)
                return child;
        }
        if (auto found = findSwitcherList(child)) return found;
    }
    return std::nullopt;
}

void AppSwitcherObserver::attachListNotifications(const AXUIElement& list) {
    if (!m_observer) return;
    for (const QString& name : {selectedChildrenChanged, destroyedNotification}) {
        const auto result = m_observer->addNotification(list.element(), name);
        // A failure is only logged, because the session poll reads the selection on each tick
        // anyway.
        if (result != platform::AccessibilityResult::success)
            Logger::warning(QStringLiteral("Switcher list notification attach failed"),
                            QStringLiteral("notification=") + name + QStringLiteral(" error=") +
                                QString::number(int(result)));
    }
}

void AppSwitcherObserver::detachListNotifications(const AXUIElement& list) {
    if (!m_observer) return;
    for (const QString& name : {selectedChildrenChanged, destroyedNotification})
        m_observer->removeNotification(list.element(), name);
}

std::optional<AppSwitcherSelection> AppSwitcherObserver::readSelection(const AXUIElement& list) const {
    try {
        const auto selected = list.elementsAttribute(QStringLiteral("AXSelectedChildren"));
        // An empty result here and below means that nothing usable could be read; scan() then
        // keeps the last selection and doesn't end the session.
        if (!selected || selected->isEmpty()) return std::nullopt;
        const AXUIElement item = selected->first();
        const auto position = item.valueAttribute(QStringLiteral("AXPosition"));
        const QPointF* point = position ? std::get_if<QPointF>(&*position) : nullptr;
        if (!point) return std::nullopt;
        const auto size = item.valueAttribute(QStringLiteral("AXSize"));
        const QSizeF* extent = size ? std::get_if<QSizeF>(&*size) : nullptr;
        // Written as a negated comparison so that a NaN size is refused along with zero and
        // negative ones.
        if (!extent || !(extent->width() > 0) || !(extent->height() > 0)) return std::nullopt;
        std::optional<QString> title;
        // The title is optional: without it the item is still reported, with its owner found by
        // URL alone.
        try {
            title = item.stringAttribute(QStringLiteral("AXTitle"));
        } catch (const AccessibilityError&) {
            title.reset();
        }
        const auto [pid, bundleIdentifier] = resolveOwner(item, title);
        return AppSwitcherSelection{pid, bundleIdentifier, title, QRectF(*point, *extent)};
    } catch (const AccessibilityError&) {
        return std::nullopt;
    }
}

std::pair<int32_t, std::optional<QString>>
AppSwitcherObserver::resolveOwner(const AXUIElement& item, const std::optional<QString>& title) const {
    // Tries the most reliable key first: the bundle at the item's URL, then the exact name, then a
    // partial name. A bundle that no running application matches falls through to the title, and 0
    // with no identifier means no owner was found.
    std::optional<QUrl> url;
    try {
        url = item.urlAttribute(QStringLiteral("AXURL"));
    } catch (const AccessibilityError&) {
        url.reset();
    }
    if (url) {
        if (const auto identifier = DockProcess::bundleIdentifierAt(m_platform, *url)) {
            for (const platform::RunningApp& app : m_platform.workspace().runningApplications())
                if (app.bundleIdentifier == *identifier)
                    return {RunningApplicationResolver::resolvingReexecutedApplication(m_platform, app).pid,
                            *identifier};
        }
    }
    if (!title || title->isEmpty()) return {0, std::nullopt};
    const QList<platform::RunningApp> apps = m_platform.workspace().runningApplications();
    const auto resolved = [&](const platform::RunningApp& app) -> std::pair<int32_t, std::optional<QString>> {
        std::optional<QString> identifier;
        if (!app.bundleIdentifier.isEmpty()) identifier = app.bundleIdentifier;
        return {RunningApplicationResolver::resolvingReexecutedApplication(m_platform, app).pid, identifier};
    };
    // All exact names are tried before any partial one. For the title "Notes", an earlier "Notes
    // Helper" would otherwise win because it contains the title.
    for (const platform::RunningApp& app : apps)
        if (app.name == *title) return resolved(app);
    const QString lowerTitle = title->toLower();
    for (const platform::RunningApp& app : apps) {
        const QString lowerName = app.name.toLower();
        // An empty name is contained in every title and would match any item.
        if (lowerName.isEmpty()) continue;
        if (lowerName.contains(lowerTitle) || lowerTitle.contains(lowerName)) return resolved(app);
    }
    return {0, std::nullopt};
}

void AppSwitcherObserver::scan() {
    if (!isActive()) return;
    std::optional<AXUIElement> list;
    // The known list is checked by its subrole, with three outcomes: a failed read is tolerated
    // for a while, the right subrole keeps the list without a new search, and anything else drops
    // it and searches again.
    if (const auto attached = attachedList()) {
        std::optional<QString> subrole;
        bool answered = true;
        try {
            subrole = attached->stringAttribute(QStringLiteral("AXSubrole"));
        } catch (const AccessibilityError&) {
            answered = false;
        }
        if (!answered) {
            ++m_unknownReads;
            // Returns with selection and polling untouched, so a briefly busy Dock doesn't look
            // like a closed switcher.
            if (m_unknownReads <= toleratedUnknownReads) return;
            Logger::warning(QStringLiteral("Dock unresponsive for ") + QString::number(m_unknownReads) +
                            QStringLiteral(" consecutive polls — ending switcher session"));
            m_unknownReads = 0;
            setAttachedList(std::nullopt);
            // Works on the local copy, which outlives the cleared member.
            detachListNotifications(*attached);
        } else if (subrole == switcherSubrole) {
            m_unknownReads = 0;
            list = attached;
        } else {
            setAttachedList(std::nullopt);
            detachListNotifications(*attached);
            m_unknownReads = 0;
        }
    }
    if (!list) {
        list = findSwitcherList(dockApplicationElement());
        if (list) list->setMessagingTimeout(messagingTimeout);
    }
    if (!list) {
        m_sessionPolling = false;
        // Dismissed is sent only if a selection had been reported, so it always follows an
        // appeared event.
        if (m_currentSelection) {
            m_currentSelection.reset();
            // Asked before each signal, because stop() may be called from another thread or from a
            // slot of the signal before.
            if (isActive()) sendSelection(std::nullopt);
            if (isActive()) Q_EMIT events({AppSwitcherEvent::Kind::dismissed, std::nullopt});
        }
        return;
    }
    bool stored = false;
    {
        QMutexLocker lock(&m_listLock);
        // True only for a newly found list, so a list that stays attached isn't registered again
        // on each scan.
        if (!m_attachedList) {
            m_attachedList = list;
            stored = true;
        }
    }
    if (stored) {
        Logger::debug(QStringLiteral("Process switcher list found — session tracking active"));
        attachListNotifications(*list);
    }
    // Keeps to one chain of polls, however many notifications or probes bring scans in between.
    if (!m_sessionPolling) {
        m_sessionPolling = true;
        schedulePoll();
    }
    const auto selection = readSelection(*list);
    // An unreadable or unchanged selection emits nothing.
    if (!selection || selection == m_currentSelection) return;
    // The old value picks the event: from none to A is appeared, from A to B is selectionChanged,
    // and A again never gets this far.
    const auto previous = std::exchange(m_currentSelection, selection);
    if (isActive()) sendSelection(selection);
    if (isActive())
        Q_EMIT events(
            {previous ? AppSwitcherEvent::Kind::selectionChanged : AppSwitcherEvent::Kind::appeared, selection});
}

} // namespace paneforge
