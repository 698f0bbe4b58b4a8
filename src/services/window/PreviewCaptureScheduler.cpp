#include "services/window/PreviewCaptureScheduler.h"

#include "paneforge/facade/Paneforge.h"

#include <QPointer>

#include <algorithm>

namespace quayline {

PreviewCaptureScheduler::PreviewCaptureScheduler(FacadeSource facade, QObject* parent)
    : QObject(parent)
    , m_facade(std::move(facade)) {}

PreviewCaptureScheduler::~PreviewCaptureScheduler() = default;

void PreviewCaptureScheduler::request(const QList<std::uint32_t>& windowIDs, Sink sink) {
    for (const std::uint32_t id : windowIDs) {
        if (sink) m_sinks[id].push_back(sink);
        if (m_inFlight.contains(id) || std::find(m_queue.begin(), m_queue.end(), id) != m_queue.end()) continue;
        m_queue.push_back(id);
    }
    startNext();
}

void PreviewCaptureScheduler::reset() {
    ++m_generation;
    m_queue.clear();
    m_sinks.clear();
    m_inFlight.clear();
}

void PreviewCaptureScheduler::startNext() {
    // One capture at a time: the window package reads pixmaps on its own queue.
    if (!m_inFlight.empty() || m_queue.empty()) return;
    paneforge::Paneforge* facade = m_facade ? m_facade() : nullptr;
    if (!facade) facade = paneforge::Paneforge::shared();
    const std::uint32_t id = m_queue.front();
    m_queue.erase(m_queue.begin());
    if (!facade) {
        for (const Sink& sink : std::exchange(m_sinks[id], {}))
            sink(id, std::nullopt);
        m_sinks.erase(id);
        return startNext();
    }
    m_inFlight.insert(id);
    QPointer<PreviewCaptureScheduler> self(this);
    const quint64 generation = m_generation;
    facade->capturePreview(id, [self, generation, id](std::optional<QImage> image) {
        if (!self || self->m_generation != generation) return;
        self->m_inFlight.erase(id);
        const std::vector<Sink> sinks = std::exchange(self->m_sinks[id], {});
        self->m_sinks.erase(id);
        for (const Sink& sink : sinks)
            sink(id, image);
        if (self) self->startNext();
    });
}

} // namespace quayline
