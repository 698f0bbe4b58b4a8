#pragma once

#include "paneforge/SkyLightEvent.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>

namespace paneforge {

// One registration of connection notifications: the kinds the window server accepted, routed to one
// handler that always runs on the main thread. Destruction removes the registrations; a notification
// already queued to the main thread may still reach the handler once.
class SkyLightConnectionNotifier {
public:
    using Handler = std::function<void(SkyLightEvent event, const QByteArray& data)>;

    // Nothing when the server accepted none of the kinds.
    static std::unique_ptr<SkyLightConnectionNotifier> create(platform::ConnectionNotifier& server,
                                                              const QList<SkyLightEvent>& events, Handler handler);
    ~SkyLightConnectionNotifier();
    SkyLightConnectionNotifier(const SkyLightConnectionNotifier&) = delete;
    SkyLightConnectionNotifier& operator=(const SkyLightConnectionNotifier&) = delete;

    quintptr token() const { return m_token; }
    const QList<SkyLightEvent>& registeredEvents() const { return m_registeredEvents; }

    // The window id at byte offset 8 of a notification's data; nothing for fewer than 12 bytes.
    static std::optional<uint32_t> windowID(const QByteArray& data);

private:
    SkyLightConnectionNotifier(platform::ConnectionNotifier& server, quintptr token);
    // The window server's callback, on whatever thread it uses.
    static void callback(uint32_t code, const QByteArray& data, quintptr context);

    platform::ConnectionNotifier& m_server;
    const quintptr m_token;
    QList<SkyLightEvent> m_registeredEvents;
    QMetaObject::Connection m_route;
};

} // namespace paneforge
