/*
 * Turns two successive process snapshots into a ranking of applications by processor share, with
 * the resident memory of their processes added up. topApps matches a snapshot against the previous
 * one, asks groupInPass which application a process belongs to, and adds its figures to a slot in
 * m_groups. Slots are remembered by index from pass to pass, so a process is grouped once.
 * Grouping tries installed programs, then running applications and ancestors, then a name made
 * from the process, its parent or its path. The facts behind those names sit in m_namingFacts,
 * which is emptied when a pass or a groupOf call ends.
 */
#include "widgets/system/SystemProcessReader.h"

#include "core/ProcessAncestry.h"
#include "core/ProcessUtilities.h"
#include "platform/DesktopEntries.h"
#include "platform/ProcessTable.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace quayline {

namespace {

// Expects lower case, as does isSkippedPathComponent; the callers lower the text first.
bool isGenericExecutableName(const QString& lowered) {
    static const QSet<QString> names = {QStringLiteral("exec"), QStringLiteral("main"), QStringLiteral("run"),
                                        QStringLiteral("launcher"), QStringLiteral("a.out")};
    return names.contains(lowered);
}

// Directory names that say nothing about the program in them. Shells, `login` and `env` are listed
// because standaloneProcessName also tests the parent's name here, so a tool started from bash is
// not called "bash".
bool isSkippedPathComponent(const QString& lowered) {
    static const QSet<QString> names = {
        QStringLiteral("versions"), QStringLiteral("version"),  QStringLiteral("current"), QStringLiteral("bin"),
        QStringLiteral("sbin"),     QStringLiteral("libexec"),  QStringLiteral("lib"),     QStringLiteral("exec"),
        QStringLiteral("macos"),    QStringLiteral("contents"), QStringLiteral("zsh"),     QStringLiteral("bash"),
        QStringLiteral("sh"),       QStringLiteral("fish"),     QStringLiteral("login"),   QStringLiteral("launchd"),
        QStringLiteral("env")};
    return names.contains(lowered);
}

using ProcessFactsCache = SystemProcessReader::NamingFacts;

// What names a process, read once per pass: the processes grouped in one pass share most of their ancestors. A
// map's values stay where they are as it grows, so the pointer holds for the pass.
const platform::SystemProcessFacts* cachedFacts(platform::SystemMonitors* monitors, ProcessFactsCache& cache,
                                                pid_t pid) {
    // A failed read is stored too, as an empty optional, so an unreadable process is not asked for
    // again until the cache is cleared.
    auto found = cache.find(pid);
    if (found == cache.end())
        found = cache.emplace(pid, monitors ? monitors->readProcessFacts(pid) : std::nullopt).first;
    return found->second ? &*found->second : nullptr;
}

// The processes as the ancestor walk asks after them: through the monitors, so nothing is read outside their
// roots.
class MonitoredProcesses final : public platform::ProcessTable {
public:
    // Keeps a reference to the cache, so it must not outlive it; groupInPass makes one on the
    // stack for each call.
    MonitoredProcesses(platform::SystemMonitors* monitors, ProcessFactsCache& read)
        : m_monitors(monitors)
        , m_read(read) {}

    QList<pid_t> allProcessIDs() const override { return {}; }
    std::optional<pid_t> parent(pid_t pid) const override {
        const platform::SystemProcessFacts* found = facts(pid);
        // A parent of 0 is reported as no parent, not as a process with pid 0.
        return found && found->parent > 0 ? std::optional<pid_t>(found->parent) : std::nullopt;
    }
    std::optional<QDateTime> startTime(pid_t) const override { return std::nullopt; }
    QStringList arguments(pid_t pid) const override {
        const platform::SystemProcessFacts* found = facts(pid);
        return found ? found->arguments : QStringList();
    }
    std::optional<QString> executablePath(pid_t pid) const override {
        const platform::SystemProcessFacts* found = facts(pid);
        return found && !found->executablePath.isEmpty() ? std::optional<QString>(found->executablePath) : std::nullopt;
    }
    // Alive here means that its facts could be read, now or earlier in the same pass.
    bool isAlive(pid_t pid) const override { return facts(pid) != nullptr; }
    std::optional<std::uint64_t> resourceCoalition(pid_t) const override { return std::nullopt; }
    std::optional<TaskUsage> taskUsage(pid_t) const override { return std::nullopt; }

private:
    const platform::SystemProcessFacts* facts(pid_t pid) const { return cachedFacts(m_monitors, m_read, pid); }

