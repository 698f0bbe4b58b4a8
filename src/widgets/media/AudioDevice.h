#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstdint>

namespace quayline {

// One audio device as the views list it: its id (also its identity in lists), its name and its
// transport text.
struct AudioDevice {
    std::uint32_t id = 0;
    QString name;
    // The four-character transport code as text, trimmed ("usb", "bltn"); empty for an unknown code.
    QString transportType;

    bool operator==(const AudioDevice&) const = default;

    // The symbol the views draw for the device.
    QString symbolName() const { return transportSymbolName(transportType, name); }

    // By the transport, and for Bluetooth devices by the name.
    static QString transportSymbolName(const QString& transportType, const QString& name);
    // The code's four bytes, most significant first, trimmed of white space; 0 gives the empty text.
    static QString transportText(std::uint32_t code);
};

size_t qHash(const AudioDevice& device, size_t seed = 0);

} // namespace quayline
