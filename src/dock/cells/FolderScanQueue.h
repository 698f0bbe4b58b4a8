#pragma once

#include "dock/cells/FolderScan.h"

#include <QString>
#include <QThreadPool>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace quayline {

// Runs folder listings on a pool of their own, so that listings stuck on a mount that stopped answering hold
// only these threads and never the shared pool. At most `slots` listings run at once; a listing that has run
// longer than `stallBound` counts as stuck and gives its slot to the next folder (its thread stays with it, and
// the pool grows by one), so stuck folders never starve the others. A path has at most one listing in flight: a
// request for a path that is being listed waits for it, and all requests that came meanwhile share one more
// listing after it (a stuck path never piles up work). Requests may come from any thread; results are delivered
// on the main thread.
class FolderScanQueue {
public:
    using Scanner = std::function<FolderScanResult(const QString& path)>;
    using Completion = std::function<void(FolderScanResult)>;
    static constexpr int defaultSlots = 4;
    static constexpr std::chrono::milliseconds defaultStallBound{2000};

    explicit FolderScanQueue(int slots = defaultSlots, std::chrono::milliseconds stallBound = defaultStallBound);
    ~FolderScanQueue();
    FolderScanQueue(const FolderScanQueue&) = delete;
    FolderScanQueue& operator=(const FolderScanQueue&) = delete;

    // The queue of the process; never destroyed, since a stuck listing cannot be waited for at exit.
    static FolderScanQueue& shared();

    // Lists `path` with `scanner` and hands the result to `done` on the main thread. A request made while the
    // path is listed is served by the next listing, made with the latest request's scanner.
    void request(const QString& path, Scanner scanner, Completion done);

private:
    using Clock = std::chrono::steady_clock;
    struct PathState {
        std::vector<Completion> running; // served by the listing in flight
        std::vector<Completion> waiting; // served by the next one
        Scanner scanner;                 // of the listing waiting for a slot, or of the next one
        bool queued = false;             // waits for a slot
        bool holdsSlot = false;
        Clock::time_point started;
    };

    // Both with the lock held.
    void startWaitingLocked();
    void armStallCheckLocked();
    void checkStalls();
    void finished(const QString& path, const FolderScanResult& result);

    const int m_slots;
    const std::chrono::milliseconds m_stallBound;
    QThreadPool m_pool;
    std::mutex m_lock;
    std::map<QString, PathState> m_paths; // paths with a listing waiting or in flight
    std::deque<QString> m_queue;          // paths waiting for a slot, in order of request
    int m_slotsTaken = 0;
    bool m_stallCheckArmed = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
