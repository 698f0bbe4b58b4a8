/*
 * Reads a folder into entries, sorts them and turns them into URLs or dock items, and separately
 * re-sorts dock items that already exist. Both sorts follow one pattern: each value is moved into
 * a record with its key, the records are sorted by key, and the values are moved out again.
 * Computing keys up front means that file attributes and collation are handled once per value, not
 * once per comparison. The thread helper at the end runs such work away from the main thread and
 * posts its continuation back.
 */
#include "panels/folder/FolderListing.h"

#include "core/DetachedThread.h"
#include "core/LocalizedStandardCompare.h"
#include "model/DockItemFromURL.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace quayline {
namespace {

using Order = FolderSortOrder;
using Direction = FolderSortDirection;

// Sorts values by precomputed keys, stable, in the order's natural direction, then reverses for ascending.
// Text keys become collation keys first, so the comparisons compare bytes.
template <typename Value> struct Keyed {
    Value value;
    qint64 number = 0;
    // Optional because a QCollatorSortKey cannot be default constructed; it stays unset for number
    // sorts.
    std::optional<QCollatorSortKey> text;
};

// Descending is the natural direction: largest number first, but text from A to Z. Names b, a, c
// give a, b, c for descending and c, b, a for ascending. When byText is set, each record must have
// its text key, as the comparison dereferences it unchecked.
template <typename Value>
std::vector<Value> sortedByKeys(std::vector<Keyed<Value>> keyed, bool byText, bool largestFirst, Direction direction) {
    if (byText)
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.text->compare(*b.text) < 0; });
    else if (largestFirst)
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.number > b.number; });
    std::vector<Value> sorted;
    sorted.reserve(keyed.size());
    for (auto& k : keyed)
        sorted.push_back(std::move(k.value));
    // Reverses the whole list, ties included: sizes 5 (x), 9 (y), 5 (z) sort to y, x, z and then
    // become z, x, y.
    if (direction == Direction::ascending) std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

// A URL that is not local yields an empty path, which entries() hands to the file system as it is.
QString folderPath(const QUrl& folder) {
    return folder.isLocalFile() ? folder.toLocalFile() : QString();
}

// Avoids a double slash when the folder already ends in one, as the root does: "/" and "etc" give
// "/etc", while "/home" and "a" give "/home/a".
QUrl entryURL(const QString& folder, const QString& name) {
    return QUrl::fromLocalFile(folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name);
}

} // namespace

