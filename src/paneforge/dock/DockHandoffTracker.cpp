/*
 * Turns change notices from the Dock observer into a list of Handoff items. Each notice goes
 * through requestRebuild to a serial queue, where the tiles are scanned, their elements kept by id
 * for activate, and the list sent if it differs from the last one. The active flag, the elements
 * and the current list have a mutex each, since they are used both on the queue and by callers.
 */
#include "paneforge/dock/DockHandoffTracker.h"

#include "paneforge/Logger.h"
#include "paneforge/dock/DockAXObserver.h"
#include "platform/Platform.h"

#include <QPointer>

namespace paneforge {

DockHandoffTracker::DockHandoffTracker(platform::Platform& platform, DockAXObserver& dockObserver, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_dockObserver(dockObserver)
    , m_queue(QStringLiteral("com.paneforge.dockHandoff"), platform.scheduler()) {}

DockHandoffTracker::~DockHandoffTracker() {
    stop();
}

bool DockHandoffTracker::isActive() const {
    QMutexLocker lock(&m_activeLock);
    return m_isActive;
}

QList<DockHandoffItem> DockHandoffTracker::items() const {
    QMutexLocker lock(&m_currentLock);
    return m_current;
}

void DockHandoffTracker::start() {
    {
        QMutexLocker lock(&m_activeLock);
        if (m_isActive) return;
        m_isActive = true;
    }
    Logger::info(QStringLiteral("Starting native-dock handoff tracking"));
    // Becomes null once the tracker's members are destroyed, so a notice delivered late does
    // nothing.
    QPointer<QObject> context(&m_context);
    m_dockObserver.subscribe(
        this,
        [this, context] {
            if (context) requestRebuild();
        },
        nullptr);
    requestRebuild();
}

void DockHandoffTracker::stop() {
    {
        QMutexLocker lock(&m_activeLock);
        if (!m_isActive) return;
        // Cleared before the rest, so that a rebuild still waiting on the queue gives up at its
        // own check.
        m_isActive = false;
    }
    Logger::info(QStringLiteral("Stopping native-dock handoff tracking"));
    m_dockObserver.unsubscribe(this);
    {
        QMutexLocker lock(&m_elementsLock);
        m_itemElements.clear();
    }
    // The flag has no lock and is touched only on the queue, so the reset is posted there.
    m_queue.async([this] { m_rebuildScheduled = false; });
    // Calls send directly, because publish returns at once when the tracker is inactive.
    if (!items().isEmpty()) send({});
}

void DockHandoffTracker::activate(const QString& id) {
    std::optional<AXUIElement> element;
    {
        QMutexLocker lock(&m_elementsLock);
        if (const auto found = m_itemElements.constFind(id); found != m_itemElements.cend()) element = *found;
    }
    if (!element) return;
    m_queue.async([element = *element] {
        try {
            element.performAction(QStringLiteral("AXPress"));
        } catch (const AccessibilityError&) {
            // A tile that is gone or a Dock that did not answer: nothing to do.
        }
    });
}

void DockHandoffTracker::requestRebuild() {
    // Merges bursts into one scan. If three requests are waiting, the first sets the flag and
    // queues the rebuild behind the other two, which see the flag and return. A request made
    // during the scan runs after it and gets a scan of its own.
    m_queue.async([this] {
        if (!isActive() || m_rebuildScheduled) return;
        m_rebuildScheduled = true;
        m_queue.async([this] {
            m_rebuildScheduled = false;
            rebuild();
        });
    });
}

QList<DockHandoffTracker::HandoffItem> DockHandoffTracker::scanDock() const {
    QList<HandoffItem> items;
    for (const AXUIElement& tile : m_dockObserver.dockTilesWithSubrole(QStringLiteral("AXHandoffDockItem")))
        items.append({tile, DockAXObserver::stringAttribute(tile, QStringLiteral("AXTitle")).value_or(QString()),
                      DockAXObserver::stringAttribute(tile, QStringLiteral("AXStatusLabel"))});
    return items;
}

void DockHandoffTracker::rebuild() {
    if (!isActive()) return;
    const QList<HandoffItem> scanned = scanDock();
    QList<DockHandoffItem> items;
    QHash<QString, AXUIElement> elements;
    for (qsizetype i = 0; i < scanned.size(); ++i) {
        const HandoffItem& item = scanned.at(i);
        // The position keeps ids apart when two tiles have the same title, as in
        // "handoff:0:Editor" and "handoff:1:Editor".
        const QString id = QStringLiteral("handoff:") + QString::number(i) + u':' + item.appName;
        items.append({id, item.appName, item.statusLabel});
        elements.insert(id, item.element);
    }
    {
        QMutexLocker lock(&m_elementsLock);
        // Stored before the list is published, so that a receiver can activate an item from it
        // right away.
        m_itemElements = std::move(elements);
    }
    publish(items);
}

void DockHandoffTracker::publish(const QList<DockHandoffItem>& items) {
    if (!isActive()) return;
    if (items == this->items()) return;
    Logger::debug(QStringLiteral("Dock handoff items updated"),
                  QStringLiteral("count=") + QString::number(items.size()));
    send(items);
}

void DockHandoffTracker::send(const QList<DockHandoffItem>& items) {
    {
        QMutexLocker lock(&m_currentLock);
        m_current = items;
    }
    // Sent after the lock is released, so that a directly connected slot can call items() without
    // a deadlock.
    Q_EMIT itemsChanged(items);
}

} // namespace paneforge
