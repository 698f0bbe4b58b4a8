/*
 * Mirrors the file tray in a shelf folder and rebuilds the tray from it. A file is kept as a
 * symbolic link, a web address as a .webloc property list, and a file that already lies in the
 * shelf as itself. pruneShelfFolder() brings the folder in line with the items and records their
 * order; loadPersistedTrayItems() reads both back. The two match entries to items through
 * shelfMatchKey(), so a change to that key affects both. New files are written under hidden names,
 * which listings skip, and then renamed. Loading and pruning do nothing while the setting for
 * keeping items is off.
 */
#include "dock/cells/FileTrayFolders.h"

#include "core/NoReplaceFileMove.h"
#include "core/OwnedFileRemoval.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "platform/FileIO.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "platform/PropertyListCoding.h"
#include "platform/RegularFile.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace FileTrayFolders {

namespace {

// A link file is a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 weblocSizeLimit = 1 << 20;

QString uuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Owns a folder descriptor and closes it at the end of the scope; -1 stands for a folder that
// could not be opened. It cannot be copied, since two owners would close the same descriptor
// twice.
class OpenFolder {
public:
    explicit OpenFolder(std::optional<int> fd)
        : m_fd(fd.value_or(-1)) {}
    ~OpenFolder() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// One visible name in the shelf. When its details cannot be read it is still listed, as no link
// and without dates.
struct ShelfEntry {
    QString name;
    bool isLink = false;
    // None where the file system keeps no birth time.
    QDateTime created;
    // Entries made in one burst share a millisecond: their order is kept by the finer stamp.
    std::optional<qint64> createdNanoseconds;
};

// While true, listEntries() acts as if the file system kept no birth times.
bool g_ignoreBirthTimes = false;

// The visible entries of the open folder, by name; nothing when it cannot be listed.
std::optional<QList<ShelfEntry>> listEntries(int folder) {
    // fdopendir takes over the descriptor it gets and closedir closes it, so it works on a copy
    // and the caller's stays open. The copy shares the read position with the original, hence the
    // rewind before reading.
    const int listing = ::dup(folder);
    if (listing < 0) return std::nullopt;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return std::nullopt;
    }
    ::rewinddir(entries);
    QList<ShelfEntry> found;
    while (const dirent* entry = ::readdir(entries)) {
        // Passes over "." and ".." as well as the order file and half-written files, whose names
        // all start with a dot.
        if (entry->d_name[0] == '.') continue;
        ShelfEntry shelfEntry;
        shelfEntry.name = QFile::decodeName(entry->d_name);
        struct statx info {};
        // Looks at the link itself and not at its target: otherwise no entry would show as a link,
        // and the date would be the target's.
        if (::statx(folder, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BTIME | STATX_MTIME, &info) == 0) {
            shelfEntry.isLink = S_ISLNK(info.stx_mode);
            if ((info.stx_mask & STATX_BTIME) && !g_ignoreBirthTimes) {
                const statx_timestamp stamp = info.stx_btime;
                // 5 s and 1,500,000 ns become 5,001,500,000 ns here and 5001 ms in the date below.
                shelfEntry.createdNanoseconds = stamp.tv_sec * 1'000'000'000LL + stamp.tv_nsec;
                shelfEntry.created =
                    QDateTime::fromMSecsSinceEpoch(*shelfEntry.createdNanoseconds / 1'000'000, QTimeZone::utc());
            }
        }
        found.append(shelfEntry);
    }
    ::closedir(entries);
    // Folders list in no fixed order; sorting makes the outcome repeatable where the first entry
    // wins, as with duplicates in loadPersistedTrayItems().
    std::sort(found.begin(), found.end(), [](const ShelfEntry& a, const ShelfEntry& b) { return a.name < b.name; });
    return found;
}

// The tray's order, newest first, by shelf entry name: creation times are kept at the clock's coarse tick, so
// entries made in one burst would otherwise come back by name.
constexpr const char* orderFile = ".order";

// Replaces the order file in one step: the text goes to a second file that is renamed over the old
// one only when complete. On any failure the previous order stays, and at worst the tray comes
// back in an older order.
void writeOrder(int folder, const QStringList& names) {
    const QByteArray text = names.join(QLatin1Char('\n')).toUtf8();
    const int file = ::openat(folder, ".order.incoming", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return;
    const bool whole = platform::writeAll(file, text);
    ::close(file);
    if (!whole || ::renameat(folder, ".order.incoming", folder, orderFile) != 0)
        ::unlinkat(folder, ".order.incoming", 0);
}

// Maps each entry name to its line number, 0 for the newest. No readable file gives an empty map,
// and the tray is then sorted by creation time.
QHash<QString, int> readOrder(int folder) {
    QHash<QString, int> ranks;
    const int file = ::openat(folder, orderFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return ranks;
    QFile reader;
    // With AutoCloseHandle the QFile closes the descriptor, but only if open() succeeds; the other
    // branch has to close it by hand.
    if (reader.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // Reads 4 MiB at most, so an oversized file cannot fill the memory.
        const QStringList names = QString::fromUtf8(reader.read(4 << 20)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype index = 0; index < names.size(); ++index)
            ranks.insert(names[index], int(index));
    } else {
        ::close(file);
    }
    return ranks;
}

} // namespace

bool persists() {
    // Read anew on each call, so a change of the setting counts from the next operation on.
    return SettingsStore::read(SettingsKeys::fileTrayPersistItems());
}

// Where new tray files go: the lasting shelf or the temporary drops folder. Only the second can be
// missing, so callers must expect nothing.
std::optional<QString> trayStorageFolder(const platform::FileLocations& locations) {
    if (persists()) return trayShelfFolder(locations);
    return trayDropsFolder(locations);
}

bool isURLInsideFolder(const QUrl& url, const QString& folder) {
    if (!url.isLocalFile()) return false;
    const QString path = QDir::cleanPath(url.toLocalFile());
    QString root = QDir::cleanPath(folder);
    if (path == root) return true;
    // The closing slash keeps neighbours apart: with the root /a/Shelf, /a/Shelf/x is inside and
    // /a/Shelf2/x is not. Paths are compared as text after cleaning, without following links.
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return path.startsWith(root);
}

QString shelfMatchKey(const QUrl& url) {
    if (!url.isLocalFile()) return url.toString(QUrl::FullyEncoded);
    const QString path = QDir::cleanPath(url.toLocalFile());
    // Following links gives a shelf link and the file it points to the same key. A missing file
    // has no canonical path, so its cleaned path serves instead.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

QString uniqueFileName(const QString& folder, const QString& name) {
    const QString wanted = name.isEmpty() ? uuidText() : name;
    struct stat info {};
    // lstat also finds broken links, which occupy a name although their target is gone. A free
    // name is not reserved, so callers must create the file in a way that fails if it exists.
    if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + wanted).constData(), &info) != 0) return wanted;
    const QFileInfo parts(wanted);
    const QString extension = parts.suffix();
    // Only the last extension is split off: a taken a.tar.gz becomes a.tar-, eight characters of a
    // new UUID, then .gz.
    const QString base = extension.isEmpty() ? wanted : wanted.left(wanted.size() - extension.size() - 1);
    QString unique = base + QLatin1Char('-') + uuidText().left(8);
    if (!extension.isEmpty()) unique += QLatin1Char('.') + extension;
    return unique;
}

