// The preferences file and settings backups: bytes that another program or a damaged disk may have
// written, read by our binary property-list decoder in front of libplist.
#include "platform/PropertyListCoding.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using platform::PropertyListCoding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = PropertyListCoding::decode(bytes);
    if (!value || !PropertyListCoding::canEncode(*value)) return 0;
    // What we read we can save, and a saved file reads back as itself.
    const auto saved = PropertyListCoding::encodeBinary(*value);
    if (!saved) std::abort();
    const auto reread = PropertyListCoding::decode(*saved);
    if (!reread || PropertyListCoding::encodeBinary(*reread) != saved) std::abort();
    return 0;
}
