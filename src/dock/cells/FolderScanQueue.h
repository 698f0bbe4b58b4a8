#pragma once

#include "dock/cells/FolderScan.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace quayline {

// Runs every folder listing on a detached thread of its own, so that listings stuck on a mount that stopped
// answering hold only their own threads, never the shared pool, and one folder never waits for another's: any
// number of stuck folders leave the others listed at once. A path has at most one listing in flight, so the
// threads are bounded by the folders asked for: a request for a path that is being listed waits for it, and all
// requests that came meanwhile share one more listing after it (a stuck path never piles up work). Requests may
// come from any thread; results are delivered on the main thread.
class FolderScanQueue {
public:
    using Scanner = std::function<FolderScanResult(const QString& path)>;
    using Completion = std::function<void(FolderScanResult)>;

    FolderScanQueue();
    // Never waits: a listing still in flight finishes on its own thread and its result goes nowhere.
    ~FolderScanQueue();
    FolderScanQueue(const FolderScanQueue&) = delete;
    FolderScanQueue& operator=(const FolderScanQueue&) = delete;

    // The queue of the process.
    static FolderScanQueue& shared();

    // Lists `path` with `scanner` and hands the result to `done` on the main thread. A request made while the
    // path is listed is served by the next listing, made with the latest request's scanner.
    void request(const QString& path, Scanner scanner, Completion done);

private:
    struct PathState {
        std::vector<Completion> running; // served by the listing in flight
        std::vector<Completion> waiting; // served by the next one
        Scanner nextScanner;
    };
    // Outlives the queue while a listing holds it.
    struct Listings {
        std::mutex lock;
        std::map<QString, PathState> paths; // paths with a listing in flight
        bool closed = false;                // the queue is gone: results are dropped
    };

    static void start(const std::shared_ptr<Listings>& listings, const QString& path, Scanner scanner);
    static void finished(const std::shared_ptr<Listings>& listings, const QString& path,
                         const FolderScanResult& result);

    std::shared_ptr<Listings> m_listings;
};

} // namespace quayline
