#include "services/window/PreviewCaptureScheduler.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace quayline {

PreviewCaptureScheduler::PreviewCaptureScheduler(Backend backend, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend)) {}

PreviewCaptureScheduler::~PreviewCaptureScheduler() {
    reset();
}

void PreviewCaptureScheduler::request(const QList<std::uint32_t>& windowIDs, Sink sink) {
    if (windowIDs.isEmpty()) return;
    const QList<std::uint32_t> capturable = m_backend.capturable ? m_backend.capturable(windowIDs) : windowIDs;
    std::vector<std::uint32_t> fresh;
    for (const std::uint32_t id : windowIDs) {
        if (!capturable.contains(id)) continue;
        // The newest receiver replaces an older one, also while that window's capture is under way.
        m_sinks[id] = sink;
        if (m_inFlight.contains(id)) continue;
        if (std::find(m_queue.begin(), m_queue.end(), id) != m_queue.end()) continue;
        if (std::find(fresh.begin(), fresh.end(), id) != fresh.end()) continue;
        fresh.push_back(id);
    }
    if (fresh.empty()) return;
    // The windows just asked for are captured before those still waiting from older requests.
    m_queue.insert(m_queue.begin(), fresh.begin(), fresh.end());
    startWorker();
}

void PreviewCaptureScheduler::reset() {
    m_queue.clear();
    m_sinks.clear();
    m_inFlight.clear();
    if (m_worker) m_worker->cancelled = true;
    m_worker.reset();
}

void PreviewCaptureScheduler::startWorker() {
    if (m_worker) return;
    auto worker = std::make_shared<Worker>();
    m_worker = worker;
    // The worker begins on the loop's next turn, so requests made within one turn share its first pass.
    QMetaObject::invokeMethod(
        this,
        [this, worker] {
            if (!worker->cancelled) step(worker);
        },
        Qt::QueuedConnection);
}

void PreviewCaptureScheduler::step(const std::shared_ptr<Worker>& worker) {
    if (m_queue.empty()) {
        m_worker.reset();
        return;
    }
    const std::uint32_t id = m_queue.front();
    m_queue.erase(m_queue.begin());
    m_inFlight.insert(id);
    QPointer<PreviewCaptureScheduler> self(this);
    const auto done = [self, worker, id](std::optional<QImage> image) {
        // After a reset the fields belong to whoever asked since; this capture reports to no one.
        if (!self || worker->cancelled) return;
        self->m_inFlight.erase(id);
        const auto found = self->m_sinks.find(id);
        Sink sink = found != self->m_sinks.end() ? std::move(found->second) : Sink();
        if (found != self->m_sinks.end()) self->m_sinks.erase(found);
        if (image && !image->isNull() && sink) sink(id, *image);
        // The sink may have reset the scheduler or destroyed it.
        if (self && !worker->cancelled) self->step(worker);
    };
    if (!m_backend.capture) return done(std::nullopt);
    m_backend.capture(id, done);
}

} // namespace quayline
