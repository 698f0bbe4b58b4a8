// LauncherEntry "Update" signals: any program on the session bus may send them, with any values.
// The bytes choose the signal's arguments: the application address, then properties of every D-Bus type under
// the known names and others, carried as a bus delivers them.
#include "BusDelivery.h"

#include "platform/x11/X11BadgeSource.h"

using platform::x11::X11BadgeSource;

namespace {

QString propertyName(FuzzedDataProvider& input) {
    static const char* const names[] = {"count", "count-visible", "progress", "progress-visible", "urgent"};
    return fuzzing::nameOf(input, names);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::startApplication("LauncherEntry-fuzz");
    static fuzzing::BusDelivery delivery;
    FuzzedDataProvider input(data, size);
    X11BadgeSource source{QDBusConnection(QStringLiteral("no bus")),
                          [](const QString& appId) { return appId.startsWith(u'k'); }};
    while (input.remaining_bytes() > 0) {
        const QString appId = fuzzing::text(input);
        QVariantList arguments;
        arguments << (input.ConsumeBool()
                          ? QVariant(QStringLiteral("application://") + appId + QStringLiteral(".desktop"))
                          : fuzzing::value(input));
        QVariantMap properties;
        for (int count = input.ConsumeIntegralInRange(0, 6); count > 0; --count)
            properties.insert(propertyName(input), fuzzing::value(input));
        arguments << (input.ConsumeBool() ? QVariant(properties) : fuzzing::value(input));
        const auto message = delivery.carry(arguments);
        if (!message) continue;
        QMetaObject::invokeMethod(&source, "onUpdate", Qt::DirectConnection, Q_ARG(QDBusMessage, *message));
        source.badge(appId);
        if (input.ConsumeBool())
            QMetaObject::invokeMethod(&source, "onNameOwnerChanged", Qt::DirectConnection,
                                      Q_ARG(QString, fuzzing::text(input)), Q_ARG(QString, QString()),
                                      Q_ARG(QString, QString()));
    }
    return 0;
}
