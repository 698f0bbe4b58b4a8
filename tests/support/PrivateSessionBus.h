#pragma once

#include "support/ScopedEnvironmentVariable.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quayline::test {

// A session bus of the test's own: a dbus-daemon child that listens in a temporary folder and
// activates no services, so nothing of the machine's answers on it. DBUS_SESSION_BUS_ADDRESS
// points at it while it lives; the daemon is ended with it.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    const QString& errorMessage() const { return m_error; }
    qint64 processId() const { return m_daemon.processId(); }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    std::unique_ptr<ScopedEnvironmentVariable> m_addressVariable;
};

} // namespace quayline::test
