/*
 * Binds libarchive at run time: one pass opens the shared object, looks up each function by name
 * and fills a table of pointers. The table is handed out only when every lookup succeeded, so a
 * caller checks the one pointer from loaded() and may then use any member.
 */
#include "platform/ArchiveLibrary.h"

#include <optional>
#include <type_traits>

#include <dlfcn.h>

namespace platform {
namespace {

std::optional<ArchiveLibrary> load() {
    // The soname of libarchive 3.
    void* library = ::dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
    // The handle is not kept, and nothing here calls dlclose: the table's pointers lead into the
    // mapped library.
    if (!library) return std::nullopt;
    bool complete = true;
    // Each member's own type, taken from libarchive's headers, sets the cast, so a new function
    // needs only its member and a line below.
    const auto resolve = [library, &complete](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        // One null result keeps this false, whatever later lookups find.
        complete = complete && function;
    };
    ArchiveLibrary functions;
    resolve(functions.read_new, "archive_read_new");
    resolve(functions.read_free, "archive_read_free");
    resolve(functions.read_support_filter_gzip, "archive_read_support_filter_gzip");
    resolve(functions.read_support_format_tar, "archive_read_support_format_tar");
    resolve(functions.read_support_format_zip, "archive_read_support_format_zip");
    resolve(functions.read_open_memory, "archive_read_open_memory");
    resolve(functions.read_open_filename, "archive_read_open_filename");
    resolve(functions.read_next_header, "archive_read_next_header");
    resolve(functions.read_data, "archive_read_data");
    resolve(functions.read_data_block, "archive_read_data_block");
    resolve(functions.filter_bytes, "archive_filter_bytes");
    resolve(functions.error_string, "archive_error_string");
    resolve(functions.write_disk_new, "archive_write_disk_new");
    resolve(functions.write_disk_set_options, "archive_write_disk_set_options");
    resolve(functions.write_header, "archive_write_header");
    resolve(functions.write_data_block, "archive_write_data_block");
    resolve(functions.write_finish_entry, "archive_write_finish_entry");
    resolve(functions.write_close, "archive_write_close");
    resolve(functions.write_free, "archive_write_free");
    resolve(functions.entry_pathname, "archive_entry_pathname");
    resolve(functions.entry_filetype, "archive_entry_filetype");
    resolve(functions.entry_hardlink, "archive_entry_hardlink");
    resolve(functions.entry_symlink, "archive_entry_symlink");
    resolve(functions.entry_perm, "archive_entry_perm");
    resolve(functions.entry_size, "archive_entry_size");
    resolve(functions.entry_size_is_set, "archive_entry_size_is_set");
    resolve(functions.entry_set_pathname, "archive_entry_set_pathname");
    resolve(functions.entry_set_perm, "archive_entry_set_perm");
    if (!complete) return std::nullopt;
    return functions;
}

} // namespace

const ArchiveLibrary* ArchiveLibrary::loaded() {
    // The first call runs load(), and other threads arriving meanwhile wait for it. A failure is
    // kept too: later calls return null without trying again.
    static const std::optional<ArchiveLibrary> library = load();
    return library ? &*library : nullptr;
}

} // namespace platform
