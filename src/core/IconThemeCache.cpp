/*
 * Answers which directories of a theme folder hold a picture of a name, straight from the bytes of
 * the cache file. open() refuses a file older than the folders it indexes, then fromBytes() has
 * parse() check the header, the directory list and the extent of the bucket table. After that the
 * object is handed out const and only read. lookup() hashes the name to a bucket and walks that
 * bucket's chain; parse() vouches for the table alone, so the offsets met along the chain go
 * through fits() before they are read.
 */
#include "core/IconThemeCache.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace quayline {
namespace {

const QString cacheFileName = QStringLiteral("icon-theme.cache");
constexpr quint16 majorVersion = 1;
constexpr quint32 noOffset = 0xffffffff;
// A directory index is 16 bits wide; a name shows in every directory at most once.
constexpr quint32 mostImages = 0xffff;

// The cache tool's hash of an icon name (its bytes as signed chars).
quint32 nameHash(const QByteArray& name) {
    if (name.isEmpty()) return 0;
    quint32 hash = quint32(qint32(static_cast<signed char>(name.at(0))));
    // Each step is hash * 31 plus the byte, modulo 2^32: "ab" gives 97 * 31 + 98 = 3105. The
    // signed bytes matter for names outside ASCII, which would otherwise land in another bucket
    // and be missed.
    for (qsizetype i = 1; i < name.size(); ++i)
        hash = (hash << 5) - hash + quint32(qint32(static_cast<signed char>(name.at(i))));
    return hash;
}

std::optional<struct timespec> modified(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status.st_mtim;
}

bool newer(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

// Equal times count as current, and a folder that does not exist is passed over, as it holds
// nothing the cache could lack.
std::unique_ptr<const IconThemeCache> IconThemeCache::open(const QString& themeFolder, const QStringList& folders) {
    const QString path = themeFolder + u'/' + cacheFileName;
    const std::optional<struct timespec> written = modified(path);
    if (!written) return nullptr;
    const std::optional<struct timespec> theme = modified(themeFolder);
    if (!theme || newer(*theme, *written)) return nullptr;
    for (const QString& folder : folders)
        if (const auto changed = modified(themeFolder + u'/' + folder); changed && newer(*changed, *written))
            return nullptr;
    std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumFileBytes);
    if (!bytes) return nullptr;
    return fromBytes(std::move(*bytes));
}

// An object whose parse() failed is destroyed here, so lookup() can rely on a checked, non-empty
// bucket table.
std::unique_ptr<const IconThemeCache> IconThemeCache::fromBytes(QByteArray bytes) {
    std::unique_ptr<IconThemeCache> cache(new IconThemeCache(std::move(bytes)));
    if (!cache->parse()) return nullptr;
    return cache;
}

IconThemeCache::IconThemeCache(QByteArray bytes)
    : m_bytes(std::move(bytes)) {}

// The sum is taken in 64 bits: 0xfffffffc + 8 would wrap to 4 in 32 bits and seem to fit.
bool IconThemeCache::fits(quint32 offset, quint32 length) const {
    return quint64(offset) + length <= quint64(m_bytes.size());
}

// Numbers are stored high byte first: 01 02 reads as 258. Neither u16() nor u32() checks bounds,
// so callers establish them with fits() first.
quint16 IconThemeCache::u16(quint32 offset) const {
    const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    return quint16(p[0] << 8 | p[1]);
}

quint32 IconThemeCache::u32(quint32 offset) const {
    const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Whether the NUL-ended string at `offset` is `name`, read no further than the file's end.
bool IconThemeCache::nameAt(quint32 offset, const QByteArray& name) const {
    if (!fits(offset, quint32(name.size()) + 1)) return false;
    return std::memcmp(m_bytes.constData() + offset, name.constData(), name.size()) == 0 &&
           m_bytes.at(offset + name.size()) == '\0';
}

bool IconThemeCache::parse() {
    // Header: major and minor version, the offsets of the hash table and of the directory list.
    if (!fits(0, 12) || u16(0) != majorVersion) return false;
    const quint32 hashTable = u32(4);
    const quint32 directoryList = u32(8);
    if (!fits(directoryList, 4)) return false;
    const quint32 directoryCount = u32(directoryList);
    // The count is bounded before it is multiplied, so directoryCount * 4 cannot wrap.
    if (directoryCount > mostImages || !fits(directoryList + 4, directoryCount * 4)) return false;
    for (quint32 i = 0; i < directoryCount; ++i) {
        const quint32 offset = u32(directoryList + 4 + 4 * i);
        if (!fits(offset, 1)) return false;
        const char* start = m_bytes.constData() + offset;
        const void* end = std::memchr(start, '\0', std::size_t(m_bytes.size() - offset));
        if (!end) return false;
        // Image entries name a directory by its position here, so the list keeps the file's order
        // and skips nothing.
        m_directories << QFile::decodeName(QByteArray(start, static_cast<const char*>(end) - start));
    }
    if (!fits(hashTable, 4)) return false;
    m_buckets = u32(hashTable);
    m_bucketTable = hashTable + 4;
    // Zero buckets would make lookup() divide by zero. The 64-bit comparison comes first because
    // 0x40000001 * 4 wraps to 4 in 32 bits.
    return m_buckets > 0 && quint64(m_buckets) * 4 <= quint64(m_bytes.size()) && fits(m_bucketTable, m_buckets * 4);
}

QList<IconThemeCache::Entry> IconThemeCache::lookup(const QString& name) const {
    QList<Entry> entries;
    if (name.isEmpty()) return entries;
    const QByteArray key = QFile::encodeName(name);
    quint32 icon = u32(m_bucketTable + 4 * (nameHash(key) % m_buckets));
    // An icon record is 12 bytes: a chain longer than the file could hold loops.
    for (qsizetype steps = m_bytes.size() / 12; icon != noOffset && steps > 0; --steps) {
        if (!fits(icon, 12)) return entries;
        // Different names can share a bucket, so the stored name decides. A record holds the
        // offsets of the next record, the name and the image list, in that order.
        if (nameAt(u32(icon + 4), key)) {
            const quint32 list = u32(icon + 8);
            if (!fits(list, 4)) return entries;
            const quint32 count = u32(list);
            if (count > mostImages || !fits(list + 4, count * 8)) return entries;
            for (quint32 i = 0; i < count; ++i) {
                const quint32 image = list + 4 + 8 * i;
                const int directory = u16(image);
                // An entry pointing past the directory list is dropped; the others still count.
                if (directory < m_directories.size()) entries.append({directory, u16(image + 2)});
            }
            return entries;
        }
        icon = u32(icon);
    }
    return entries;
}

} // namespace quayline
