#pragma once

#include "platform/ConnectionNotifier.h"

#include <QSet>

#include <memory>

namespace platform::x11 {

class X11Connection;

// Pop-up menus of any client (override-redirect windows of a menu type) being mapped and unmapped, as
// windowAddedToSpace and windowRemovedFromSpace on the current desktop. X has no Mission Control: those
// codes are refused. Notifications come on the connection's (main) thread.
class X11ConnectionNotifier : public ConnectionNotifier {
    Q_OBJECT
public:
    explicit X11ConnectionNotifier(std::shared_ptr<X11Connection> connection);
    ~X11ConnectionNotifier() override;

    bool registerNotification(uint32_t code, quintptr context) override;
    void removeNotification(uint32_t code, quintptr context) override;

private:
    void watch();
    bool isMenu(uint32_t window);
    void deliver(uint32_t code, uint32_t window);

    std::shared_ptr<X11Connection> m_connection;
    QSet<QPair<uint32_t, quintptr>> m_registrations;
    QSet<uint32_t> m_menus; // mapped menus we announced
    QList<int> m_tokens;
};

} // namespace platform::x11
