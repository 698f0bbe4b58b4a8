/*
 * Unpacks a zip that holds a single .bundle folder into an existing directory. extract reads the
 * archive twice: the first pass checks the headers and writes nothing, the second writes the
 * entries through libarchive's disk writer. Any failure ends the call with false and a reason for
 * the user. A failure in the second pass can leave files already written in the destination, so
 * only a true result means the bundle is complete.
 */
#include "widgets/framework/marketplace/BundleArchive.h"

#include "platform/ArchiveLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace quayline {
namespace {

// Known to be loaded: extract() looks first.
const platform::ArchiveLibrary& libarchive() {
    return *platform::ArchiveLibrary::loaded();
}

using Reader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<struct archive, decltype(&archive_write_free)>;

// Zip is the only format enabled, so a file of another kind doesn't open as an archive. On failure
// the result is a null Reader, which callers must test before use; it still needs a deleter,
// because the deleter's type is a function pointer.
Reader openZip(const QString& path) {
    Reader reader(libarchive().read_new(), libarchive().read_free);
    libarchive().read_support_format_zip(reader.get());
    if (libarchive().read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return Reader(nullptr, libarchive().read_free);
    return reader;
}

QString libraryError(struct archive* archive) {
    const char* text = libarchive().error_string(archive);
    // The text belongs to the archive handle, so it is copied into a QString that outlives the
    // handle. It can be null when no error was recorded.
    return QString::fromUtf8(text ? text : "unknown error");
}

enum class Header { entry, end, damaged };

Header nextHeader(struct archive* reader, archive_entry** entry) {
    const int status = libarchive().read_next_header(reader, entry);
    if (status == ARCHIVE_EOF) return Header::end;
    // ARCHIVE_WARN still delivers a usable entry. Other statuses, ARCHIVE_RETRY among them, count
    // as damage, so the loops can't spin on a bad header.
    return status == ARCHIVE_OK || status == ARCHIVE_WARN ? Header::entry : Header::damaged;
}

// The entry's path as components, or nothing when it is absolute, empty or holds "." or ".." or an empty step.
std::optional<QStringList> relativeComponents(const char* rawPath) {
    if (!rawPath) return std::nullopt;
    QString path = QString::fromUtf8(rawPath);
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return std::nullopt;
    // Folder entries in a zip end in a slash, so one is removed: "A.bundle/" becomes the single
    // component "A.bundle". With "A.bundle//" an empty component remains and the path is refused.
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    const QStringList components = path.split(QLatin1Char('/'));
    for (const QString& component : components)
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
            return std::nullopt;
    return components;
}

} // namespace

bool BundleArchive::isPlainBundleFolderName(const QString& name) {
    // ".bundle" is 7 characters long, so at least one must come before it: "a.bundle" passes with
    // 8. The leading-dot test also refuses hidden names.
    return name.size() > 7 && name.endsWith(QLatin1String(".bundle")) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0)) && !name.startsWith(QLatin1Char('.'));
}

