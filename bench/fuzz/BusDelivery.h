#pragma once
// What the D-Bus targets share: values of every D-Bus type chosen by the bytes, and a peer connection inside the
// process that carries a message the way a bus delivers one, so that its containers arrive as QDBusArgument to be
// read, as a program's own parsing meets them. The wire format itself is libdbus's and Qt's to read.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QVariantMap>

#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace fuzzing {

// QCoreApplication's, for every target.
inline void startApplication(const char* target) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(target), nullptr};
    static QCoreApplication application(argc, argv);
}

// D-Bus strings hold no NUL.
inline QString text(FuzzedDataProvider& input, std::size_t longest = 64) {
    std::string bytes = input.ConsumeRandomLengthString(longest);
    std::erase(bytes, '\0');
    return QString::fromStdString(bytes);
}

// One of `names`, or any text.
template <std::size_t N> QString nameOf(FuzzedDataProvider& input, const char* const (&names)[N]) {
    const auto choice = input.ConsumeIntegralInRange<std::size_t>(0, N);
    return choice < N ? QString::fromLatin1(names[choice]) : text(input);
}

inline QVariant value(FuzzedDataProvider& input, int depth = 0) {
    switch (input.ConsumeIntegralInRange(0, depth < 3 ? 14 : 11)) {
    case 0:
        return input.ConsumeBool();
    case 1:
        return input.ConsumeIntegral<int>();
    case 2:
        return input.ConsumeIntegral<uint>();
    case 3:
        return input.ConsumeIntegral<qlonglong>();
    case 4:
        return input.ConsumeIntegral<qulonglong>();
    case 5:
        return QVariant::fromValue(input.ConsumeIntegral<short>());
    case 6:
        return QVariant::fromValue(input.ConsumeIntegral<ushort>());
    case 7:
        return QVariant::fromValue(input.ConsumeIntegral<uchar>());
    case 8:
        return input.ConsumeFloatingPoint<double>();
    case 9:
        return text(input);
    case 10: // the bus lets only well-formed paths through
        return QVariant::fromValue(
            QDBusObjectPath(QStringLiteral("/com/example/Item%1").arg(input.ConsumeIntegral<std::uint16_t>())));
    case 11:
        return QStringList{text(input), text(input)};
    case 12:
        return QVariant::fromValue(QDBusVariant(value(input, depth + 1)));
    case 13:
        return QVariantList{value(input, depth + 1), value(input, depth + 1)};
    default:
        return QVariantMap{{text(input), value(input, depth + 1)}};
    }
}

// Carries messages from one end of a peer connection to the other and hands back what arrived.
class BusDelivery {
public:
    BusDelivery()
        : m_server(QStringLiteral("unix:tmpdir=/tmp")) {
        QObject::connect(&m_server, &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
            m_receiving = connection;
            m_receiving->registerVirtualObject(QStringLiteral("/fuzz"), &m_receiver);
        });
        m_sending = QDBusConnection::connectToPeer(m_server.address(), QStringLiteral("fuzz-sender"));
        QElapsedTimer waited;
        waited.start();
        while (!m_receiving && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!m_receiving) qFatal("no peer connection");
    }

    // The message as it arrived; nothing when the arguments cannot be sent.
    std::optional<QDBusMessage> carry(const QList<QVariant>& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QString(), QStringLiteral("/fuzz"),
                                                           QStringLiteral("org.example.Fuzz"), QStringLiteral("Carry"));
        call.setArguments(arguments);
        m_receiver.take();
        if (!m_sending.send(call)) return std::nullopt;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (auto arrived = m_receiver.take()) return arrived;
            if (waited.elapsed() > 10000) qFatal("the carried message did not arrive");
            QCoreApplication::processEvents();
        }
    }

private:
    class Receiver : public QDBusVirtualObject {
    public:
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
            std::lock_guard lock(m_lock);
            m_arrived = message;
            return true;
        }
        std::optional<QDBusMessage> take() {
            std::lock_guard lock(m_lock);
            return std::exchange(m_arrived, std::nullopt);
        }

    private:
        std::mutex m_lock;
        std::optional<QDBusMessage> m_arrived;
    };

    QDBusServer m_server;
    Receiver m_receiver;
    std::optional<QDBusConnection> m_receiving;
    QDBusConnection m_sending{QString()};
};

} // namespace fuzzing
