#pragma once

#include <QImage>
#include <QList>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// Fresh preview images on demand: window ids queue up, coalesced by id, and are captured one after another
// through the window package; every sink given for an id gets its image (none when the capture failed).
// Main thread.
class PreviewCaptureScheduler : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(std::uint32_t windowID, std::optional<QImage> image)>;
    // The facade that captures; the shared one when it answers null.
    using FacadeSource = std::function<paneforge::Paneforge*()>;

    explicit PreviewCaptureScheduler(FacadeSource facade, QObject* parent = nullptr);
    ~PreviewCaptureScheduler() override;

    void request(const QList<std::uint32_t>& windowIDs, Sink sink);
    // Drops the queue, the sinks and what is in flight; a capture still running reports to no one.
    void reset();

    const std::vector<std::uint32_t>& queued() const { return m_queue; }
    const std::set<std::uint32_t>& inFlight() const { return m_inFlight; }

private:
    void startNext();

    FacadeSource m_facade;
    std::vector<std::uint32_t> m_queue;
    std::map<std::uint32_t, std::vector<Sink>> m_sinks;
    std::set<std::uint32_t> m_inFlight;
    quint64 m_generation = 0; // a reset makes the captures under way stale
};

} // namespace quayline
