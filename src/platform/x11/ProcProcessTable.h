#pragma once

#include "platform/ProcessTable.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform::x11 {

// The process table read from a /proc tree (the real one, or a fixture that stands in for it). The tree's folder is
// kept open and every file is read through it into a buffer on the stack. Linux keeps no resource coalitions.
class ProcProcessTable : public ProcessTable {
public:
    explicit ProcProcessTable(const QString& root = QStringLiteral("/proc"));
    ~ProcProcessTable() override;
    ProcProcessTable(const ProcProcessTable&) = delete;
    ProcProcessTable& operator=(const ProcProcessTable&) = delete;

    QList<pid_t> allProcessIDs() const override;
    std::optional<pid_t> parent(pid_t pid) const override;
    std::optional<QDateTime> startTime(pid_t pid) const override;
    QStringList arguments(pid_t pid) const override;
    std::optional<QString> executablePath(pid_t pid) const override;
    bool isAlive(pid_t pid) const override;
    std::optional<std::uint64_t> resourceCoalition(pid_t) const override { return std::nullopt; }
    std::optional<TaskUsage> taskUsage(pid_t pid) const override;
    std::optional<uid_t> owner(pid_t pid) const override;

    // The most of a command line read: another program's can run to megabytes, and only its start names it.
    static constexpr std::size_t argumentsLimit = 64 * 1024;

private:
    int m_root = -1;
    // The kept folder's listing position is shared: one listing at a time.
    mutable std::mutex m_listing;
    // Read once: /proc/stat's boot time moves by a second now and then as the clock is adjusted,
    // and start times must compare equal from one read to the next.
    qint64 m_bootTimeMsecs = 0;
    std::uint64_t m_ticksPerSecond = 100;
    std::uint64_t m_pageSize = 4096;
};

// The reading of a /proc tree, shared by the table and the system monitors.
namespace procfs {

// The figures of a <pid>/stat line after the command name (which may itself hold blanks and parentheses).
struct StatLine {
    pid_t parent = 0; // 0: none
    std::uint64_t kernelFlags = 0;
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
    std::uint64_t startTicks = 0; // since boot
    std::uint64_t residentPages = 0;
    bool isKernelThread() const { return (kernelFlags & 0x00200000) != 0; } // PF_KTHREAD
};
std::optional<StatLine> parseStatLine(std::string_view text);

// Clock ticks as nanoseconds, without overflow for any uptime.
inline std::uint64_t ticksToNanoseconds(std::uint64_t ticks, std::uint64_t ticksPerSecond) {
    return ticks / ticksPerSecond * 1'000'000'000ull + ticks % ticksPerSecond * 1'000'000'000ull / ticksPerSecond;
}

// A process folder's name: digits only, above 0.
std::optional<pid_t> processFolderName(std::string_view name);

// "<pid>/<file>" into `path`, terminated; false when it does not fit.
bool processFilePath(pid_t pid, std::string_view file, char* path, std::size_t capacity);

// The start of the file at `path` under the folder `folder`, at most `capacity` bytes; -1 when it cannot be opened
// or read.
long readStart(int folder, const char* path, char* buffer, std::size_t capacity);

// The entries of getdents64 over a kept folder descriptor; `visit` gets each entry's name. The folder is listed from
// its start through `buffer` (8-byte aligned). False when it cannot be listed.
struct DirectoryEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};
template <class Visit> bool listFolder(int folder, char* buffer, std::size_t capacity, Visit visit);
long readFolderEntries(int folder, char* buffer, std::size_t capacity);
bool rewindFolder(int folder);

template <class Visit> bool listFolder(int folder, char* buffer, std::size_t capacity, Visit visit) {
    if (!rewindFolder(folder)) return false;
    for (;;) {
        const long got = readFolderEntries(folder, buffer, capacity);
        if (got < 0) return false;
        if (got == 0) return true;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            at += entry->length;
            visit(std::string_view(entry->name));
        }
    }
}

} // namespace procfs

} // namespace platform::x11
