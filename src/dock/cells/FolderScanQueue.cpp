#include "dock/cells/FolderScanQueue.h"

#include <QCoreApplication>

#include <utility>

namespace quayline {

namespace {

// One thread per folder being listed, stuck ones included: far more than a dock pins folders, a bound all the
// same. Idle threads go after the pool's expiry time.
constexpr int poolThreadLimit = 64;

} // namespace

FolderScanQueue::FolderScanQueue() {
    m_pool.setMaxThreadCount(poolThreadLimit);
    m_pool.setObjectName(QStringLiteral("FolderScanQueue"));
}

FolderScanQueue::~FolderScanQueue() {
    m_pool.waitForDone();
}

FolderScanQueue& FolderScanQueue::shared() {
    static auto* queue = new FolderScanQueue;
    return *queue;
}

void FolderScanQueue::request(const QString& path, Scanner scanner, Completion done) {
    {
        std::lock_guard lock(m_lock);
        const auto found = m_paths.find(path);
        if (found != m_paths.end()) {
            found->second.waiting.push_back(std::move(done));
            found->second.nextScanner = std::move(scanner);
            return;
        }
        m_paths[path].running.push_back(std::move(done));
    }
    start(path, std::move(scanner));
}

void FolderScanQueue::start(const QString& path, Scanner scanner) {
    m_pool.start([this, path, scanner = std::move(scanner)] { finished(path, scanner(path)); });
}

void FolderScanQueue::finished(const QString& path, const FolderScanResult& result) {
    std::vector<Completion> served;
    Scanner next;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_paths.find(path);
        if (found == m_paths.end()) return;
        PathState& state = found->second;
        served = std::exchange(state.running, {});
        if (state.waiting.empty()) {
            m_paths.erase(found);
        } else {
            state.running = std::exchange(state.waiting, {});
            next = std::exchange(state.nextScanner, {});
        }
    }
    if (next) start(path, std::move(next));
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    for (Completion& done : served)
        QMetaObject::invokeMethod(
            application, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

} // namespace quayline