std::optional<QString> writeNewFile(const QString& folder, const QString& name, const QByteArray& data) {
    const OpenFolder open(openTrayFolder(folder, true));
    // A slash would place the file in another folder than the one opened, so only a plain name is
    // taken.
    if (!open.valid() || name.isEmpty() || name.contains(QLatin1Char('/'))) return std::nullopt;
    // Written whole under a hidden name first (listings skip it), then put in place without replacing.
    const QByteArray incoming = QFile::encodeName(QStringLiteral(".incoming-") + uuidText());
    const int file =
        ::openat(open.fd(), incoming.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return std::nullopt;
    // The data is flushed to disk before the rename, so that the final name does not appear ahead
    // of its content.
    const bool whole = platform::writeAll(file, data) && ::fsync(file) == 0;
    ::close(file);
    const QByteArray target = QFile::encodeName(name);
    // If the name has been taken in the meantime the rename fails, the hidden file is removed and
    // the caller gets nothing; the existing file is left alone.
    if (whole && ::renameat2(open.fd(), incoming.constData(), open.fd(), target.constData(), RENAME_NOREPLACE) == 0)
        return QDir::cleanPath(folder) + QLatin1Char('/') + name;
    ::unlinkat(open.fd(), incoming.constData(), 0);
    return std::nullopt;
}

// Moves a dropped file from the temporary folder to the shelf and returns its new address. Nothing
// is returned, and the file stays, when it lies outside the drops folder or items are not kept.
std::optional<QUrl> moveIntoShelfFolder(const platform::FileLocations& locations, const QUrl& url) {
    const std::optional<QString> drops = trayDropsFolder(locations);
    if (!persists() || !drops || !isURLInsideFolder(url, *drops)) return std::nullopt;
    const QString source = QDir::cleanPath(url.toLocalFile());
    // isURLInsideFolder() also accepts the folder itself, which must not be moved as a whole.
    if (source == QDir::cleanPath(*drops)) return std::nullopt;
    const QString shelf = QDir::cleanPath(trayShelfFolder(locations));
    if (!OpenFolder(openTrayFolder(shelf, true)).valid()) return std::nullopt;
    const QString name = QFileInfo(source).fileName();
    // Another file may take the name between the check and the move, so a second name is tried
    // once. Any other failure would just repeat and ends the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString destination = shelf + QLatin1Char('/') + uniqueFileName(shelf, name);
        const NoReplaceOutcome outcome = moveWithoutReplacing(source, destination);
        if (outcome.arrived()) return QUrl::fromLocalFile(destination);
        if (outcome.status != NoReplaceStatus::DestinationExists) break;
    }
    return std::nullopt;
}

