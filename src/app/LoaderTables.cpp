/*
 * Gives the memory of used-up relocation tables back to the system. releaseLoaderTables fixes the
 * page size and hands a Released record to dl_iterate_phdr; for each loaded object the callback
 * collects up to four tables from the dynamic section and passes them to releaseSpan, which drops
 * their whole read-only pages and adds up the bytes. The page size must be set before the walk,
 * because the rounding depends on it.
 */
#include "app/LoaderTables.h"

#include <algorithm>
#include <cstdint>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

// Packed relative relocations; older headers lack the tags.
#ifndef DT_RELRSZ
#define DT_RELRSZ 35
#endif
#ifndef DT_RELR
#define DT_RELR 36
#endif

namespace quayline {
namespace {

struct Span {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

struct Released {
    std::uintptr_t page = 0;
    std::size_t bytes = 0;
};

// Whole pages of `table` inside the object's read-only loaded parts, given back.
void releaseSpan(const dl_phdr_info& object, Span table, Released& released) {
    if (table.end <= table.start) return;
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        // MADV_DONTNEED discards changes made to a private file mapping, and a later read gets the
        // file's contents again, so writable segments are left out.
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
        const std::uintptr_t from = std::max<std::uintptr_t>(table.start, object.dlpi_addr + segment.p_vaddr);
        const std::uintptr_t to = std::min<std::uintptr_t>(table.end, object.dlpi_addr + segment.p_vaddr +
                                                                           segment.p_filesz);
        // The start rounds up and the end down, so neighbours on a shared page stay: with
        // 4096-byte pages, 0x1234 to 0x4100 gives 0x2000 to 0x4000, 8192 bytes.
        const std::uintptr_t first = (from + released.page - 1) & ~(released.page - 1);
        const std::uintptr_t last = to & ~(released.page - 1);
        if (last <= first) continue;
        if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) released.bytes += last - first;
    }
}

int releaseObjectTables(dl_phdr_info* object, size_t, void* data) {
    Released& released = *static_cast<Released*>(data);
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        if (object->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr + object->dlpi_phdr[i].p_vaddr);
        // While the tags are read, `end` holds the table's size in bytes; tags may come in any
        // order, so it becomes an address only afterwards.
        Span rela, rel, relr, plt;
        for (; entry->d_tag != DT_NULL; ++entry) {
            const std::uintptr_t value = entry->d_un.d_val;
            switch (entry->d_tag) {
            case DT_RELA: rela.start = value; break;
            case DT_RELASZ: rela.end = value; break;
            case DT_REL: rel.start = value; break;
            case DT_RELSZ: rel.end = value; break;
            case DT_RELR: relr.start = value; break;
            case DT_RELRSZ: relr.end = value; break;
            case DT_JMPREL: plt.start = value; break;
            case DT_PLTRELSZ: plt.end = value; break;
            default: break;
            }
        }
        for (Span table : {rela, rel, relr, plt}) {
            if (!table.start || !table.end) continue;
            // The loader turns the addresses of its own objects into run-time ones in place; a read-only dynamic
            // section keeps those of the file.
            if (table.start < object->dlpi_addr) table.start += object->dlpi_addr;
            table.end += table.start;
            releaseSpan(*object, table, released);
        }
    }
    // Zero lets dl_iterate_phdr go on to the next object.
    return 0;
}

} // namespace

std::size_t releaseLoaderTables() {
    Released released;
    released.page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    // The rounding masks need a power of two; a sysconf failure, -1 turned into all ones, is
    // refused here as well.
    if (released.page == 0 || (released.page & (released.page - 1))) return 0;
    ::dl_iterate_phdr(releaseObjectTables, &released);
    return released.bytes;
}

} // namespace quayline