    platform::SystemMonitors* m_monitors;
    // A reference, so the const queries above can still fill the reader's cache.
    ProcessFactsCache& m_read;
};

// "/usr/bin/make" gives "make", a text without a slash comes back whole, and one ending in a slash
// gives an empty string.
QString lastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

SystemProcessReader::SystemProcessReader(SystemProcessSources sources)
    : m_sources(sources) {}

SystemProcessReader::~SystemProcessReader() = default;

// "3.11" and "1.2.3-4" pass, "v2" does not because of its letter. Empty text is refused first,
// since all_of is true for an empty range.
bool SystemProcessReader::isVersionLike(const QString& text) {
    if (text.isEmpty()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || c.category() == QChar::Number_Letter || c.category() == QChar::Number_Other ||
               c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
    });
}

// With the command "chrome_crashpad" and the start name "chrome_crashpad_handler" the longer one
// is returned; a start name that does not begin with the command loses to it. When neither is
// known the pid's digits are returned, which isVersionLike accepts, so standaloneProcessName goes
// on looking for a better name.
QString SystemProcessReader::processName(pid_t pid) const {
    // The kernel's name of the command, as `ps` shows it, whole again where the name it was started under is that
    // name uncut (the kernel keeps 15 bytes); else the name it was started under.
    const platform::SystemProcessFacts* found = cachedFacts(m_sources.monitors, m_namingFacts, pid);
    const QStringList arguments = found ? found->arguments : QStringList();
    QString started = arguments.isEmpty() ? QString() : lastComponent(arguments.first());
    // A login shell's name starts with a dash.
    if (started.startsWith(QLatin1Char('-'))) started.remove(0, 1);
    const QString command = found ? found->commandName : QString();
    if (!command.isEmpty()) return started.startsWith(command) ? started : command;
    return started.isEmpty() ? QString::number(pid) : started;
}

// For "/opt/tool/versions/1.2.3" started from bash, the base is version-like and the parent is a
// shell, so the directories are tried from the innermost out: "versions" is skipped and "tool" is
// returned. A generic base such as "run" is kept if nothing better turns up, while a version-like
// one becomes the translated text.
QString SystemProcessReader::standaloneProcessName(pid_t pid, pid_t parent, const QString& path) const {
    const QString base = path.isEmpty() ? processName(pid) : lastComponent(path);
    if (!isVersionLike(base) && !isGenericExecutableName(base.toLower())) return base;
    // Pid 1 and below are left out, so the init process lends its name to nothing.
    if (parent > 1) {
        const QString parentName = processName(parent);
        const QString lowered = parentName.toLower();
        if (!isVersionLike(parentName) && !isSkippedPathComponent(lowered) && !isGenericExecutableName(lowered))
            return parentName;
    }
    QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!components.isEmpty()) components.removeLast();
    for (auto component = components.crbegin(); component != components.crend(); ++component) {
        const QString lowered = component->toLower();
        if (!isVersionLike(*component) && !isSkippedPathComponent(lowered) && !isGenericExecutableName(lowered))
            return *component;
    }
    if (isVersionLike(base))
        return QCoreApplication::translate("TopAppsWidget", "Command Line Tool",
                                           "Top apps name for an unidentified command-line process");
    return base;
}

// For a single lookup outside topApps. It drops the facts at once, where groupInPass leaves them
// for the next process of the pass.
SystemAppUsage SystemProcessReader::groupOf(pid_t pid, pid_t parent) {
    SystemAppUsage group = groupInPass(pid, parent);
    m_namingFacts.clear();
    return group;
}

