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

struct Reading {
    std::optional<platform::ProcessTable::TaskUsage> usage;
    std::chrono::nanoseconds time{0};
};

// Reads on the shared pool and hands the reading to the main thread.
void readOffMain(platform::Platform& platform, pid_t pid, std::function<void(Reading)> then) {
    platform::Platform* target = &platform;
    QThreadPool::globalInstance()->start([target, pid, then = std::move(then)]() mutable {
        Reading reading{target->processTable().taskUsage(pid), target->clock().continuousNow()};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [then = std::move(then), reading] { then(reading); }, Qt::QueuedConnection);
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

std::shared_ptr<ProcessStats::Sampling> ProcessStats::sample(platform::Platform& platform, pid_t pid, Done done) {
    // What the two readings share; the second reading is taken once, when the wait ends or is cut short.
    struct Run {
        platform::Platform* platform = nullptr;
        pid_t pid = 0;
        std::shared_ptr<Sampling> sampling;
        Done done;
        Reading first;
        bool secondTaken = false;
        void finish(std::optional<ProcessStats> stats) {
            sampling->m_finished = true;
            sampling->m_cutShort = nullptr;
            if (Done callback = std::exchange(done, nullptr)) callback(stats);
        }
        static void takeSecond(const std::shared_ptr<Run>& run) {
            if (run->secondTaken) return;
            run->secondTaken = true;
            readOffMain(*run->platform, run->pid, [run](Reading later) {
                if (!later.usage) return run->finish(std::nullopt);
                run->finish(between(run->first.usage->busyNanoseconds, run->first.time, later.usage->busyNanoseconds,
                                    later.time, later.usage->residentBytes));
            });
        }
    };
    auto run = std::make_shared<Run>();
    run->platform = &platform;
    run->pid = pid;
    run->sampling = std::make_shared<Sampling>();
    run->done = std::move(done);
    std::shared_ptr<Sampling> sampling = run->sampling;
    readOffMain(platform, pid, [run](Reading first) {
        if (!first.usage) return run->finish(std::nullopt);
        run->first = first;
        if (run->sampling->isCancelled()) return Run::takeSecond(run);
        platform::Scheduler& scheduler = run->platform->scheduler();
        const platform::Scheduler::Token token =
            scheduler.scheduleAfter(samplingInterval, [run] { Run::takeSecond(run); });
        // Held weakly by the sampling, so that a sample nobody cancels ends with its timer.
        std::weak_ptr<Run> weak = run;
        run->sampling->m_cutShort = [weak, token] {
            if (const std::shared_ptr<Run> held = weak.lock()) {
                held->platform->scheduler().cancel(token);
                Run::takeSecond(held);
            }
        };
    });
    return sampling;
}

} // namespace quayline
