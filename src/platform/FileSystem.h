#pragma once

#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace platform {

// What the file system says of one file as it stands, read without following a link: a link is neither a regular
// file nor a directory. Values it gives none for stay empty.
struct FileAttributes {
    QString name; // the last path component, with its extension
    // The name's bytes as the file system holds them where `name` cannot give them back (bytes that are no UTF-8,
    // shown in `name` as replacement characters); empty where QFile::encodeName(name) gives them.
    QByteArray encodedName;
    bool isRegularFile = false;
    bool isDirectory = false;
    bool isPackage = false;                        // a folder shown as one file; none on this desktop
    std::optional<qint64> modifiedMSecsSinceEpoch; // the content's last change
    std::optional<qint64> size;                    // a regular file's bytes; none for a directory
    QString contentType;                           // guessed from the name, never from reading the file
    QString kind;                                  // the content type as the desktop words it, localized

    bool operator==(const FileAttributes&) const = default;
};

// Reading folders and files of the local file system. Every call reads anew and may block on a mount that stopped
// answering: call it on a worker, never on the main thread. Any thread; no call keeps state.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The direct entries of a folder in the order the file system gives them, hidden ones (names beginning with a
    // dot, names in the folder's `.hidden`) left out, links not followed. Nothing when the path is missing,
    // unreadable or no folder. The listing ends after `limit` entries read, hidden ones counted.
    virtual std::optional<std::vector<FileAttributes>>
    directoryEntries(const QString& path, std::size_t limit = std::numeric_limits<std::size_t>::max()) const = 0;
    // One file's attributes; nothing when it cannot be read.
    virtual std::optional<FileAttributes> attributes(const QString& path) const = 0;
    // Whether a content type is the same as or a kind of another ("image/*" stands for every image type).
    virtual bool contentTypeIsA(const QString& type, const QString& supertype) const = 0;

protected:
    FileSystem() = default;
};

} // namespace platform
