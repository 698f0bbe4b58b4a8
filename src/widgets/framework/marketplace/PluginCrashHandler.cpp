/*
 * Finds out, when a fatal signal arrives, whether a widget bundle's code is on the stack, and
 * leaves its name in the crash marker. install prepares beforehand what the handler needs: the
 * marker's path, the alternate stack and the earlier handlers. addLoadedCode then adds the address
 * ranges of each bundle after it is loaded. The handler takes no lock: it reads a table that only
 * grows, through an atomic count. After writing the marker it passes the signal on, so this code
 * does not itself decide how the process ends.
 */
#include "widgets/framework/marketplace/PluginCrashHandler.h"

#include "widgets/framework/marketplace/PluginCrashGuard.h"

#include <QFile>
#include <QFileInfo>

#include <elf.h>
#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quayline {
namespace {

constexpr int maximumRanges = 8192;
constexpr int maximumFrames = 128;

// Half open: with start 0x1000 and end 0x2000, address 0x1fff belongs to the range and 0x2000 does
// not.
struct CodeRange {
    std::uintptr_t start;
    std::uintptr_t end;
    const char* bundlePath; // never freed: the code stays mapped, and so does its name
};

// Written on the main thread only, and each entry before the count that publishes it; read by the handler.
CodeRange ranges[maximumRanges];
std::atomic<int> rangeCount{0};
// Set before the handlers are installed and never freed, as a signal may need it until the process
// ends.
char* markerPath = nullptr;
std::atomic<bool> installed{false};
std::atomic<bool> handlingFatalSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read and written in a signal handler");
const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
// Parallel to fatalSignals: the same index holds the action that was in place before ours.
struct sigaction previous[sizeof fatalSignals / sizeof fatalSignals[0]];

const char* bundleOf(std::uintptr_t address) {
    // Pairs with the release store in addLoadedCode: each entry below the count read here is
    // completely written.
    const int count = rangeCount.load(std::memory_order_acquire);
    for (int index = 0; index < count; ++index)
        if (address >= ranges[index].start && address < ranges[index].end) return ranges[index].bundlePath;
    return nullptr;
}

// The handler before ours returned: the process goes on.
void handedOnAndReturned() {
    // Lifted so that isEndingTheProcess does not stay true in a process that survived the signal.
    handlingFatalSignal.store(false);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    handlingFatalSignal.store(true);
    void* frames[maximumFrames];
    const int count = backtrace(frames, maximumFrames);
    const char* bundle = nullptr;
    // Frames come innermost first, so when one bundle has called into another, the one nearer to
    // the fault is named.
    for (int index = 0; index < count && !bundle; ++index)
        bundle = bundleOf(reinterpret_cast<std::uintptr_t>(frames[index]));
    // Without a bundle on the stack, a marker already armed stays as it is.
    if (bundle && markerPath) PluginCrashGuard::writeMarker(markerPath, bundle, PluginCrashGuard::Reason::crash);
    // On to whoever handled the signal before, or its default: the process ends as it would have.
    for (std::size_t index = 0; index < sizeof fatalSignals / sizeof fatalSignals[0]; ++index) {
        if (fatalSignals[index] != signal) continue;
        const struct sigaction& before = previous[index];
        // The flag tells which of the two handler fields is valid; they may share storage.
        if (before.sa_flags & SA_SIGINFO) {
            if (before.sa_sigaction) {
                // Put back before the call: if that handler returns and the faulting instruction
                // runs again, the signal goes to it and not through here.
                sigaction(signal, &before, nullptr);
                before.sa_sigaction(signal, info, context);
                handedOnAndReturned();
                return;
            }
        } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            sigaction(signal, &before, nullptr);
            before.sa_handler(signal);
            handedOnAndReturned();
            return;
        }
    }
    // Reached when the earlier action was the default or to ignore; both end in the default.
    // SA_NODEFER left the signal unblocked, so raise takes effect here, and the handling flag
    // stays set.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Carries the wanted path into the dl_iterate_phdr callback and the segments found back out, 16 at
// most.
struct Search {
    const char* path;
    std::uintptr_t starts[16];
    std::uintptr_t ends[16];
    int found;
};

int findObject(struct dl_phdr_info* object, size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    // Returning 0 moves on to the next loaded object; the 1 below ends the iteration at the match.
    if (!object->dlpi_name || std::strcmp(object->dlpi_name, search->path) != 0) return 0;
    for (int header = 0; header < object->dlpi_phnum && search->found < 16; ++header) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[header];
        // Return addresses point into code, so data segments are left out.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        // Segment addresses are relative to the load base: base 0x70000000 with p_vaddr 0x1000 and
        // p_memsz 0x500 gives 0x70001000 up to 0x70001500.
        search->starts[search->found] = object->dlpi_addr + segment.p_vaddr;
        search->ends[search->found] = object->dlpi_addr + segment.p_vaddr + segment.p_memsz;
        ++search->found;
    }
    return 1;
}

} // namespace

void PluginCrashHandler::install(const QString& marker) {
    // The exchange lets one caller through. A later call keeps the first marker path, even if it
    // passes another.
    if (installed.exchange(true)) return;
    markerPath = strdup(QFile::encodeName(marker).constData());
    // The unwinder is loaded now, not first in the handler.
    void* warmUp[2];
    backtrace(warmUp, 2);
    // A stack overflow still reaches the handler.
    static char alternateStack[64 * 1024];
    // The buffer is static because it must outlive this call; SA_ONSTACK below makes the handler
    // run on it.
    stack_t alternate {};
    alternate.ss_size = sizeof alternateStack;
    alternate.ss_sp = alternateStack;
    sigaltstack(&alternate, nullptr);
    for (std::size_t index = 0; index < sizeof fatalSignals / sizeof fatalSignals[0]; ++index) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        // SA_RESETHAND restores the default on entry, so the same signal raised again inside the
        // handler ends the process instead of recursing.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(fatalSignals[index], &action, &previous[index]);
    }
}

bool PluginCrashHandler::isEndingTheProcess() {
    return handlingFatalSignal.load();
}

// Must follow the loading of the executable, as only objects mapped at that moment are listed.
void PluginCrashHandler::addLoadedCode(const QString& bundlePath, const QString& executablePath) {
    // The loader names the object as it was asked to open it; its resolved path is the other way.
    Search search{nullptr, {}, {}, 0};
    for (const QString& name : {executablePath, QFileInfo(executablePath).canonicalFilePath()}) {
        const QByteArray executable = QFile::encodeName(name);
        search.path = executable.constData();
        if (!name.isEmpty()) dl_iterate_phdr(findObject, &search);
        // Stops at the first name that matches, or the same segments could be collected twice.
        if (search.found > 0) break;
    }
    if (search.found == 0) return;
    // One copy of the name serves all segments of the bundle, made only once there is something to
    // record.
    const char* name = strdup(QFile::encodeName(bundlePath).constData());
    int count = rangeCount.load(std::memory_order_relaxed);
    // When the table is full, the remaining segments are dropped and their addresses match no
    // bundle.
    for (int segment = 0; segment < search.found && count < maximumRanges; ++segment, ++count)
        ranges[count] = {search.starts[segment], search.ends[segment], name};
    // Stored last, so a signal arriving during the loop still sees the old count and none of the
    // half-written entries.
    rangeCount.store(count, std::memory_order_release);
}

} // namespace quayline
