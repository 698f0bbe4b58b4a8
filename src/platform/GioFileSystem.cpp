/*
 * Lists folders and describes single files through GIO. Both paths query the same attributes
 * without following symbolic links and turn each result into FileAttributes with one shared
 * function. GIO objects are held by owning pointers that drop their reference on every way out,
 * and failures to open or query come back as nullopt, not as an error text.
 */
#include "platform/GioFileSystem.h"

#include <QFile>
#include <QHash>

#include <gio/gio.h>

#include <memory>

namespace platform {
namespace {

// GIO fills in only what is asked for, so an attribute read further down, the hidden flag
// included, has to be named here.
constexpr const char* queriedAttributes =
    G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_IS_HIDDEN
                                   "," G_FILE_ATTRIBUTE_STANDARD_SIZE "," G_FILE_ATTRIBUTE_STANDARD_FAST_CONTENT_TYPE
                                   "," G_FILE_ATTRIBUTE_TIME_MODIFIED "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// Owns one reference; wrap only what GIO hands over, not a borrowed pointer.
template <typename T> using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct CharFree {
    void operator()(char* text) const { g_free(text); }
};

// Descriptions by content type, for one listing: a folder holds few types and many files.
class KindNames {
public:
    QString kind(const char* contentType) {
        if (!contentType || !*contentType) return {};
        const QByteArray key(contentType);
        const auto found = m_names.constFind(key);
        // A type without a description is stored as an empty name, so it is not looked up again
        // either.
        if (found != m_names.constEnd()) return *found;
        std::unique_ptr<char, CharFree> description(g_content_type_get_description(contentType));
        const QString name = description ? QString::fromUtf8(description.get()) : QString();
        m_names.insert(key, name);
        return name;
    }

private:
    QHash<QByteArray, QString> m_names;
};

FileAttributes attributesFrom(GFileInfo* info, KindNames& kinds) {
    FileAttributes attributes;
    const char* name = g_file_info_get_name(info);
    attributes.name = QFile::decodeName(name);
    // The raw bytes are kept only when the decoded name does not encode back to them, such as a
    // name that is invalid in the file system's encoding; otherwise the decoded name is enough to
    // reach the file.
    if (name && QFile::encodeName(attributes.name) != name) attributes.encodedName = name;
    // Links are not followed, so a symbolic link is neither a regular file nor a directory here,
    // whatever it points to.
    const GFileType type = g_file_info_get_file_type(info);
    attributes.isRegularFile = type == G_FILE_TYPE_REGULAR;
    attributes.isDirectory = type == G_FILE_TYPE_DIRECTORY;
    if (g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_TIME_MODIFIED)) {
        const auto seconds = qint64(g_file_info_get_attribute_uint64(info, G_FILE_ATTRIBUTE_TIME_MODIFIED));
        const auto micro = qint64(g_file_info_get_attribute_uint32(info, G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC));
        // Whole milliseconds, the rest cut off: 5 seconds and 250999 microseconds give 5250.
        attributes.modifiedMSecsSinceEpoch = seconds * 1000 + micro / 1000;
    }
    // A directory's own size says nothing of what it holds: it has none, as elsewhere.
    if (attributes.isRegularFile && g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_STANDARD_SIZE))
        attributes.size = qint64(g_file_info_get_size(info));
    const char* contentType = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_STANDARD_FAST_CONTENT_TYPE);
    if (contentType) attributes.contentType = QString::fromUtf8(contentType);
    attributes.kind = kinds.kind(contentType);
    return attributes;
}

GObjectPtr<GFile> fileAt(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return GObjectPtr<GFile>(g_file_new_for_path(native.constData()));
}

} // namespace

// An empty folder gives an empty list, while an empty path or a folder that cannot be opened gives
// nullopt.
std::optional<std::vector<FileAttributes>> GioFileSystem::directoryEntries(const QString& path,
                                                                          std::size_t limit) const {
    if (path.isEmpty()) return std::nullopt;
    const GObjectPtr<GFile> folder = fileAt(path);
    GError* error = nullptr;
    const GObjectPtr<GFileEnumerator> enumerator(g_file_enumerate_children(
        folder.get(), queriedAttributes, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error));
    if (!enumerator) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::vector<FileAttributes> entries;
    KindNames kinds;
    // The limit counts entries read, hidden ones included: with a limit of 10 and 3 hidden among
    // them, 7 come back. This bounds the work and not just the result.
    for (std::size_t read = 0; read < limit; ++read) {
        GFileInfo* info = g_file_enumerator_next_file(enumerator.get(), nullptr, &error);
        // Null means either the end of the folder or a read error; both end the loop.
        if (!info) break;
        // Takes ownership before the hidden check, so that skipped entries are released too.
        const GObjectPtr<GFileInfo> owned(info);
        // Covers dot names and the names a folder's `.hidden` lists.
        if (g_file_info_get_is_hidden(info)) continue;
        entries.push_back(attributesFrom(info, kinds));
    }
    // A listing that broke off still gives what it read, as the file manager's own would.
    g_clear_error(&error);
    g_file_enumerator_close(enumerator.get(), nullptr, nullptr);
    return entries;
}

// Unlike a listing, this also describes a hidden file, since the caller named it.
std::optional<FileAttributes> GioFileSystem::attributes(const QString& path) const {
    if (path.isEmpty()) return std::nullopt;
    const GObjectPtr<GFile> file = fileAt(path);
    GError* error = nullptr;
    GFileInfo* info =
        g_file_query_info(file.get(), queriedAttributes, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error);
    if (!info) {
        g_clear_error(&error);
        return std::nullopt;
    }
    const GObjectPtr<GFileInfo> owned(info);
    KindNames kinds;
    return attributesFrom(info, kinds);
}

// A type counts as its own supertype. The encoded strings are temporaries that live until the call
// returns.
bool GioFileSystem::contentTypeIsA(const QString& type, const QString& supertype) const {
    if (type.isEmpty() || supertype.isEmpty()) return false;
    return g_content_type_is_a(type.toUtf8().constData(), supertype.toUtf8().constData());
}

} // namespace platform
