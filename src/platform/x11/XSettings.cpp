/*
 * Decodes the binary settings block in one forward pass and turns it into a map from name to
 * value. Reader keeps a cursor over the bytes, and its reads return nothing instead of passing the
 * end. parseXSettings takes the byte order from the first byte, then walks the entries in
 * sequence. Entries carry no index or offset, so one failed read makes the rest undecodable and
 * the whole result empty.
 */
#include "platform/x11/XSettings.h"

#include <QColor>

#include <cstdint>

namespace platform::x11 {

namespace {

class Reader {
public:
    // Keeps a reference to the bytes, not a copy, so the array must outlive the reader.
    Reader(const QByteArray& data, bool bigEndian)
        : m_data(data)
        , m_bigEndian(bigEndian) {}

    bool skip(qsizetype count) {
        // Comparing with the bytes left, instead of adding count to the offset, keeps a huge count
        // from overflowing the sum.
        if (count < 0 || m_data.size() - m_offset < count) return false;
        m_offset += count;
        return true;
    }
    std::optional<uint8_t> card8() {
        if (m_data.size() - m_offset < 1) return std::nullopt;
        return uint8_t(m_data[m_offset++]);
    }
    std::optional<uint16_t> card16() {
        if (m_data.size() - m_offset < 2) return std::nullopt;
        const auto* p = reinterpret_cast<const uint8_t*>(m_data.constData() + m_offset);
        m_offset += 2;
        // The bytes 01 02 give 258 in big-endian order and 513 in little-endian order.
        return m_bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    std::optional<uint32_t> card32() {
        if (m_data.size() - m_offset < 4) return std::nullopt;
        const auto* p = reinterpret_cast<const uint8_t*>(m_data.constData() + m_offset);
        m_offset += 4;
        return m_bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                           : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // `length` bytes, then padding to a multiple of four.
    std::optional<QByteArray> padded(uint32_t length) {
        if (qsizetype(length) > m_data.size() - m_offset) return std::nullopt;
        QByteArray bytes = m_data.mid(m_offset, qsizetype(length));
        // The outer modulo turns a padding of four into none: length 5 skips 3 more bytes, length
        // 8 skips 0.
        if (!skip(qsizetype(length)) || !skip((4 - qsizetype(length) % 4) % 4)) return std::nullopt;
        return bytes;
    }

private:
    const QByteArray& m_data;
    bool m_bigEndian;
    qsizetype m_offset = 0;
};

} // namespace

std::optional<QHash<QString, QVariant>> parseXSettings(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    const char order = data[0];
    if (order != 0 && order != 1) return std::nullopt;
    Reader reader(data, order == 1);
    if (!reader.skip(4) || !reader.card32()) return std::nullopt; // byte order and padding, serial
    const std::optional<uint32_t> count = reader.card32();
    if (!count) return std::nullopt;
    QHash<QString, QVariant> settings;
    // The count comes from the data and nothing is reserved for it; a count that is too large ends
    // at the first read past the end.
    for (uint32_t i = 0; i < *count; ++i) {
        const auto type = reader.card8();
        if (!type || !reader.skip(1)) return std::nullopt;
        const auto nameLength = reader.card16();
        if (!nameLength) return std::nullopt;
        const auto name = reader.padded(*nameLength);
        if (!name || !reader.card32()) return std::nullopt; // last-change serial
        switch (*type) {
        case 0: {
            const auto value = reader.card32();
            if (!value) return std::nullopt;
            // The same 32 bits are read as signed, so 0xFFFFFFFF becomes -1. A name that occurs
            // twice keeps its later value.
            settings.insert(QString::fromUtf8(*name), int32_t(*value));
            break;
        }
        case 1: {
            const auto length = reader.card32();
            if (!length) return std::nullopt;
            const auto value = reader.padded(*length);
            if (!value) return std::nullopt;
            settings.insert(QString::fromUtf8(*name), QString::fromUtf8(*value));
            break;
        }
        case 2: {
            const auto red = reader.card16();
            const auto green = reader.card16();
            const auto blue = reader.card16();
            const auto alpha = reader.card16();
            if (!red || !green || !blue || !alpha) return std::nullopt;
            settings.insert(QString::fromUtf8(*name), QColor::fromRgba64(*red, *green, *blue, *alpha));
            break;
        }
        default:
            // The size of an unknown type's value is not known, so the start of the next entry
            // cannot be found.
            return std::nullopt;
        }
    }
    return settings;
}

} // namespace platform::x11
