// LauncherEntry "Update" signals: any program on the session bus may send them, with any values.
// The bytes choose the signal's arguments (the wire format itself is libdbus's and Qt's to read):
// the application address, then properties of every D-Bus type under the known names and others.
#include "platform/x11/X11BadgeSource.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>

using platform::x11::X11BadgeSource;

namespace {

QString text(FuzzedDataProvider& input) {
    return QString::fromStdString(input.ConsumeRandomLengthString(64));
}

QVariant value(FuzzedDataProvider& input, int depth) {
    switch (input.ConsumeIntegralInRange(0, depth < 3 ? 13 : 10)) {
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
        return QVariant::fromValue(QDBusVariant(value(input, depth + 1)));
    case 12:
        return QVariantList{value(input, depth + 1), value(input, depth + 1)};
    default:
        return QVariantMap{{text(input), value(input, depth + 1)}};
    }
}

QString propertyName(FuzzedDataProvider& input) {
    static const char* const names[] = {"count", "count-visible", "progress", "progress-visible", "urgent"};
    const auto choice = input.ConsumeIntegralInRange<std::size_t>(0, std::size(names));
    return choice < std::size(names) ? QString::fromLatin1(names[choice]) : text(input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "LauncherEntry-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    FuzzedDataProvider input(data, size);
    X11BadgeSource source{QDBusConnection(QStringLiteral("no bus"))};
    while (input.remaining_bytes() > 0) {
        const QString appId = text(input);
        QVariantList arguments;
        arguments << (input.ConsumeBool()
                          ? QVariant(QStringLiteral("application://") + appId + QStringLiteral(".desktop"))
                          : value(input, 0));
        QVariantMap properties;
        for (int count = input.ConsumeIntegralInRange(0, 6); count > 0; --count)
            properties.insert(propertyName(input), value(input, 0));
        arguments << (input.ConsumeBool() ? QVariant(properties) : value(input, 0));
        QDBusMessage message =
            QDBusMessage::createSignal(QStringLiteral("/com/example/Launcher"),
                                       QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        message.setArguments(arguments);
        QMetaObject::invokeMethod(&source, "onUpdate", Qt::DirectConnection, Q_ARG(QDBusMessage, message));
        source.badge(appId);
        if (input.ConsumeBool())
            QMetaObject::invokeMethod(&source, "onNameOwnerChanged", Qt::DirectConnection, Q_ARG(QString, text(input)),
                                      Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    }
    return 0;
}
