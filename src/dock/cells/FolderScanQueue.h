#pragma once

#include "dock/cells/FolderScan.h"

#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace quayline {

// Runs folder listings on a pool of their own, so that listings stuck on a mount that stopped answering hold
// only these threads and never the shared pool. Every folder's listing starts as soon as it is asked for: one
// folder never waits for another's, so any number of stuck folders leave the others listed at once. A path has
// at most one listing in flight: a request for a path that is being listed waits for it, and all requests that
// came meanwhile share one more listing after it (a stuck path never piles up work). Requests may come from any
// thread; results are delivered on the main thread.
class FolderScanQueue {
public:
    using Scanner = std::function<FolderScanResult(const QString& path)>;
    using Completion = std::function<void(FolderScanResult)>;

    FolderScanQueue();
    ~FolderScanQueue();
    FolderScanQueue(const FolderScanQueue&) = delete;
    FolderScanQueue& operator=(const FolderScanQueue&) = delete;

    // The queue of the process; never destroyed, since a stuck listing cannot be waited for at exit.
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

    void start(const QString& path, Scanner scanner);
    void finished(const QString& path, const FolderScanResult& result);

    QThreadPool m_pool;
    std::mutex m_lock;
    std::map<QString, PathState> m_paths; // paths with a listing in flight
};

} // namespace quayline
