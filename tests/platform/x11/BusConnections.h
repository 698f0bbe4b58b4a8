#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QStringList>

namespace quayline::test {

// Connections of their own to a private bus, one per simulated process; closed with this object.
class BusConnections {
public:
    explicit BusConnections(const PrivateSessionBus& bus)
        : m_address(bus.address()) {}
    ~BusConnections() {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
    }
    BusConnections(const BusConnections&) = delete;
    BusConnections& operator=(const BusConnections&) = delete;

    QDBusConnection open() {
        static int counter = 0;
        m_names.append(QStringLiteral("quayline-test-connection-%1").arg(++counter));
        return QDBusConnection::connectToBus(m_address, m_names.last());
    }

private:
    QString m_address;
    QStringList m_names;
};

} // namespace quayline::test
