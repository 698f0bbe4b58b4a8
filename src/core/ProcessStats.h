#pragma once

#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace platform {
class Platform;
}

namespace quayline {

// An application's processor load (percent of one core; several cores go above 100) and resident memory.
struct ProcessStats {
    double cpuPercent = 0;
    std::int64_t memoryBytes = 0;

    bool operator==(const ProcessStats&) const = default;

    static constexpr std::chrono::milliseconds samplingInterval{200};

    // One running sample, owned by its caller. Cancelling cuts the wait short (the second reading is taken at
    // once) and tells the owner that the result is no longer wanted; the result is still delivered. Dropping the
    // handle ends the sample: readings still under way are dropped when they come back.
    class Sampling {
    public:
        void cancel();
        bool isCancelled() const { return m_cancelled; }
        bool isFinished() const { return m_finished; }

    private:
        friend struct ProcessStats;
        std::function<void()> m_cutShort;
        std::shared_ptr<void> m_run;
        bool m_cancelled = false;
        bool m_finished = false;
    };
    using Done = std::function<void(std::optional<ProcessStats>)>;

    // Reads the process's usage twice, `samplingInterval` apart on the continuous clock. The clock is read and the
    // wait timed on the calling (main) thread; only the process table is read on the shared pool, through a
    // reference of its own. `done` runs on the main thread with the load between the two readings, or none when a
    // reading failed, no time passed or the busy time went back, unless the handle was dropped first.
    static std::shared_ptr<Sampling> sample(const platform::Platform& platform, pid_t pid, Done done);

    // The load between two readings of busy nanoseconds taken at the given continuous times.
    static std::optional<ProcessStats> between(std::uint64_t firstBusy, std::chrono::nanoseconds firstTime,
                                               std::uint64_t secondBusy, std::chrono::nanoseconds secondTime,
                                               std::uint64_t residentBytes);
};

} // namespace quayline
