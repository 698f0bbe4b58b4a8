#pragma once

#include "platform/SystemMonitors.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {
class DesktopEntries;
class Workspace;
} // namespace platform

namespace quayline {

// One application group's use over the last interval. A group is an installed application (its processes, and
// those it started, counted together) or, for processes of no application, every process of one name.
struct SystemAppUsage {
    QString id; // the application's desktop entry path, else the processes' name
    QString name;
    std::optional<QString> bundlePath; // the desktop entry; none for a standalone group
    QString bundleIdentifier;          // the desktop-file id; empty for a standalone group
    double cpuPercent = 0;             // of one processor: a group busy on several exceeds 100
    std::uint64_t memory = 0;          // resident bytes of the group's processes
    bool operator==(const SystemAppUsage&) const = default;
};

// Where the process reader looks: the accounting of every process that can be read, then, for each process seen
// for the first time, its executable and its ancestors (read through the same monitors), the running applications
// and the installed ones. Each must allow reads from the reading thread.
struct SystemProcessSources {
    platform::SystemMonitors* monitors = nullptr;
    const platform::Workspace* workspace = nullptr;
    const platform::DesktopEntries* entries = nullptr;
};

// The busiest application groups between two passes. Keeps the last pass's processor times as the next one's
// baseline, and each process's group while it lives (a pid taken by a new process, told by its start time, is
// grouped again and counts from its own first pass). A process is grouped, and so named, in its second pass, the
// first that measures it: in its first it only sets its baseline, its memory not yet counted. One thread at a time;
// after warm-up a pass allocates only for the processes it groups.
class SystemProcessReader {
public:
    explicit SystemProcessReader(SystemProcessSources sources);
    ~SystemProcessReader();

    // At most `limit` groups into `apps`, busiest first (equal shares by name): false, with `apps` empty, on the
    // first pass, which only sets the baseline. `now` is the monotonic time in seconds. A group is listed once
    // one of its processes was measured in both passes, at 0 % too; its memory is that of its processes seen in
    // both.
    bool topApps(int limit, double now, std::vector<SystemAppUsage>& apps);

    // The group a process would be counted in now: (key, name, bundle path, bundle identifier).
    SystemAppUsage groupOf(pid_t pid, pid_t parent);

    // How processes of no application are named: the executable's name (the command's, when the executable is
    // not to be seen) unless it is generic or a version, else the parent's, else the nearest telling folder of the
    // executable's path, else "Command Line Tool".
    QString standaloneProcessName(pid_t pid, pid_t parent, const QString& path) const;
    static bool isVersionLike(const QString& text);

    static constexpr int ancestorSteps = 4;

    using NamingFacts = std::unordered_map<pid_t, std::optional<platform::SystemProcessFacts>>;

private:
    struct Group {
        SystemAppUsage usage;
        int processes = 0; // of the last pass
        bool measured = false;
    };
    struct Tracked {
        pid_t pid = 0;
        std::uint64_t startTime = 0;
        std::uint64_t busyNanoseconds = 0;
        int group = -1; // -1: seen once, not grouped yet
    };

    int groupIndex(const SystemAppUsage& group);
    // groupOf with the facts read so far in this pass.
    SystemAppUsage groupInPass(pid_t pid, pid_t parent);
    QString processName(pid_t pid) const;

    SystemProcessSources m_sources;
    std::vector<platform::SystemProcessSample> m_samples;
    std::vector<Tracked> m_previous; // by pid
    std::vector<Tracked> m_current;
    std::vector<Group> m_groups; // a free slot has an empty id
    std::vector<int> m_order;
    std::optional<double> m_previousDate;
    // The naming facts read in this pass, by pid; emptied when the pass ends.
    mutable NamingFacts m_namingFacts;
};

} // namespace quayline
