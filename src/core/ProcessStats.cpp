#include "core/ProcessStats.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quayline {

namespace {

using Usage = std::optional<platform::ProcessTable::TaskUsage>;

// Reads on the shared pool and hands the reading to the main thread. The task holds the table itself, so a
// platform that goes while it runs leaves it readable.
void readOffMain(std::shared_ptr<const platform::ProcessTable> table, pid_t pid, std::function<void(Usage)> then) {
    QThreadPool::globalInstance()->start([table = std::move(table), pid, then = std::move(then)]() mutable {
        const Usage usage = table->taskUsage(pid);
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [then = std::move(then), usage] { then(usage); }, Qt::QueuedConnection);
    });
}

} // namespace

void ProcessStats::Sampling::cancel() {
    if (m_cancelled) return;
    m_cancelled = true;
    if (std::function<void()> cut = std::exchange(m_cutShort, nullptr)) cut();
}

std::optional<ProcessStats> ProcessStats::between(std::uint64_t firstBusy, std::chrono::nanoseconds firstTime,
                                                  std::uint64_t secondBusy, std::chrono::nanoseconds secondTime,
                                                  std::uint64_t residentBytes) {
    const double seconds = std::chrono::duration<double>(secondTime - firstTime).count();
    if (!(seconds > 0) || secondBusy < firstBusy) return std::nullopt;
    ProcessStats stats;
    stats.cpuPercent = double(secondBusy - firstBusy) / 1e9 / seconds * 100;
    stats.memoryBytes = std::int64_t(std::min<std::uint64_t>(residentBytes, std::uint64_t(INT64_MAX)));
    return stats;
}

std::shared_ptr<ProcessStats::Sampling> ProcessStats::sample(const platform::Platform& platform, pid_t pid, Done done) {
    // What the two readings share, owned by the sampling; everything that comes back later holds it weakly, so a
    // dropped sampling hears nothing and touches nothing more. The second reading is taken once, when the wait
    // ends or is cut short.
    struct Run {
        const platform::Platform* platform = nullptr;
        std::shared_ptr<const platform::ProcessTable> table;
        pid_t pid = 0;
        Sampling* sampling = nullptr; // the owner: it outlives the run
        Done done;
        Usage first;
        std::chrono::nanoseconds firstTime{0};
        std::chrono::nanoseconds secondTime{0};
        std::optional<platform::Scheduler::Token> wait;
        bool secondTaken = false;
        void finish(std::optional<ProcessStats> stats) {
            sampling->m_finished = true;
            sampling->m_cutShort = nullptr;
            if (Done callback = std::exchange(done, nullptr)) callback(stats);
        }
        static void takeSecond(const std::shared_ptr<Run>& run) {
            if (run->secondTaken) return;
            run->secondTaken = true;
            if (const auto wait = std::exchange(run->wait, std::nullopt)) run->platform->scheduler().cancel(*wait);
            run->secondTime = run->platform->clock().continuousNow();
            std::weak_ptr<Run> weak = run;
            readOffMain(run->table, run->pid, [weak](Usage later) {
                const std::shared_ptr<Run> held = weak.lock();
                if (!held) return;
                if (!later) return held->finish(std::nullopt);
                held->finish(between(held->first->busyNanoseconds, held->firstTime, later->busyNanoseconds,
                                     held->secondTime, later->residentBytes));
            });
        }
    };
    auto sampling = std::make_shared<Sampling>();
    auto run = std::make_shared<Run>();
    run->platform = &platform;
    run->table = platform.sharedProcessTable();
    run->pid = pid;
    run->sampling = sampling.get();
    run->done = std::move(done);
    run->firstTime = platform.clock().continuousNow();
    sampling->m_run = run;
    std::weak_ptr<Run> weak = run;
    sampling->m_cutShort = [weak] {
        if (const std::shared_ptr<Run> held = weak.lock(); held && held->first) Run::takeSecond(held);
    };
    readOffMain(run->table, pid, [weak](Usage first) {
        const std::shared_ptr<Run> held = weak.lock();
        if (!held) return;
        if (!first) return held->finish(std::nullopt);
        held->first = first;
        if (held->sampling->isCancelled()) return Run::takeSecond(held);
        held->wait = held->platform->scheduler().scheduleAfter(samplingInterval, [weak] {
            if (const std::shared_ptr<Run> timed = weak.lock()) {
                timed->wait.reset();
                Run::takeSecond(timed);
            }
        });
    });
    return sampling;
}

} // namespace quayline
