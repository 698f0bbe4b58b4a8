#pragma once

#include "support/ScopedEnvironmentVariable.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quayline::test {

// A session bus of the test's own: a dbus-daemon child that listens in a temporary folder and
// activates no services, so nothing of the machine's answers on it. DBUS_SESSION_BUS_ADDRESS
// points at it while it lives; the daemon is ended with it.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    // Also activates the services of these D-Bus service files (their Name and Exec lines are copied; a
    // systemd unit is not used). The services start with the environment the test has when the bus starts;
    // whatever they started is ended with the bus.
    explicit PrivateSessionBus(const QStringList& serviceFiles);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    const QString& errorMessage() const { return m_error; }
    qint64 processId() const { return m_daemon.processId(); }
    // The processes the bus has activated and their children, while the bus runs.
    QList<qint64> activatedProcesses() const;

private:
    void start(const QStringList& serviceFiles);

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    // The programs of the services it activates.
    QStringList m_programs;
    std::unique_ptr<ScopedEnvironmentVariable> m_addressVariable;
};

} // namespace quayline::test
