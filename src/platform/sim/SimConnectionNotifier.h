#pragma once

#include "platform/ConnectionNotifier.h"
#include "platform/WindowServer.h"

#include <QMutex>
#include <QSet>

namespace platform::sim {

class SimWindowServer;

// Connection notifications on demand. Pop-up-menu-level windows of the sim window server are
// announced as added to their space when they appear and removed when they go.
class SimConnectionNotifier : public ConnectionNotifier {
    Q_OBJECT
public:
    explicit SimConnectionNotifier(SimWindowServer& windows);

    bool registerNotification(uint32_t code, quintptr context) override;
    void removeNotification(uint32_t code, quintptr context) override;

    // Scripting (any thread; delivered on the calling thread).
    // The server refuses registrations of the code from now on.
    void setRefused(uint32_t code, bool refused);
    // Delivers the notification to every context registered for the code.
    void post(uint32_t code, const QByteArray& data = {});
    void postWindowAddedToSpace(WindowId window, SpaceId space);
    void postWindowRemovedFromSpace(WindowId window, SpaceId space);
    // Mission Control opens or closes: a transition, then the Dock's state change.
    void beginMissionControl();
    void endMissionControl();
    bool isRegistered(uint32_t code, quintptr context) const;
    int registrationCount() const;

    static QByteArray windowSpaceData(WindowId window, SpaceId space);

private:
    mutable QMutex m_lock;
    QSet<QPair<uint32_t, quintptr>> m_registrations;
    QSet<uint32_t> m_refused;
    QSet<WindowId> m_menus;
};

} // namespace platform::sim
