/*
 * Routes window-server notifications to a handler through a process-wide table keyed by token, so
 * the server's context is a number and not a pointer to an object that may be gone. Creation
 * stores the handler, connects the route and then registers each kind. A notification looks the
 * handler up under the lock and queues the call to the main thread. Destruction empties the table
 * entry first, then disconnects and unregisters, so a late notification finds no handler.
 */
#include "paneforge/SkyLightConnectionNotifier.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

#include <cstring>

namespace paneforge {

namespace {

struct Registry {
    QMutex lock;
    QHash<quintptr, std::shared_ptr<SkyLightConnectionNotifier::Handler>> handlers;
    // Counts up and is not handed back, so a late notification for a destroyed notifier cannot
    // reach a newer one.
    quintptr nextToken = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

std::unique_ptr<SkyLightConnectionNotifier> SkyLightConnectionNotifier::create(platform::ConnectionNotifier& server,
                                                                               const QList<SkyLightEvent>& events,
                                                                               Handler handler) {
    quintptr token = 0;
    {
        Registry& r = registry();
        QMutexLocker locker(&r.lock);
        token = r.nextToken++;
        // Stored before the first registration, so a notification that arrives while the kinds are
        // still being registered already finds its handler.
        r.handlers.insert(token, std::make_shared<Handler>(std::move(handler)));
    }
    std::unique_ptr<SkyLightConnectionNotifier> notifier(new SkyLightConnectionNotifier(server, token));
    for (const SkyLightEvent event : events)
        if (server.registerNotification(uint32_t(event), token)) notifier->m_registeredEvents.append(event);
    if (notifier->m_registeredEvents.isEmpty()) return nullptr; // the destructor forgets the handler
    return notifier;
}

SkyLightConnectionNotifier::SkyLightConnectionNotifier(platform::ConnectionNotifier& server, quintptr token)
    : m_server(server)
    , m_token(token) {
    // The server may call back on any thread: the route runs there and only queues the handler.
    m_route = QObject::connect(
        &server, &platform::ConnectionNotifier::notified, &server,
        [token](uint32_t code, const QByteArray& data, quintptr context) {
            // The signal reaches the route of every notifier connected to this server, so each
            // route answers only for its own token.
            if (context == token) callback(code, data, context);
        },
        Qt::DirectConnection);
}

SkyLightConnectionNotifier::~SkyLightConnectionNotifier() {
    {
        Registry& r = registry();
        QMutexLocker locker(&r.lock);
        r.handlers.remove(m_token);
    }
    QObject::disconnect(m_route);
    for (const SkyLightEvent event : std::as_const(m_registeredEvents))
        m_server.removeNotification(uint32_t(event), m_token);
}

void SkyLightConnectionNotifier::callback(uint32_t code, const QByteArray& data, quintptr context) {
    std::shared_ptr<Handler> handler;
    {
        Registry& r = registry();
        QMutexLocker locker(&r.lock);
        // This copy keeps the handler alive after the lock is released and until the queued call
        // has run, even if the destructor removes the entry meanwhile.
        handler = r.handlers.value(context);
    }
    if (!handler) return;
    const std::optional<SkyLightEvent> event = skyLightEventFromCode(code);
    if (!event) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handler, event = *event, data] { (*handler)(event, data); },
        Qt::QueuedConnection);
}

std::optional<uint32_t> SkyLightConnectionNotifier::windowID(const QByteArray& data) {
    // The id ends at 8 + 4 = 12, so 11 bytes give nothing. memcpy is used because the bytes need
    // not be aligned for a uint32_t.
    if (data.size() < 12) return std::nullopt;
    uint32_t window = 0;
    std::memcpy(&window, data.constData() + 8, sizeof window);
    return window;
}

} // namespace paneforge
