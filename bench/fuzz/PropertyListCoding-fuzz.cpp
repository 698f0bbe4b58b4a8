// The preferences file and settings backups: bytes that another program or a damaged disk may have
// written, read by our binary property-list decoder in front of libplist.
#include "platform/PropertyListCoding.h"
#include "settingswindow/SettingsBackupManager.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using platform::PlistValue;
using platform::PropertyListCoding;
using quayline::SettingsBackupManager;

namespace {

// Equal values, where a NaN equals a NaN (a file may hold one).
bool same(const PlistValue& a, const PlistValue& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case PlistValue::Type::Real:
        return *a.toDouble() == *b.toDouble() || (std::isnan(*a.toDouble()) && std::isnan(*b.toDouble()));
    case PlistValue::Type::Array: {
        const auto &left = *a.array(), &right = *b.array();
        if (left.size() != right.size()) return false;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (!same(left[i], right[i])) return false;
        return true;
    }
    case PlistValue::Type::Dictionary: {
        const auto &left = *a.dictionary(), &right = *b.dictionary();
        if (left.size() != right.size()) return false;
        for (auto l = left.begin(), r = right.begin(); l != left.end(); ++l, ++r)
            if (l->first != r->first || !same(l->second, r->second)) return false;
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The import's checks: a refusal is an error thrown, never a crash; accepted settings are savable.
    try {
        const SettingsBackupManager::Contents contents = SettingsBackupManager::readBackup(bytes);
        if (!PropertyListCoding::encodeBinary(PlistValue(contents.defaults))) std::abort();
    } catch (const quayline::PropertyListReadError&) {
    } catch (const quayline::SettingsBackupError&) {
    }
    const auto value = PropertyListCoding::decode(bytes);
    if (!value || !PropertyListCoding::canEncode(*value)) return 0;
    // What we read we can save, and the saved file reads back as the same values. (Not as the same
    // bytes: libplist's writer shares equal values in one file and not in another.)
    const auto saved = PropertyListCoding::encodeBinary(*value);
    if (!saved) std::abort();
    const auto reread = PropertyListCoding::decode(*saved);
    if (!reread || !same(*reread, *value)) std::abort();
    return 0;
}
