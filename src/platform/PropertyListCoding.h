#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// PlistValue to and from property-list bytes, through libplist. Writes binary property lists; reads
// binary and XML ones.
class PropertyListCoding {
public:
    // The earliest and latest dates a property list of ours can hold (libplist keeps 32-bit seconds
    // since 2001, 1932 to 2069); other dates are written clamped to them.
    static constexpr double earliestDate = -2147483648.0;
    static constexpr double latestDate = 2147483647.999999;
    // The most values a file may expand to when each of its shared references is read as a copy: about
    // a hundred times a full preferences file, a few tens of megabytes while it is read.
    static constexpr std::uint64_t maximumValues = 1 << 18;
    // The largest file read as a property list: hundreds of times a full preferences file. Readers check a
    // file's size before they read it, so that a huge file put in its place costs nothing.
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;

    // Gives nothing, with the reason in `error`, for a value no file can hold (a string with a NUL).
    static std::optional<QByteArray> encodeBinary(const PlistValue& value, QString* error = nullptr);
    // The same as an XML property list, for files other programs read as text.
    static std::optional<QByteArray> encodeXML(const PlistValue& value, QString* error = nullptr);
    // Gives nothing, with the reason in `error`, when `bytes` are not a whole property list of
    // supported values, are larger than maximumFileSize, or would expand to more than maximumValues.
    static std::optional<PlistValue> decode(const QByteArray& bytes, QString* error = nullptr);
    static bool canEncode(const PlistValue& value, QString* error = nullptr);
    // The date as it reads back after a round trip through a file: clamped, to the microsecond.
    static PlistDate storedDate(PlistDate date);
};

} // namespace platform
