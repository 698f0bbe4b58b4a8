#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>

namespace platform {

// Window-server notifications on our connection, registered per code and context. The data of
// windowAddedToSpace and windowRemovedFromSpace is the space id (64 bits) and the window id (32 bits), in
// native byte order; on x11 these are other clients' pop-up menus being mapped and unmapped.
// Mission Control codes exist only on sim: x11 refuses them.
class ConnectionNotifier : public QObject {
    Q_OBJECT
public:
    enum Code : uint32_t {
        windowAddedToSpace = 1325,
        windowRemovedFromSpace = 1326,
        exposeTransitionBegan = 1327,
        dockExposeStateChanged = 1508,
    };

    ~ConnectionNotifier() override = default;

    // False when the window server refuses the code; a refused code is never delivered.
    virtual bool registerNotification(uint32_t code, quintptr context) = 0;
    virtual void removeNotification(uint32_t code, quintptr context) = 0;

Q_SIGNALS:
    // Once per registered context of the code. May be emitted on any thread.
    void notified(uint32_t code, const QByteArray& data, quintptr context);

protected:
    ConnectionNotifier() = default;
};

} // namespace platform
