/*
 * Turns a device's numeric transport code into short text and picks a symbol from that text, so
 * the codes compared here must be spelled as the trimming leaves them.
 */
#include "widgets/media/AudioDevice.h"

namespace quayline {

QString AudioDevice::transportSymbolName(const QString& transportType, const QString& name) {
    if (transportType == QLatin1String("bltn")) return QStringLiteral("laptopcomputer");
    if (transportType == QLatin1String("hdpn")) return QStringLiteral("headphones");
    if (transportType == QLatin1String("dpae")) return QStringLiteral("airplayaudio");
    // Other transports, the empty text of an unknown code included, end here; only Bluetooth
    // devices go on to the name test.
    if (transportType != QLatin1String("blue") && transportType != QLatin1String("btle") &&
        transportType != QLatin1String("bthf"))
        return QStringLiteral("speaker.fill");
    const QString lowered = name.toLower();
    // The longer names come first, because "airpods" alone also matches "AirPods Pro" and "AirPods
    // Max".
    if (lowered.contains(QLatin1String("airpods pro"))) return QStringLiteral("airpodspro");
    if (lowered.contains(QLatin1String("airpods max"))) return QStringLiteral("airpods.max");
    if (lowered.contains(QLatin1String("airpods"))) return QStringLiteral("airpods.gen3");
    return QStringLiteral("headphones");
}

QString AudioDevice::transportText(std::uint32_t code) {
    // Zero would otherwise become four null characters, which trimming does not remove.
    if (code == 0) return {};
    QString text;
    // 0x75736220 gives "u", "s", "b" and a space, trimmed below to "usb".
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(char16_t((code >> shift) & 0xff));
    return text.trimmed();
}

// Covers the same three fields as the equality operator, so equal devices hash alike.
size_t qHash(const AudioDevice& device, size_t seed) {
    return qHashMulti(seed, device.id, device.name, device.transportType);
}

} // namespace quayline