SystemAppUsage SystemProcessReader::groupInPass(pid_t pid, pid_t parent) {
    const MonitoredProcesses processes(m_sources.monitors, m_namingFacts);
    const QString path = processes.executablePath(pid).value_or(QString());
    SystemAppUsage group;
    // The path serves as the id, so processes that reach one application by different routes below
    // land in the same group. The last resort for a name is the file name up to its last dot:
    // "org.example.Editor.desktop" gives "org.example.Editor".
    auto application = [&](const QString& bundlePath, const QString& identifier, const QString& fallbackName) {
        group.id = bundlePath;
        group.bundlePath = bundlePath;
        group.bundleIdentifier = identifier;
        const std::optional<QString> name =
            m_sources.entries ? applicationDisplayName(*m_sources.entries, bundlePath) : std::nullopt;
        group.name = name && !name->isEmpty() ? *name : fallbackName;
        if (group.name.isEmpty()) group.name = QFileInfo(bundlePath).completeBaseName();
    };
    // The installed application whose program this is.
    if (m_sources.entries && !path.isEmpty())
        if (const std::optional<platform::DesktopEntry> entry = m_sources.entries->entryForExecutable(path)) {
            application(entry->path, entry->id, entry->name.value_or(QString()));
            return group;
        }
    // Else the running application it is, or the nearest of its ancestors that is one or runs an installed one's
    // program.
    {
        std::optional<platform::RunningApp> running;
        std::optional<platform::DesktopEntry> installed;
        // A compiler run by a shell inside a terminal application is counted with the terminal
        // this way. The callback sets at most one of the two results, as it returns true as soon
        // as either is set.
        nearestMatchingProcess(processes, pid, ancestorSteps, [&](pid_t candidate) {
            if (m_sources.workspace) {
                std::optional<platform::RunningApp> app = m_sources.workspace->runningApplication(candidate);
                // Terminated applications, and those without a path to serve as the id, are passed
                // over.
                if (app && !app->bundlePath.isEmpty() && !app->isTerminated) {
                    running = std::move(app);
                    return true;
                }
            }
            // The process's own program was already looked up above without a match.
            if (candidate == pid || !m_sources.entries) return false;
            const std::optional<QString> program = processes.executablePath(candidate);
            if (program && !program->isEmpty()) installed = m_sources.entries->entryForExecutable(*program);
            return bool(installed);
        });
        if (running) {
            application(running->bundlePath, running->bundleIdentifier, running->name);
            return group;
        }
        if (installed) {
            application(installed->path, installed->id, installed->name.value_or(QString()));
            return group;
        }
    }
    group.name = standaloneProcessName(pid, parent, path);
    // Standalone processes are grouped by name alone: three separate "make" processes become one
    // entry.
    group.id = group.name;
    return group;
}

// Returns the slot that holds this id, else the first free one (empty id), else a new one at the
// end. Slots are not moved or removed, because tracked processes hold their indices across passes.
// A slot that already has the id keeps the figures added so far in this pass.
int SystemProcessReader::groupIndex(const SystemAppUsage& group) {
    int free = -1;
    for (int i = 0; i < int(m_groups.size()); ++i) {
        if (m_groups[i].usage.id == group.id) return i;
        if (free < 0 && m_groups[i].usage.id.isEmpty()) free = i;
    }
    if (free < 0) {
        free = int(m_groups.size());
        m_groups.emplace_back();
    }
    m_groups[free].usage = group;
    m_groups[free].usage.cpuPercent = 0;
    m_groups[free].usage.memory = 0;
    m_groups[free].processes = 0;
    m_groups[free].measured = false;
    return free;
}

