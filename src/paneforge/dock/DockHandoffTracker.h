#pragma once

#include "paneforge/AXUIElement.h"
#include "platform/SerialQueue.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

class DockAXObserver;

// An application open on a nearby device, as the Dock shows it.
struct DockHandoffItem {
    QString id; // "handoff:" + position among the Handoff tiles + ":" + appName
    QString appName;
    std::optional<QString> deviceStatusLabel;

    bool operator==(const DockHandoffItem&) const = default;
};

// Lists the Dock's Handoff tiles ("AXHandoffDockItem") and activates one by pressing its tile. Start,
// stop and activate from the main thread; scans and presses run on the tracker's queue, where the
// lists are sent.
class DockHandoffTracker : public QObject {
    Q_OBJECT
public:
    DockHandoffTracker(platform::Platform& platform, DockAXObserver& dockObserver, QObject* parent = nullptr);
    ~DockHandoffTracker() override;

    void start();
    void stop();
    // Presses the tile of an item of the last rebuild; any other id does nothing.
    void activate(const QString& id);

    // The last list sent.
    QList<DockHandoffItem> items() const;
    bool isActive() const;

Q_SIGNALS:
    void itemsChanged(const QList<paneforge::DockHandoffItem>& items);

private:
    struct HandoffItem {
        AXUIElement element;
        QString appName;
        std::optional<QString> statusLabel;
    };

    void requestRebuild();
    void rebuild();
    QList<HandoffItem> scanDock() const;
    void publish(const QList<DockHandoffItem>& items);
    void send(const QList<DockHandoffItem>& items);

    platform::Platform& m_platform;
    DockAXObserver& m_dockObserver;
    mutable QMutex m_activeLock;
    bool m_isActive = false;
    mutable QMutex m_elementsLock;
    QHash<QString, AXUIElement> m_itemElements;
    mutable QMutex m_currentLock;
    QList<DockHandoffItem> m_current;
    bool m_rebuildScheduled = false; // on the queue
    QObject m_context;
    platform::SerialQueue m_queue; // last: finishes its work before the rest goes
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::DockHandoffItem)