bool BundleArchive::extract(const QString& archivePath, const QString& destination, const QString& topFolder,
                            QString* reason) {
    auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    // This must stay ahead of every helper above, as libarchive() dereferences the loaded library
    // without a test.
    if (!platform::ArchiveLibrary::loaded())
        return fail(QStringLiteral("Bundles cannot be unpacked: libarchive is missing"));
    if (!isPlainBundleFolderName(topFolder))
        return fail(QStringLiteral("The bundle folder name \"%1\" is not a plain .bundle name").arg(topFolder));
    // libarchive's link check walks the destination too: hand it the path without links.
    const QString root = QFileInfo(destination).canonicalFilePath();
    // canonicalFilePath() is empty for a path that doesn't exist, so the destination must be
    // created before the call.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return fail(QStringLiteral("The folder %1 to unpack into does not exist").arg(destination));

    // First pass: headers only, nothing written.
    {
        // A libarchive reader only moves forward, so this one ends with its block and the second
        // pass opens the file again.
        Reader reader = openZip(archivePath);
        if (!reader) return fail(QStringLiteral("The download is not a zip archive"));
        QSet<QString> seen;
        qint64 announced = 0;
        archive_entry* entry = nullptr;
        for (Header header; (header = nextHeader(reader.get(), &entry)) != Header::end;) {
            if (header == Header::damaged)
                return fail(QStringLiteral("The archive is damaged: %1").arg(libraryError(reader.get())));
            const char* rawPath = libarchive().entry_pathname(entry);
            const QString shown = QString::fromUtf8(rawPath ? rawPath : "");
            // The test comes before the insert: exactly maxEntries entries pass and the next one
            // fails. Duplicates are refused, so the set's size is also the number of entries read.
            if (seen.size() >= maxEntries)
                return fail(QStringLiteral("The archive holds more than %1 entries").arg(maxEntries));
            const auto components = relativeComponents(rawPath);
            if (!components)
                return fail(QStringLiteral("The archive holds a path that leads elsewhere: %1").arg(shown));
            const mode_t type = libarchive().entry_filetype(entry);
            // A hard link can carry the type of a regular file, so the link targets are asked for
            // besides the type.
            if ((type != AE_IFREG && type != AE_IFDIR) || libarchive().entry_hardlink(entry) ||
                libarchive().entry_symlink(entry))
                return fail(
                    QStringLiteral("The archive holds an entry that is no plain file or folder: %1").arg(shown));
            if (components->first() != topFolder)
                return fail(QStringLiteral("The archive holds %1 outside its bundle folder %2").arg(shown, topFolder));
            // A lone component is the bundle folder itself, as the test above has matched its
            // name, so it has to be a folder.
            if (components->size() == 1 && type != AE_IFDIR)
                return fail(QStringLiteral("The archive's %1 is not a folder").arg(topFolder));
            const QString normalized = components->join(QLatin1Char('/'));
            // Joined components are compared, not raw paths, so "A.bundle/x" and "A.bundle/x/"
            // count as the same entry. A second one would otherwise be written over the first.
            if (seen.contains(normalized)) return fail(QStringLiteral("The archive holds %1 twice").arg(shown));
            seen.insert(normalized);
            // A zip may give an entry's size only after its data, and then no size is set here.
            // Such entries add nothing to this sum and are counted while writing.
            if (libarchive().entry_size_is_set(entry)) announced += libarchive().entry_size(entry);
            if (announced > maxUnpackedBytes)
                return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(maxUnpackedBytes));
        }
        if (seen.isEmpty()) return fail(QStringLiteral("The archive is empty"));
    }

    // Second pass: write, counting what really comes out, since a header's size may understate it.
    Reader reader = openZip(archivePath);
    if (!reader) return fail(QStringLiteral("The download is not a zip archive"));
    // Absolute paths are already refused above, and the destination prefix is an absolute path of our own, so
    // libarchive's own refusal of absolute paths cannot be asked for here.
    Writer writer(libarchive().write_disk_new(), libarchive().write_free);
    // The two flags refuse to write through a symbolic link or along a path with "..".
    // ARCHIVE_EXTRACT_PERM is not among them, so the process's umask still applies to the modes
    // set below: 0644 under a umask of 077 becomes 0600.
    libarchive().write_disk_set_options(writer.get(),
                                        ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    qint64 written = 0;
    archive_entry* entry = nullptr;
    for (Header header; (header = nextHeader(reader.get(), &entry)) != Header::end;) {
        if (header == Header::damaged)
            return fail(QStringLiteral("The archive is damaged: %1").arg(libraryError(reader.get())));
        const auto components = relativeComponents(libarchive().entry_pathname(entry));
        if (!components) return fail(QStringLiteral("The archive changed while it was unpacked"));
        const bool isFolder = libarchive().entry_filetype(entry) == AE_IFDIR;
        const QByteArray target = QFile::encodeName(root + QLatin1Char('/') + components->join(QLatin1Char('/')));
        // The path and mode must be changed before write_header, which creates the file or folder
        // from the entry.
        libarchive().entry_set_pathname(entry, target.constData());
        // Only the execute bit of a file is taken from the archive; nothing is writable by others.
        libarchive().entry_set_perm(entry, isFolder || (libarchive().entry_perm(entry) & 0100) ? 0755 : 0644);
        if (libarchive().write_header(writer.get(), entry) != ARCHIVE_OK)
            return fail(QStringLiteral("Cannot unpack %1: %2")
                            .arg(components->join(QLatin1Char('/')), libraryError(writer.get())));
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = libarchive().read_data_block(reader.get(), &block, &size, &offset);
            // Here the end mark closes this entry's data, not the archive. A folder usually gets
            // here at once.
            if (read == ARCHIVE_EOF) break;
            if (read != ARCHIVE_OK && read != ARCHIVE_WARN)
                return fail(QStringLiteral("The archive is damaged: %1").arg(libraryError(reader.get())));
            // The total runs over all entries, not per file, and is tested before the write, so
            // the block that passes the limit never reaches the disk.
            written += static_cast<qint64>(size);
            if (written > maxUnpackedBytes)
                return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(maxUnpackedBytes));
            // The offset is passed along because blocks need not be contiguous; a sparse file has
            // gaps between them.
            if (libarchive().write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return fail(QStringLiteral("Cannot unpack %1: %2")
                                .arg(components->join(QLatin1Char('/')), libraryError(writer.get())));
        }
        // Finishing the entry can fail even though every block was written, so its status is
        // tested too.
        if (libarchive().write_finish_entry(writer.get()) != ARCHIVE_OK)
            return fail(QStringLiteral("Cannot unpack %1: %2")
                            .arg(components->join(QLatin1Char('/')), libraryError(writer.get())));
    }
    // Closing does work put off until the end, such as the final modes of folders. Left to the
    // Writer's deleter, a failure there would go unnoticed.
    if (libarchive().write_close(writer.get()) != ARCHIVE_OK)
        return fail(QStringLiteral("Cannot unpack the archive: %1").arg(libraryError(writer.get())));
    // The archive needs no entry for the folder itself: with only "A.bundle/info" in it,
    // libarchive creates the parent folder. This confirms that the folder is there in the end.
    if (!QFileInfo(root + QLatin1Char('/') + topFolder).isDir())
        return fail(QStringLiteral("The archive does not hold the folder %1").arg(topFolder));
    return true;
}

} // namespace quayline
