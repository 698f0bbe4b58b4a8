#pragma once

#include "platform/Displays.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// What a display's EDID base block says about who made it.
struct EdidIdentity {
    quint32 vendorNumber = 0; // the packed three-letter manufacturer id, as a number
    quint32 modelNumber = 0;  // the product code
    quint32 serialNumber = 0; // 0 when the maker left it out
    QString manufacturerId;   // the three letters
    int version = 0;
    int revision = 0;

    bool operator==(const EdidIdentity&) const = default;
};

// Reads the 128-byte base block of an EDID (versions 1.x; extension blocks are ignored).
class EdidParser {
public:
    // Nothing for a block that is short, has no EDID header, a wrong checksum or a version other than 1.
    static std::optional<EdidIdentity> parse(const QByteArray& edid);

    // A name-based UUID of the EDID and the connector, so two displays with the same EDID on two
    // connectors stay apart and a display keeps its UUID across restarts.
    static QString displayUuid(const QByteArray& edid, const QString& connector);

    // Sets the identity parts of a display from its EDID, or clears them when the EDID is unusable
    // (so identity falls back to the display's name).
    static void fillIdentity(DisplayInfo& display, const QByteArray& edid);
};

} // namespace platform