std::optional<QUrl> resolveShelfEntry(const QString& shelfFolder, const QString& entryPath, bool isSymbolicLink) {
    if (!isSymbolicLink) {
        if (QFileInfo(entryPath).suffix() == QLatin1String("webloc")) return readWeblocURL(entryPath);
        return QUrl::fromLocalFile(entryPath);
    }
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(entryPath).constData(), target, sizeof target);
    // readlink adds no closing zero and cuts long targets without a word. A result that fills all
    // 4096 bytes may be cut, so 4095 is the longest accepted.
    if (length <= 0 || size_t(length) >= sizeof target) return std::nullopt;
    QString destination = QFile::decodeName(QByteArray(target, length));
    // A relative target counts from the folder that holds the link, not from the program's working
    // folder.
    if (!destination.startsWith(QLatin1Char('/'))) destination = shelfFolder + QLatin1Char('/') + destination;
    destination = QDir::cleanPath(destination);
    if (!QFileInfo::exists(destination)) return std::nullopt;
    return QUrl::fromLocalFile(destination);
}

std::optional<QUrl> readWeblocURL(const QString& path) {
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, weblocSizeLimit);
    if (!bytes) return std::nullopt;
    const std::optional<platform::PlistValue> value = platform::PropertyListCoding::decode(*bytes);
    const platform::PlistValue::Dictionary* dictionary = value ? value->dictionary() : nullptr;
    if (!dictionary) return std::nullopt;
    const auto entry = dictionary->find(QStringLiteral("URL"));
    // The entry's type is checked first, so a number or a list under this key gives nothing
    // instead of a made-up text.
    const std::optional<QString> text =
        entry == dictionary->end() || entry->second.type() != platform::PlistValue::Type::String
            ? std::nullopt
            : entry->second.toString();
    if (!text) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // A bare host name can parse as a valid relative URL, so a scheme is required as well.
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

std::optional<QString> writeWeblocFile(const platform::FileLocations& locations, const QUrl& url) {
    // Stored in the same encoded form that shelfMatchKey() compares, so that the address read back
    // finds its item again.
    const std::optional<QByteArray> bytes = platform::PropertyListCoding::encodeXML(platform::PlistValue::Dictionary{
        {QStringLiteral("URL"), platform::PlistValue(url.toString(QUrl::FullyEncoded))}});
    if (!bytes) return std::nullopt;
    // A host named intranet gives intranet.webloc, and a second address there gets eight
    // characters added before the extension. An address without a host, such as a mail link,
    // becomes Link.webloc.
    QString name = url.host().isEmpty() ? QStringLiteral("Link") : url.host();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString shelf = QDir::cleanPath(trayShelfFolder(locations));
    return writeNewFile(shelf, uniqueFileName(shelf, name + QStringLiteral(".webloc")), *bytes);
}

