/*
 * Runs folder scans on detached threads, one at a time for each path, and delivers results through
 * the application's event loop. A request starts a scan or waits behind the running one; when that
 * ends, finished serves its callers and starts one more scan for those who waited. Threads share
 * the state by pointer, so a scan that outlives the queue finds it closed and delivers nothing.
 */
#include "dock/cells/FolderScanQueue.h"

#include "core/DetachedThread.h"

#include <QCoreApplication>

#include <utility>

namespace quayline {

FolderScanQueue::FolderScanQueue()
    : m_listings(std::make_shared<Listings>()) {}

FolderScanQueue::~FolderScanQueue() {
    std::lock_guard lock(m_listings->lock);
    m_listings->closed = true;
    m_listings->paths.clear();
}

FolderScanQueue& FolderScanQueue::shared() {
    // Never deleted, so no destructor runs at exit while scans may still be going.
    static auto* queue = new FolderScanQueue;
    return *queue;
}

void FolderScanQueue::request(const QString& path, Scanner scanner, Completion done) {
    {
        std::lock_guard lock(m_listings->lock);
        const auto found = m_listings->paths.find(path);
        if (found != m_listings->paths.end()) {
            // The running scan may have read the folder before this request. If B and C arrive
            // during A's scan, one further scan serves both, with C's scanner.
            found->second.waiting.push_back(std::move(done));
            found->second.nextScanner = std::move(scanner);
            return;
        }
        m_listings->paths[path].running.push_back(std::move(done));
    }
    start(m_listings, path, std::move(scanner));
}

void FolderScanQueue::start(const std::shared_ptr<Listings>& listings, const QString& path, Scanner scanner) {
    startDetachedThread([listings, path, scanner = std::move(scanner)] { finished(listings, path, scanner(path)); });
}

void FolderScanQueue::finished(const std::shared_ptr<Listings>& listings, const QString& path,
                               const FolderScanResult& result) {
    std::vector<Completion> served;
    Scanner next;
    {
        std::lock_guard lock(listings->lock);
        if (listings->closed) return;
        const auto found = listings->paths.find(path);
        if (found == listings->paths.end()) return;
        PathState& state = found->second;
        served = std::exchange(state.running, {});
        if (state.waiting.empty()) {
            listings->paths.erase(found);
        } else {
            // The path stays in the map, so requests made during the next scan wait instead of
            // starting another.
            state.running = std::exchange(state.waiting, {});
            next = std::exchange(state.nextScanner, {});
        }
    }
    if (next) start(listings, path, std::move(next));
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object the completions are dropped.
    if (!application) return;
    for (Completion& done : served)
        QMetaObject::invokeMethod(
            application, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

} // namespace quayline
