#include "dock/cells/PowerSourceObserver.h"

#include "platform/Batteries.h"

#include <QMetaObject>

namespace quayline {

PowerSourceObserver::PowerSourceObserver(platform::Batteries& batteries, std::function<void()> callback,
                                         QObject* parent)
    : QObject(parent)
    , m_callback(std::move(callback)) {
    batteries.startWatching();
    // Queued with the observer as its context: Qt drops the call once the observer is gone.
    connect(&batteries, &platform::Batteries::powerSourcesChanged, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_callback) m_callback();
            },
            Qt::QueuedConnection);
    });
}

PowerSourceObserver::~PowerSourceObserver() = default;

} // namespace quayline
