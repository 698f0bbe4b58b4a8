/*
 * Answers questions about processes by parsing the text files, links and folder names of a /proc
 * tree. The constructor opens the root folder and reads the tick rate, page size and boot time
 * once; later queries only read these values. Each query about one process builds a short path
 * relative to the root descriptor, reads into a stack buffer and parses that, so nothing is cached
 * between calls and two queries may see different moments. Listing is the exception: it moves the
 * root descriptor's own position and therefore runs under a mutex. A process that has gone, or a
 * root that did not open, gives an empty answer.
 */
#include "platform/x11/ProcProcessTable.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::x11 {

namespace procfs {

namespace {

void skipStatBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// Takes a number off the front of `text`, so repeated calls walk along the line. Without a digit
// there, or on a value beyond 64 bits, the result is empty and only the blanks have been consumed.
std::optional<std::uint64_t> nextStatNumber(std::string_view& text) {
    skipStatBlanks(text);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

} // namespace

std::optional<StatLine> parseStatLine(std::string_view text) {
    // The last parenthesis ends the command name, since no later field contains one. For "7 (a) b)
    // S 1" the rest is " S 1"; searching from the front would stop inside the name.
    const std::size_t close = text.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    text.remove_prefix(close + 1);
    // fields[0] is the state letter (field 3 of proc(5)); parent 1, flags 6, user and system time 11 and 12,
    // start time 19, resident pages 21.
    std::uint64_t fields[22] = {};
    for (int i = 0; i < 22; ++i) {
        skipStatBlanks(text);
        if (i == 0) {
            if (text.empty()) return std::nullopt;
            text.remove_prefix(1);
            continue;
        }
        // Some fields are signed; none of the ones taken here is below 0 but the parent of the first process.
        if (!text.empty() && text.front() == '-') text.remove_prefix(1);
        // Parsing into an unsigned type rejects a minus, so without the step above a field of -1
        // would fail the whole line. With it, the magnitude 1 is stored.
        const std::optional<std::uint64_t> value = nextStatNumber(text);
        // A line that ends before its 22nd field is refused whole, so a caller never gets partly
        // filled figures.
        if (!value) return std::nullopt;
        fields[i] = *value;
    }
    StatLine line;
    // A value too large for a pid becomes 0, which stands for no parent, rather than wrapping to
    // some other process.
    line.parent = fields[1] <= std::uint64_t(INT32_MAX) ? pid_t(fields[1]) : 0;
    line.kernelFlags = fields[6];
    line.userTicks = fields[11];
    line.systemTicks = fields[12];
    line.startTicks = fields[19];
    line.residentPages = fields[21];
    return line;
}

std::optional<pid_t> processFolderName(std::string_view name) {
    std::int32_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be consumed: "12a" parses as 12 but stops before its end and is refused.
    // "self" fails at once, and "0" and "-5" fall to the sign check.
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0) return std::nullopt;
    return pid_t(pid);
}

bool processFilePath(pid_t pid, std::string_view file, char* path, std::size_t capacity) {
    if (pid <= 0 || capacity == 0) return false;
    const auto [end, error] = std::to_chars(path, path + capacity, pid);
    if (error != std::errc()) return false;
    std::size_t used = std::size_t(end - path);
    if (!file.empty()) {
        // The `>=` keeps one byte for the terminator: pid 123 with "stat" uses 3 + 1 + 4 = 8 bytes
        // and needs a capacity of at least 9.
        if (used + 1 + file.size() >= capacity) return false;
        path[used++] = '/';
        std::memcpy(path + used, file.data(), file.size());
        used += file.size();
    } else if (used >= capacity) {
        return false;
    }
    path[used] = 0;
    return true;
}

// Loops because one read may return less than was asked for. The buffer gets no terminator, so
// callers must use the returned length; a length equal to `capacity` may mean that the file goes
// on.
long readStart(int folder, const char* path, char* buffer, std::size_t capacity) {
    const int fd = ::openat(folder, path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    std::size_t filled = 0;
    while (filled < capacity) {
        const ssize_t got = ::read(fd, buffer + filled, capacity - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return -1;
        }
        if (got == 0) break;
        filled += std::size_t(got);
    }
    ::close(fd);
    return long(filled);
}

// Returns the bytes of entries filled in, 0 at the folder's end and -1 on failure. Each call
// continues where the descriptor stands.
long readFolderEntries(int folder, char* buffer, std::size_t capacity) {
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folder, buffer, capacity);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

// Without going back to the start, a second listing over the kept descriptor would begin at the
// end and find nothing.
bool rewindFolder(int folder) {
    return folder >= 0 && ::lseek(folder, 0, SEEK_SET) == 0;
}

} // namespace procfs

namespace {

// The stat line of a process, read into the stack.
std::optional<procfs::StatLine> readStatLine(int root, pid_t pid) {
    // Enough for the longest path built here: ten digits, a slash, "cmdline" and the terminator
    // take 19 bytes.
    char path[32];
    if (root < 0 || !procfs::processFilePath(pid, "stat", path, sizeof path)) return std::nullopt;
    char text[1024];
    const long length = procfs::readStart(root, path, text, sizeof text);
    if (length <= 0) return std::nullopt;
    return procfs::parseStatLine(std::string_view(text, std::size_t(length)));
}

} // namespace

ProcProcessTable::ProcProcessTable(const QString& root) {
    m_root = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (const long ticks = ::sysconf(_SC_CLK_TCK); ticks > 0) m_ticksPerSecond = std::uint64_t(ticks);
    if (const long page = ::sysconf(_SC_PAGESIZE); page > 0) m_pageSize = std::uint64_t(page);
    if (m_root < 0) return;
    // The boot time follows the processor and interrupt lines, which run long on a large machine: read to the end.
    const int stat = ::openat(m_root, "stat", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (stat < 0) return;
    // The leading newline lets the key below, which starts with one, match on the very first line
    // too.
    std::string text = "\n";
    char chunk[4096];
    constexpr std::size_t statLimit = 4 * 1024 * 1024;
    for (;;) {
        const ssize_t got = ::read(stat, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || text.size() >= statLimit) break;
        text.append(chunk, std::size_t(got));
    }
    ::close(stat);
    constexpr std::string_view key = "\nbtime ";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return;
    const char* start = text.data() + at + key.size();
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(start, text.data() + text.size(), seconds);
    // Stays 0 when no usable boot time was found, and startTime() then gives nothing.
    if (error == std::errc() && seconds > 0) m_bootTimeMsecs = seconds * 1000;
}

ProcProcessTable::~ProcProcessTable() {
    if (m_root >= 0) ::close(m_root);
}

QList<pid_t> ProcProcessTable::allProcessIDs() const {
    QList<pid_t> pids;
    std::lock_guard lock(m_listing);
    // The kernel's entries begin with 8-byte fields and are read in place, hence the alignment.
    alignas(8) char entries[16 * 1024];
    procfs::listFolder(m_root, entries, sizeof entries, [&pids](std::string_view name) {
        if (const std::optional<pid_t> pid = procfs::processFolderName(name)) pids.append(*pid);
    });
    return pids;
}

std::optional<pid_t> ProcProcessTable::parent(pid_t pid) const {
    const auto line = readStatLine(m_root, pid);
    if (!line || line->parent <= 0) return std::nullopt;
    return line->parent;
}

std::optional<QDateTime> ProcProcessTable::startTime(pid_t pid) const {
    if (m_bootTimeMsecs == 0) return std::nullopt;
    const auto line = readStatLine(m_root, pid);
    if (!line) return std::nullopt;
    // Whole seconds and the remainder are converted separately to keep the products small: 12345
    // ticks at 100 a second give 123000 + 450 ms.
    const qint64 sinceBoot = qint64(line->startTicks / m_ticksPerSecond) * 1000 +
                             qint64(line->startTicks % m_ticksPerSecond) * 1000 / qint64(m_ticksPerSecond);
    return QDateTime::fromMSecsSinceEpoch(m_bootTimeMsecs + sinceBoot, Qt::UTC);
}

QStringList ProcProcessTable::arguments(pid_t pid) const {
    char path[32];
    if (m_root < 0 || !procfs::processFilePath(pid, "cmdline", path, sizeof path)) return {};
    char text[argumentsLimit];
    const long length = procfs::readStart(m_root, path, text, sizeof text);
    if (length <= 0) return {};
    std::string_view rest(text, std::size_t(length));
    // The terminator of the last argument would otherwise add an empty one: "ls\0-l\0" gives "ls"
    // and "-l". Only one is removed, so an argument that is really empty survives.
    if (rest.back() == '\0') rest.remove_suffix(1);
    QStringList arguments;
    for (;;) {
        const std::size_t nul = rest.find('\0');
        arguments.append(QString::fromUtf8(rest.data(), qsizetype(std::min(nul, rest.size()))));
        if (nul == std::string_view::npos) break;
        rest.remove_prefix(nul + 1);
    }
    return arguments;
}

std::optional<QString> ProcProcessTable::executablePath(pid_t pid) const {
    char path[32];
    if (m_root < 0 || !procfs::processFilePath(pid, "exe", path, sizeof path)) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(m_root, path, target, sizeof target);
    // readlinkat cuts a long target without an error, so a completely filled buffer counts as a
    // failure.
    if (length <= 0 || std::size_t(length) >= sizeof target) return std::nullopt;
    std::string_view name(target, std::size_t(length));
    // The kernel marks an executable that was replaced on disk since the process started.
    constexpr std::string_view deleted = " (deleted)";
    if (name.size() > deleted.size() && name.substr(name.size() - deleted.size()) == deleted)
        name.remove_suffix(deleted.size());
    return QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
}

std::optional<ProcessTable::TaskUsage> ProcProcessTable::taskUsage(pid_t pid) const {
    const auto line = readStatLine(m_root, pid);
    if (!line) return std::nullopt;
    TaskUsage usage;
    // With 250 user and 50 system ticks at 100 a second, this gives 3,000,000,000 ns.
    usage.busyNanoseconds = procfs::ticksToNanoseconds(line->userTicks + line->systemTicks, m_ticksPerSecond);
    usage.residentBytes = line->residentPages * m_pageSize;
    return usage;
}

bool ProcProcessTable::isAlive(pid_t pid) const {
    char path[32];
    if (m_root < 0 || !procfs::processFilePath(pid, {}, path, sizeof path)) return false;
    // The folder is there for another user's process too.
    struct stat folder {};
    // A process that has ended but has not been reaped by its parent keeps its folder and still
    // counts as alive.
    return ::fstatat(m_root, path, &folder, 0) == 0 && S_ISDIR(folder.st_mode);
}

std::optional<uid_t> ProcProcessTable::owner(pid_t pid) const {
    char path[32];
    if (m_root < 0 || !procfs::processFilePath(pid, "status", path, sizeof path)) return std::nullopt;
    // "Uid:" comes in the first lines: real, effective, saved and file system user.
    char text[4096];
    const long length = procfs::readStart(m_root, path, text, sizeof text);
    if (length <= 0) return std::nullopt;
    const std::string_view status(text, std::size_t(length));
    constexpr std::string_view key = "\nUid:";
    const std::size_t at = status.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = status.substr(at + key.size());
    uid_t ids[2] = {};
    for (uid_t& id : ids) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
        if (error != std::errc()) return std::nullopt;
        rest.remove_prefix(std::size_t(end - rest.data()));
    }
    // The effective user, not the real one: "Uid: 1000 0 0 0" gives 0.
    return ids[1];
}

} // namespace platform::x11
