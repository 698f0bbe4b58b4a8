#include "paneforge/dock/DockAXObserver.h"

#include "paneforge/dock/DockProcess.h"
#include "platform/AccessibilityObserver.h"
#include "platform/Platform.h"

namespace paneforge {

namespace {

using namespace std::chrono_literals;

const QString created = QStringLiteral("AXCreated");
const QString destroyed = QStringLiteral("AXUIElementDestroyed");
constexpr int rebindRetries = 5;
constexpr auto rebindDelay = 1s;

} // namespace

DockAXObserver::DockAXObserver(platform::Platform& platform)
    : m_platform(platform)
    , m_queue(QStringLiteral("com.paneforge.dockAXObserver"), platform.scheduler()) {}

DockAXObserver::~DockAXObserver() {
    m_subscribers.clear();
    QObject::disconnect(m_runningAppsObservation);
    m_active = false;
    m_queue.sync([this] { unbind(); });
}

void DockAXObserver::subscribe(const void* owner, std::function<void()> onChange,
                               std::function<void(const AXUIElement& created)> onCreated) {
    const bool wasEmpty = m_subscribers.isEmpty();
    Subscriber subscriber{std::move(onChange), std::move(onCreated)};
    bool replaced = false;
    for (auto& entry : m_subscribers) {
        if (entry.first == owner) {
            entry.second = subscriber;
            replaced = true;
        }
    }
    if (!replaced) m_subscribers.append({owner, std::move(subscriber)});
    if (!wasEmpty) return;

    QObject::disconnect(m_runningAppsObservation);
    m_runningAppsObservation =
        QObject::connect(&m_platform.workspace(), &platform::Workspace::runningApplicationsChanged, &m_context,
                         [this] { runningApplicationsChanged(); });
    m_active = true;
    m_queue.async([this] {
        bind();
        m_rebindRetriesRemaining = rebindRetries;
        rebindIfNeeded();
    });
}

void DockAXObserver::unsubscribe(const void* owner) {
    const auto removed = m_subscribers.removeIf([owner](const auto& entry) { return entry.first == owner; });
    if (removed == 0 || !m_subscribers.isEmpty()) return;
    m_active = false;
    QObject::disconnect(m_runningAppsObservation);
    m_runningAppsObservation = {};
    m_queue.async([this] { unbind(); });
}

int32_t DockAXObserver::currentDockPID() const {
    return DockProcess::currentPID(m_platform);
}

std::optional<QString> DockAXObserver::stringAttribute(const AXUIElement& element, const QString& attribute) {
    return absentWhenUnanswered([&] { return element.stringAttribute(attribute); });
}

QList<AXUIElement> DockAXObserver::dockTilesWithSubrole(const QString& subrole) const {
    const auto list = dockListElement();
    if (!list) return {};
    const auto children = absentWhenUnanswered([&] { return list->children(); });
    if (!children) return {};
    QList<AXUIElement> tiles;
    for (const AXUIElement& child : *children)
        if (stringAttribute(child, QStringLiteral("AXSubrole")) == subrole) tiles.append(child);
    return tiles;
}

std::optional<AXUIElement> DockAXObserver::dockListElement() const {
    int32_t pid = 0;
    {
        QMutexLocker lock(&m_pidLock);
        pid = m_pid;
    }
    if (pid == 0) pid = currentDockPID();
    if (pid == 0) return std::nullopt;
    std::optional<QList<AXUIElement>> children;
    try {
        children = AXUIElement::application(m_platform.accessibility(), pid).children();
    } catch (const AccessibilityError&) {
        return std::nullopt;
    }
    if (!children) return std::nullopt;
    for (const AXUIElement& child : *children)
        if (stringAttribute(child, QStringLiteral("AXRole")) == QLatin1String("AXList")) return child;
    return std::nullopt;
}

// On the queue.
void DockAXObserver::bind() {
    unbind();
    const int32_t pid = currentDockPID();
    if (pid == 0) return;
    {
        QMutexLocker lock(&m_pidLock);
        m_pid = pid;
    }
    platform::Accessibility& accessibility = m_platform.accessibility();
    m_dockApp = AXUIElement::application(accessibility, pid);
    auto observer = accessibility.createObserver(pid);
    if (!observer) return;
    QObject::connect(observer.get(), &platform::AccessibilityObserver::notified, &m_context,
                     [this](const platform::AccessibilityElement& element, const QString& notification) {
                         handleNotification(element, notification);
                     });
    m_observer = std::move(observer);
    for (const QString& name : {created, destroyed}) {
        if (m_observer->addNotification(m_dockApp->element(), name) != platform::AccessibilityResult::success) {
            unbind();
            return;
        }
    }
    m_boundPID = pid;
}

// On the queue.
void DockAXObserver::unbind() {
    m_boundPID = 0;
    if (m_observer) {
        if (m_dockApp)
            for (const QString& name : {created, destroyed})
                m_observer->removeNotification(m_dockApp->element(), name);
        // The observer belongs to the main thread, where it delivers; it is let go there (at the
        // latest when this object goes).
        QObject::disconnect(m_observer.get(), nullptr, &m_context, nullptr);
        std::shared_ptr<platform::AccessibilityObserver> retired(m_observer.release());
        QMetaObject::invokeMethod(
            &m_context, [retired] {}, Qt::QueuedConnection);
    }
    m_observer.reset();
    m_dockApp.reset();
}

// Main thread.
void DockAXObserver::handleNotification(const platform::AccessibilityElement& element, const QString& notification) {
    const auto snapshot = m_subscribers;
    if (notification == created) {
        const AXUIElement createdElement(m_platform.accessibility(), element);
        for (const auto& entry : snapshot)
            if (entry.second.onCreated) entry.second.onCreated(createdElement);
    }
    for (const auto& entry : snapshot)
        if (entry.second.onChange) entry.second.onChange();
}

// Main thread.
void DockAXObserver::runningApplicationsChanged() {
    m_queue.async([this] {
        m_rebindRetriesRemaining = rebindRetries;
        rebindIfNeeded();
    });
}

// On the queue.
void DockAXObserver::rebindIfNeeded() {
    if (!m_active) return;
    const int32_t bound = m_boundPID;
    if (bound != 0 && DockProcess::exists(m_platform, bound)) return;
    const int32_t pid = currentDockPID();
    if (pid == 0 || pid == bound) return;
    bind();
    if (m_boundPID == pid) {
        QMetaObject::invokeMethod(
            &m_context, [this] { notifyChanged(); }, Qt::QueuedConnection);
        return;
    }
    if (m_rebindRetriesRemaining >= 1) {
        --m_rebindRetriesRemaining;
        m_queue.asyncAfter(rebindDelay, [this] { rebindIfNeeded(); });
    }
}

// Main thread.
void DockAXObserver::notifyChanged() {
    const auto snapshot = m_subscribers;
    for (const auto& entry : snapshot)
        if (entry.second.onChange) entry.second.onChange();
}

} // namespace paneforge