// Reads the shelf back as tray items, newest first, and clears out entries that lead nowhere or
// repeat another. The items get new IDs each time, so an ID must not be expected to last beyond a
// run.
QList<FileItem> loadPersistedTrayItems(const platform::FileLocations& locations) {
    if (!persists()) return {};
    const QString shelf = QDir::cleanPath(trayShelfFolder(locations));
    const OpenFolder folder(openTrayFolder(shelf, false));
    if (!folder.valid()) return {};
    const std::optional<QList<ShelfEntry>> entries = listEntries(folder.fd());
    if (!entries) return {};
    struct Restored {
        FileItem item;
        QString name;
        std::optional<qint64> created; // none sorts as the oldest
        int rank;
    };
    const QHash<QString, int> ranks = readOrder(folder.fd());
    QList<Restored> restored;
    QSet<QString> keys;
    for (const ShelfEntry& entry : *entries) {
        const std::optional<QUrl> url = resolveShelfEntry(shelf, shelf + QLatin1Char('/') + entry.name, entry.isLink);
        const QString key = url ? shelfMatchKey(*url) : QString();
        // Entries come sorted by name, so of two that lead to the same file the first name stays
        // and the other is deleted from the shelf.
        if (!url || keys.contains(key)) {
            removeTrayFolderEntry(folder.fd(), entry.name);
            continue;
        }
        keys.insert(key);
        // No creation date: the distant past.
        const QDateTime date =
            entry.created.isValid() ? entry.created : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
        // An entry missing from the order file gets the highest rank and so lands after all
        // recorded ones.
        restored.append({FileItem::make(QUuid::createUuid(), *url, date), entry.name, entry.createdNanoseconds,
                         ranks.value(entry.name, std::numeric_limits<int>::max())});
    }
    std::stable_sort(restored.begin(), restored.end(), [](const Restored& a, const Restored& b) {
        // With b at rank 0, a at rank 1 and c unrecorded the result is b, a, c. Creation time
        // decides only between equal ranks, as among several unrecorded entries, and the name
        // settles what is left.
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.created != b.created) return a.created > b.created;
        return a.name < b.name;
    });
    QList<FileItem> items;
    for (Restored& entry : restored)
        items.append(std::move(entry.item));
    return items;
}