std::vector<FolderContentEntry> FolderListing::entries(const platform::FileSystem& fileSystem, const QUrl& folder) {
    const QString path = folderPath(folder);
    const auto listed = fileSystem.directoryEntries(path);
    std::vector<FolderContentEntry> result;
    // A folder that cannot be listed looks the same to the caller as an empty one.
    if (!listed) return result;
    result.reserve(listed->size());
    for (const platform::FileAttributes& a : *listed) {
        // Links, sockets and devices are none of the three.
        if (!a.isRegularFile && !a.isPackage && !a.isDirectory) continue;
        FolderContentEntry entry;
        entry.url = entryURL(path, a.name);
        entry.name = a.name;
        if (a.modifiedMSecsSinceEpoch)
            entry.modifiedDate = QDateTime::fromMSecsSinceEpoch(*a.modifiedMSecsSinceEpoch, Qt::UTC);
        // An unknown size counts as 0, so it sorts together with empty files.
        entry.size = a.size.value_or(0);
        entry.kind = a.kind;
        entry.isDirectory = a.isDirectory;
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<FolderContentEntry> FolderListing::sortEntries(std::vector<FolderContentEntry> entries, Order order,
                                                           Direction direction) {
    // Without a direction the listing order stays, and no keys are computed.
    if (direction == Direction::none) return entries;
    const bool byText = order == Order::name || order == Order::kind;
    // One collator makes every key, since sort keys are comparable only when they come from the
    // same collator.
    const QCollator collator = localizedStandardCollator();
    std::vector<Keyed<FolderContentEntry>> keyed;
    keyed.reserve(entries.size());
    for (FolderContentEntry& entry : entries) {
        // The entry is moved from here on, so the keys below are read from k.value.
        Keyed<FolderContentEntry> k{std::move(entry)};
        switch (order) {
        case Order::dateModified:
            // An entry without a valid date gets the distant past as its key, which puts it after
            // dated entries when descending and before them when ascending.
            k.number = k.value.modifiedDate.isValid() ? k.value.modifiedDate.toMSecsSinceEpoch()
                                                      : FolderContentEntry::distantPast().toMSecsSinceEpoch();
            break;
        case Order::size:
            k.number = k.value.size;
            break;
        case Order::name:
            k.text = collator.sortKey(k.value.name);
            break;
        case Order::kind:
            k.text = collator.sortKey(k.value.kind);
            break;
        }
        keyed.push_back(std::move(k));
    }
    return sortedByKeys(std::move(keyed), byText, true, direction);
}

std::vector<QUrl> FolderListing::sortedURLs(const platform::FileSystem& fileSystem, const QUrl& folder, Order order,
                                            Direction direction) {
    std::vector<QUrl> urls;
    for (FolderContentEntry& entry : sortEntries(entries(fileSystem, folder), order, direction))
        urls.push_back(std::move(entry.url));
    return urls;
}

std::vector<DockItem> FolderListing::dockItems(const platform::FileSystem& fileSystem,
                                               const platform::DesktopEntries& desktopEntries, const QUrl& folder,
                                               Order order, Direction direction) {
    std::vector<DockItem> items;
    // Sorting comes before the conversion because dates and sizes belong to the entries and are
    // not carried over to the dock items.
    const auto sorted = sortEntries(entries(fileSystem, folder), order, direction);
    items.reserve(sorted.size());
    for (const FolderContentEntry& entry : sorted)
        items.push_back(dockItemFromURL(desktopEntries, entry.url, entry.isDirectory));
    return items;
}

// Must agree with sortedDockItems: the date case there just keeps or reverses the list, and the
// name case uses the display name, so neither reads attributes.
bool FolderListing::sortReadsFileSystem(Order order, Direction direction) {
    return direction != Direction::none && (order == Order::size || order == Order::kind);
}

std::vector<DockItem> FolderListing::sortedDockItems(const platform::FileSystem& fileSystem,
                                                     std::vector<DockItem> items, Order order, Direction direction) {
    if (direction == Direction::none) return items;
    // There is no date key to sort by, so the incoming order is taken as the descending one: a, b,
    // c becomes c, b, a for ascending.
    if (order == Order::dateModified) {
        if (direction == Direction::ascending) std::reverse(items.begin(), items.end());
        return items;
    }
    const QCollator collator = localizedStandardCollator();
    std::vector<Keyed<DockItem>> keyed;
    keyed.reserve(items.size());
    for (DockItem& item : items) {
        Keyed<DockItem> k{std::move(item)};
        // Other kinds are not looked up, and a failed lookup is treated alike: size 0 or an empty
        // kind text.
        const bool onDisk = k.value.kind == DockItem::Kind::folder || k.value.kind == DockItem::Kind::file;
        // Read once per item, before any comparison.
        const auto attributes = onDisk && order != Order::name ? fileSystem.attributes(k.value.path) : std::nullopt;
        switch (order) {
        // Handled by the early return above; listed so that the switch covers each order.
        case Order::dateModified:
            break;
        case Order::name:
            k.text = collator.sortKey(k.value.displayName());
            break;
        case Order::size:
            k.number = attributes ? attributes->size.value_or(0) : 0;
            break;
        case Order::kind:
            k.text = collator.sortKey(attributes ? attributes->kind : QString());
            break;
        }
        keyed.push_back(std::move(k));
    }
    // Date has already returned, so anything but size is a text sort here, and each record has its
    // text key.
    return sortedByKeys(std::move(keyed), order != Order::size, true, direction);
}

void startFolderListingThread(std::function<std::function<void()>()> work) {
    startDetachedThread([work = std::move(work)] {
        std::function<void()> continuation = work();
        // An empty continuation means there is nothing to deliver; FolderListingTask returns one
        // when it was cancelled during the work.
        if (!continuation) return;
        // Queued to the application object, so the continuation runs in the main event loop and
        // not on this thread. Without an application object the result is dropped.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(continuation), Qt::QueuedConnection);
    });
}

} // namespace quayline