// Returns false, with an empty list, on the first call, which has nothing to compare with; later
// calls return true even when nothing could be measured. `now` is in seconds.
bool SystemProcessReader::topApps(int limit, double now, std::vector<SystemAppUsage>& apps) {
    apps.clear();
    // A failed read counts as a pass without processes: the groups are freed below, and the next
    // pass has to see the processes anew before another can measure them.
    if (!m_sources.monitors || !m_sources.monitors->readProcesses(m_samples)) m_samples.clear();
    // The pid order is needed by the search below, and m_current inherits it for the next pass.
    std::sort(
        m_samples.begin(), m_samples.end(),
        [](const platform::SystemProcessSample& a, const platform::SystemProcessSample& b) { return a.pid < b.pid; });
    const double elapsed = m_previousDate ? now - *m_previousDate : 0;
    // Only the figures are reset; the ids stay, so indices remembered in m_previous remain valid
    // during this pass.
    for (Group& group : m_groups) {
        group.usage.cpuPercent = 0;
        group.usage.memory = 0;
        group.processes = 0;
        group.measured = false;
    }
    m_current.clear();
    auto previous = m_previous.cbegin();
    for (const platform::SystemProcessSample& sample : m_samples) {
        // Both lists ascend by pid, so the search resumes where the last one stopped.
        previous = std::lower_bound(previous, m_previous.cend(), sample.pid,
                                    [](const Tracked& tracked, pid_t pid) { return tracked.pid < pid; });
        // The same process as last pass: the same pid and start time. A reused pid is another process.
        const bool known =
            previous != m_previous.cend() && previous->pid == sample.pid && previous->startTime == sample.startTime;
        // A process is grouped when it is seen again, the first pass that can measure it: most of those a build
        // starts end within a pass and are never named.
        if (!known) {
            m_current.push_back({sample.pid, sample.startTime, sample.busyNanoseconds, -1});
            continue;
        }
        // A remembered slot is reused without naming the process again. The reference to the group
        // is taken afterwards, since groupIndex may grow m_groups.
        const int index = previous->group >= 0 ? previous->group : groupIndex(groupInPass(sample.pid, sample.parent));
        Group& group = m_groups[index];
        // Guards against a division by zero and against a counter that went backwards; the process
        // then still adds its memory. Example: 500,000,000 ns busy over 2 s is 0.5 / 2 * 100 = 25
        // percent. Several busy threads can bring a group above 100.
        if (elapsed > 0 && sample.busyNanoseconds >= previous->busyNanoseconds) {
            const double seconds = double(sample.busyNanoseconds - previous->busyNanoseconds) / 1e9;
            group.usage.cpuPercent += seconds / elapsed * 100;
            group.measured = true;
        }
        group.usage.memory += sample.residentBytes;
        ++group.processes;
        m_current.push_back({sample.pid, sample.startTime, sample.busyNanoseconds, index});
    }
    // The command lines read to name this pass's new processes are not kept until the next.
    m_namingFacts.clear();
    // A group none of whose processes is left frees its slot.
    for (Group& group : m_groups)
        if (group.processes == 0 && !group.usage.id.isEmpty()) group.usage = SystemAppUsage();
    // Read before m_previousDate is set below, which would make it false.
    const bool first = !m_previousDate;
    m_previous.swap(m_current);
    m_previousDate = now;
    if (first) return false;

    // Indices are sorted instead of the groups, whose positions must hold until the next pass. A
    // group with no measured process is left out, even if it has memory.
    m_order.clear();
    for (int i = 0; i < int(m_groups.size()); ++i)
        if (m_groups[i].measured) m_order.push_back(i);
    // Highest share first; name and then id settle ties, so idle groups at 0 percent keep a steady
    // order between passes.
    std::sort(m_order.begin(), m_order.end(), [this](int a, int b) {
        const SystemAppUsage& x = m_groups[a].usage;
        const SystemAppUsage& y = m_groups[b].usage;
        if (x.cpuPercent != y.cpuPercent) return x.cpuPercent > y.cpuPercent;
        if (x.name != y.name) return x.name < y.name;
        return x.id < y.id;
    });
    for (int i = 0; i < int(m_order.size()) && i < limit; ++i)
        apps.push_back(m_groups[m_order[i]].usage);
    return true;
}

} // namespace quayline
