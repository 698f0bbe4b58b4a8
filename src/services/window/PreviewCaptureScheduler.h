#pragma once

#include <QImage>
#include <QList>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quayline {

// Fresh preview images on demand for every preview surface: one queue of window numbers, the newest request
// first, coalesced by window, captured one at a time. Each window has at most one sink, the last one given; it is
// called once with the image, never when the capture gave none. One instance, shared by all surfaces, so a reset
// drops every surface's pending work. Main thread.
class PreviewCaptureScheduler : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(std::uint32_t windowID, const QImage& image)>;
    using ImageDone = std::function<void(std::optional<QImage>)>;

    // How the scheduler reaches the window package: `capture` answers on the main thread, later; `capturable`
    // picks the windows that have pixels to capture now (the others get no request: an unmapped window has none,
    // and its card keeps the cached picture or the tile).
    struct Backend {
        std::function<void(std::uint32_t windowID, ImageDone done)> capture;
        std::function<QList<std::uint32_t>(const QList<std::uint32_t>& windowIDs)> capturable;
    };

    explicit PreviewCaptureScheduler(Backend backend, QObject* parent = nullptr);
    ~PreviewCaptureScheduler() override;

    void request(const QList<std::uint32_t>& windowIDs, Sink sink);
    // Forgets the queue, the sinks and what is in flight and stops the worker; no sink is called.
    void reset();

    const std::vector<std::uint32_t>& queued() const { return m_queue; }
    const std::set<std::uint32_t>& inFlight() const { return m_inFlight; }
    bool hasSink(std::uint32_t windowID) const { return m_sinks.contains(windowID); }
    bool isDraining() const { return bool(m_worker); }

private:
    struct Worker {
        bool cancelled = false;
    };
    void startWorker();
    void step(const std::shared_ptr<Worker>& worker);

    Backend m_backend;
    std::vector<std::uint32_t> m_queue;
    std::map<std::uint32_t, Sink> m_sinks;
    std::set<std::uint32_t> m_inFlight;
    std::shared_ptr<Worker> m_worker; // none while idle; a reset forgets a worker still waiting for its capture
};

} // namespace quayline
