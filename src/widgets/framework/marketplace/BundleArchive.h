#pragma once

#include <QString>

namespace quayline {

// Unpacks a widget bundle's zip archive in-process. Every entry is checked before anything is written: only
// plain files and folders, all under the one top folder the catalogue names, no absolute paths and no "..",
// and within the entry and size limits. Writing then goes through libarchive's secure extraction, so a link or
// a "..", should one slip past, still cannot lead out of the destination.
class BundleArchive {
public:
    static constexpr int maxEntries = 4096;
    static constexpr qint64 maxUnpackedBytes = qint64(256) * 1024 * 1024;

    BundleArchive() = delete;

    // A bundle folder's name that can be used as it is: one path component ending in ".bundle".
    static bool isPlainBundleFolderName(const QString& name);

    // Unpacks `archivePath` into the existing folder `destination`, whose only top entry must then be the folder
    // `topFolder`. False, with the reason, for an archive that breaks any rule; what was written by then stays
    // inside `destination` for the caller to delete.
    static bool extract(const QString& archivePath, const QString& destination, const QString& topFolder,
                        QString* reason);
};

} // namespace quayline