// Makes the shelf match `items`: it removes entries no item needs, adds those that are missing and
// then writes the order. `held` has full paths within the shelf that must stay although no item
// names them.
void pruneShelfFolder(const platform::FileLocations& locations, const QList<FileItem>& items,
                      const QSet<QString>& held) {
    if (!persists()) return;
    const QString shelf = QDir::cleanPath(trayShelfFolder(locations));
    const OpenFolder folder(openTrayFolder(shelf, true));
    if (!folder.valid()) return;
    QSet<QString> wanted;
    QStringList insideShelf;
    for (const FileItem& item : items) {
        wanted.insert(shelfMatchKey(item.originalURL));
        if (item.originalURL.isLocalFile() && isURLInsideFolder(item.originalURL, shelf))
            insideShelf << QDir::cleanPath(item.originalURL.toLocalFile());
    }
    // An entry whose path runs through a shelf link (Shelf/Project/a.txt) needs that link to stay.
    const auto runsThrough = [&](const QString& path) {
        // The slash again keeps similar names apart: an item under Shelf/Project keeps Project but
        // not an entry called Proj.
        return std::any_of(insideShelf.cbegin(), insideShelf.cend(), [&](const QString& inside) {
            return inside == path || inside.startsWith(path + QLatin1Char('/'));
        });
    };
    QSet<QString> linked;
    QHash<QString, QString> names;
    if (const std::optional<QList<ShelfEntry>> entries = listEntries(folder.fd())) {
        for (const ShelfEntry& entry : *entries) {
            const QString path = shelf + QLatin1Char('/') + entry.name;
            const std::optional<QUrl> url = resolveShelfEntry(shelf, path, entry.isLink);
            const QString key = url ? shelfMatchKey(*url) : QString();
            if (url && wanted.contains(key)) {
                // Marks the item as present, so the loop below makes no second entry, and
                // remembers the entry's name for the order file.
                linked.insert(key);
                names.insert(key, entry.name);
                continue;
            }
            if (!held.contains(path) && !runsThrough(path)) removeTrayFolderEntry(folder.fd(), entry.name);
        }
    }
    // Oldest first, so that the order the entries are made in is the tray's order when it is restored.
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        const QString key = shelfMatchKey(item->originalURL);
        // Also skips a second item with the same key, so each file or address is added once.
        if (linked.contains(key)) continue;
        linked.insert(key);
        if (!item->originalURL.isLocalFile()) {
            if (const std::optional<QString> written = writeWeblocFile(locations, item->originalURL))
                names.insert(key, QFileInfo(*written).fileName());
            continue;
        }
        // Already in the shelf, perhaps deeper down or through a link, so a link to it would be a
        // needless second entry.
        if (isURLInsideFolder(item->originalURL, shelf)) continue;
        const QString target = QDir::cleanPath(item->originalURL.toLocalFile());
        const QString name = uniqueFileName(shelf, QFileInfo(target).fileName());
        // Only a link that was really made gets a name for the order file; a failed one is simply
        // left out.
        if (::symlinkat(QFile::encodeName(target).constData(), folder.fd(), QFile::encodeName(name).constData()) == 0)
            names.insert(key, name);
    }
    QStringList order;
    // Follows `items` from the front, so the newest comes first, the reverse of the loop above.
    // Items without an entry of their own get no line.
    for (const FileItem& item : items)
        if (const auto name = names.find(shelfMatchKey(item.originalURL)); name != names.end()) order << *name;
    writeOrder(folder.fd(), order);
}

} // namespace FileTrayFolders

// Only the user's own temporary folder is used: without one there is no drop folder to clear.
namespace {

// Files a write or a drop left half-way when the program stopped: hidden, so nothing lists or prunes them. A
// young one may belong to another run of the program writing now.
void removeStaleTrayWrites(const QString& folder, int olderThanSeconds) {
    const FileTrayFolders::OpenFolder opened(openTrayFolder(folder, false));
    if (!opened.valid()) return;
    const int listing = ::dup(opened.fd());
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    // The names are gathered first and removed after the listing is closed, so that the folder
    // does not change while it is read.
    QStringList stale;
    // With a limit of 60 seconds a file last written 61 seconds ago goes and one written 60
    // seconds ago stays. A write still going on keeps renewing its time.
    const time_t before = ::time(nullptr) - olderThanSeconds;
    while (const dirent* entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(QLatin1String(".incoming-")) && !name.startsWith(QLatin1String(".pending-"))) continue;
        struct stat info {};
        // Where the time cannot be read the age is unknown, and the file is kept.
        if (::fstatat(opened.fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_mtime < before)
            stale.append(name);
    }
    ::closedir(entries);
    for (const QString& name : stale)
        removeTrayFolderEntry(opened.fd(), name);
}

} // namespace

void removeTemporaryDropsFolder(platform::Platform& platform) {
    if (const std::optional<QString> drops = trayDropsFolder(platform.fileLocations())) removeOwnedTree(*drops);
}

void removeShelfFolderUnlessPersisted(platform::Platform& platform) {
    const QString shelf = trayShelfFolder(platform.fileLocations());
    // While items are kept, only abandoned partial writes go and the entries stay. With the
    // setting off the whole shelf is removed, so this must not run before the stored setting can
    // be read.
    if (FileTrayFolders::persists()) return removeStaleTrayWrites(shelf, staleTrayWriteSeconds);
    removeOwnedTree(shelf);
}

void ignoreShelfBirthTimesForTesting(bool ignore) {
    FileTrayFolders::g_ignoreBirthTimes = ignore;
}

} // namespace quayline
