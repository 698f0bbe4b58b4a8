#pragma once

#include "widgets/clocks/LoopFrames.h"
#include "widgets/clocks/LoopedFrameAnimationView.h"
#include "widgets/clocks/LoopedSceneSource.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <atomic>
#include <functional>
#include <memory>

class QPainter;

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class WidgetVisibilityView;

// Shows a looping scene in a face: the placeholder underneath at all times and, once a loop is drawn, its frames
// on top. A loop is drawn off the main thread once per key (the source's frames and the size in whole points);
// a source that draws the same frames, or a size change below a point, keeps the loop that plays. While the next
// loop is drawn the previous one keeps playing; a render whose key was replaced is cancelled and never shown.
class LoopedSceneView : public QObject {
    Q_OBJECT
    // No change signal: `repaintRequested` is the report.
    Q_PROPERTY(bool hasFrames READ hasFrames)

public:
    using Placeholder = std::function<void(QPainter&, QSizeF)>;

    // The source and the truncated size of one render.
    struct RenderKey {
        SharedLoopedSceneSource source;
        int w = 0;
        int h = 0;
        bool operator==(const RenderKey& other) const {
            return w == other.w && h == other.h &&
                   (source == other.source || (source && other.source && *source == *other.source));
        }
    };

    LoopedSceneView(const platform::Clock& clock, platform::Scheduler& scheduler, WidgetVisibilityView& visibility,
                    Placeholder placeholder = {}, QObject* parent = nullptr);
    ~LoopedSceneView() override;

    // Each change of the key cancels the running render and starts the next one.
    void setSource(SharedLoopedSceneSource source);
    void setSize(QSizeF size);
    // Both at once: one render for the pair.
    void setScene(SharedLoopedSceneSource source, QSizeF size);
    const SharedLoopedSceneSource& source() const { return m_source; }

    // The pixel density frames are drawn at, read when a render starts: the face's window's, else the primary
    // screen's, else 2.
    double renderScale() const;

    // The placeholder, then the current frame over the whole rectangle.
    void paint(QPainter& painter, const QRectF& rect) const;
    // Only the current frame; false when there is none.
    bool paintFrame(QPainter& painter, const QRectF& rect) const;

    bool hasFrames() const { return m_frames && !m_frames->empty(); }
    const std::shared_ptr<const LoopFrames>& frames() const { return m_frames; }
    LoopedFrameAnimationView& player() { return m_player; }
    const LoopedFrameAnimationView& player() const { return m_player; }
    // How many renders were started, and whether one is running.
    quint64 renderCount() const { return m_renders; }
    bool isRendering() const { return m_running != nullptr; }

Q_SIGNALS:
    void repaintRequested();

private:
    void restart();
    void finished(const std::shared_ptr<std::atomic<bool>>& cancelled, SharedLoopedSceneSource source,
                  std::shared_ptr<const LoopFrames> frames);

    WidgetVisibilityView& m_visibility;
    Placeholder m_placeholder;
    LoopedFrameAnimationView m_player;
    SharedLoopedSceneSource m_source;
    QSizeF m_size;
    std::optional<RenderKey> m_key;
    std::shared_ptr<std::atomic<bool>> m_running; // the cancel flag of the render under way
    std::shared_ptr<const LoopFrames> m_frames;
    double m_phase = 0;
    quint64 m_renders = 0;
};

} // namespace quayline
