/*
 * Turns raw EDID bytes into the identity fields of a DisplayInfo. fillIdentity runs parse first
 * and builds a UUID only from a block that passed, hashing it together with the display's name, so
 * the name must be set before the call.
 */
#include "platform/EdidParser.h"

#include <QUuid>

namespace platform {

namespace {
constexpr int baseBlockSize = 128;
constexpr unsigned char header[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};

// Fixed namespace of our display UUIDs; the connector and the EDID are the name within it.
const QUuid displayNamespace(QStringLiteral("{6b0f3c4e-58d1-4a77-9a0e-2f7c1d3b9e42}"));

quint8 byteAt(const QByteArray& bytes, int index) {
    return quint8(bytes.at(index));
}
} // namespace

std::optional<EdidIdentity> EdidParser::parse(const QByteArray& edid) {
    if (edid.size() < baseBlockSize) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (byteAt(edid, i) != header[i]) return std::nullopt;
    quint8 sum = 0;
    for (int i = 0; i < baseBlockSize; ++i)
        sum = quint8(sum + byteAt(edid, i));
    // The last byte is chosen so that all 128 add up to 0 modulo 256, which the quint8 sum gives
    // by wrapping.
    if (sum != 0) return std::nullopt;
    if (byteAt(edid, 18) != 1) return std::nullopt;

    EdidIdentity identity;
    // The vendor number has its high byte first, while the model and serial numbers have their low
    // byte first.
    identity.vendorNumber = quint32(byteAt(edid, 8)) << 8 | byteAt(edid, 9);
    identity.modelNumber = quint32(byteAt(edid, 10)) | quint32(byteAt(edid, 11)) << 8;
    identity.serialNumber = quint32(byteAt(edid, 12)) | quint32(byteAt(edid, 13)) << 8 |
                            quint32(byteAt(edid, 14)) << 16 | quint32(byteAt(edid, 15)) << 24;
    // Five bits a letter, 1 for A: 0x0443 splits into 1, 2, 3 and gives ABC.
    for (const int shift : {10, 5, 0}) {
        const int letter = int(identity.vendorNumber >> shift) & 0x1f;
        identity.manufacturerId.append(letter >= 1 && letter <= 26 ? QChar(u'A' + letter - 1) : QChar(u'?'));
    }
    identity.version = byteAt(edid, 18);
    identity.revision = byteAt(edid, 19);
    return identity;
}

QString EdidParser::displayUuid(const QByteArray& edid, const QString& connector) {
    // The zero byte marks where the connector's name ends. Any change to this layout gives every
    // display a new UUID.
    const QByteArray name = connector.toUtf8() + '\0' + edid.left(baseBlockSize);
    return QUuid::createUuidV5(displayNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

void EdidParser::fillIdentity(DisplayInfo& display, const QByteArray& edid) {
    const auto identity = parse(edid);
    display.vendorNumber = identity ? identity->vendorNumber : 0;
    display.modelNumber = identity ? identity->modelNumber : 0;
    display.serialNumber = identity ? identity->serialNumber : 0;
    display.uuid = identity ? displayUuid(edid, display.name) : QString();
}

} // namespace platform
