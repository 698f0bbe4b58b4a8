#pragma once

#include <QObject>

namespace platform {

// Locking the session, restarting and shutting down the computer. Each request is answered once on
// the main thread by its signal; a request the system refuses or does not carry out is logged there too.
class SystemPower : public QObject {
    Q_OBJECT
public:
    enum class Action { restart, powerOff };
    Q_ENUM(Action)

    ~SystemPower() override = default;

    // Asks the session to lock and watches that it did.
    virtual void lockScreen() = 0;
    // Asks the system to restart or power off; the system may ask the user for the right to.
    virtual void request(Action action) = 0;

Q_SIGNALS:
    // Whether the session was seen locked in time.
    void lockFinished(bool locked);
    // Whether the system was asked (true) or the request was refused before it was sent (false).
    void requestFinished(platform::SystemPower::Action action, bool sent);

protected:
    SystemPower() = default;
};

} // namespace platform
