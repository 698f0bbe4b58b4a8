#pragma once

#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEvent>
#include <QObject>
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

    // A program that joins the bus and leaves it again, saying nothing: how many calls and signals reached `receiver`,
    // which listens on `receiversBus`, meanwhile. Counted once that connection has heard the program is gone: what
    // the bus told it of the program came before that answer.
    int deliveriesWhileAProgramComesAndGoes(QObject& receiver, const QDBusConnection& receiversBus) {
        struct Counter : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                count += event->type() == QEvent::MetaCall;
                return false;
            }
        } counter;
        receiver.installEventFilter(&counter);
        const QString unique = open().baseService();
        QDBusConnection::disconnectFromBus(m_names.takeLast());
        waitUntil([&] { return !receiversBus.interface()->isServiceRegistered(unique).value(); });
        QCoreApplication::sendPostedEvents();
        receiver.removeEventFilter(&counter);
        return counter.count;
    }

private:
    QString m_address;
    QStringList m_names;
};

} // namespace quayline::test
