#include "app/LoaderTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <elf.h>
#include <link.h>
#include <unistd.h>

namespace quayline {
namespace {

struct TablePages {
    std::uintptr_t first = 0;
    std::uintptr_t last = 0; // past the end
};

// A table of the dynamic section: the tags of its address and of its size.
struct TableTags {
    const char* name;
    ElfW(Sxword) start;
    ElfW(Sxword) size;
};

struct TableSearch {
    TableTags tags;
    std::optional<TablePages> pages;
};

// The whole pages of one of this test program's own relocation tables, as the loader uses them.
int findOwnTable(dl_phdr_info* object, size_t, void* data) {
    if (object->dlpi_name && object->dlpi_name[0]) return 0;
    auto& search = *static_cast<TableSearch*>(data);
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        if (object->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
        std::uintptr_t start = 0, size = 0;
        for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr + object->dlpi_phdr[i].p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == search.tags.start) start = entry->d_un.d_ptr;
            if (entry->d_tag == search.tags.size) size = entry->d_un.d_val;
        }
        if (!start || !size) return 1;
        if (start < object->dlpi_addr) start += object->dlpi_addr;
        const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const TablePages found{(start + page - 1) & ~(page - 1), (start + size) & ~(page - 1)};
        if (found.last > found.first) search.pages = found;
    }
    return 1;
}

// How many of the pages are mapped in this process now (the present bit of /proc/self/pagemap).
int presentPages(const TablePages& pages) {
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::FILE* map = std::fopen("/proc/self/pagemap", "rb");
    if (!map) return -1;
    int present = 0;
    for (std::uintptr_t at = pages.first; at < pages.last; at += page) {
        std::uint64_t entry = 0;
        if (std::fseek(map, long(at / page * sizeof entry), SEEK_SET) != 0 || std::fread(&entry, sizeof entry, 1, map) != 1) {
            present = -1;
            break;
        }
        present += int(entry >> 63);
    }
    std::fclose(map);
    return present;
}

std::uint64_t sumOf(const TablePages& pages) {
    const auto* bytes = reinterpret_cast<const volatile unsigned char*>(pages.first);
    std::uint64_t sum = 0;
    for (std::uintptr_t i = 0; i < pages.last - pages.first; ++i)
        sum = sum * 131 + bytes[i];
    return sum;
}

class LoaderTablesTest : public ::testing::TestWithParam<TableTags> {};

// Given back, the table's pages leave the resident set; read again, they come back from the file as they were. The
// calls bound lazily read their entries of the PLT's table again after it is given back.
TEST_P(LoaderTablesTest, the_programs_relocation_pages_leave_the_resident_set_and_read_back_unchanged) {
    TableSearch search{GetParam(), std::nullopt};
    dl_iterate_phdr(findOwnTable, &search);
    ASSERT_TRUE(search.pages) << "the test program has no whole page of " << GetParam().name;
    const TablePages pages = *search.pages;
    const std::uint64_t before = sumOf(pages);
    const int count = int((pages.last - pages.first) / std::uintptr_t(sysconf(_SC_PAGESIZE)));
    ASSERT_EQ(presentPages(pages), count) << "read, the pages are resident";

    EXPECT_GE(releaseLoaderTables(), pages.last - pages.first);
    EXPECT_EQ(presentPages(pages), 0);
    EXPECT_EQ(sumOf(pages), before);
    // A second time finds nothing wrong either.
    EXPECT_GT(releaseLoaderTables(), 0u);
    EXPECT_EQ(sumOf(pages), before);
}

INSTANTIATE_TEST_SUITE_P(Tables, LoaderTablesTest,
                         ::testing::Values(TableTags{"RELA", DT_RELA, DT_RELASZ},
                                           TableTags{"JMPREL", DT_JMPREL, DT_PLTRELSZ}),
                         [](const ::testing::TestParamInfo<TableTags>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
