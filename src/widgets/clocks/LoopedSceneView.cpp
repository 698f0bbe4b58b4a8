/*
 * Draws a scene's whole loop on a pool thread and hands the bitmaps to the player, which picks the
 * one to paint. A new source, a new size or becoming visible leads to restart, which skips unseen
 * faces and repeated keys, cancels the render under way and starts another. The result returns
 * through a queued call to finished, so the worker itself leaves the player alone. Until new
 * frames arrive, paint shows the placeholder and any previous loop.
 */
#include "widgets/clocks/LoopedSceneView.h"

#include "widgets/framework/WidgetVisibilityView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>

namespace quayline {

LoopedSceneView::LoopedSceneView(const platform::Clock& clock, platform::Scheduler& scheduler,
                                 WidgetVisibilityView& visibility, Placeholder placeholder, QObject* parent)
    : QObject(parent)
    , m_visibility(visibility)
    , m_placeholder(std::move(placeholder))
    , m_player(clock, scheduler, visibility) {
    connect(&m_player, &LoopedFrameAnimationView::frameChanged, this, &LoopedSceneView::repaintRequested);
    // A face built hidden draws its loop when it is first seen.
    connect(&m_visibility, &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (visible) restart();
    });
}

LoopedSceneView::~LoopedSceneView() {
    // The worker may outlive the view; the flag makes it stop before its next frame.
    if (m_running) m_running->store(true);
}

void LoopedSceneView::setSource(SharedLoopedSceneSource source) {
    m_source = std::move(source);
    restart();
}

void LoopedSceneView::setSize(QSizeF size) {
    m_size = size;
    restart();
}

void LoopedSceneView::setScene(SharedLoopedSceneSource source, QSizeF size) {
    m_source = std::move(source);
    m_size = size;
    restart();
}

double LoopedSceneView::renderScale() const {
    if (QWindow* window = m_visibility.window()) return window->devicePixelRatio();
    if (QGuiApplication::instance())
        if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->devicePixelRatio();
    return 2;
}

void LoopedSceneView::restart() {
    if (!m_source || !m_visibility.isVisible()) return;
    // Fractions of a point are cut off, so widths of 100.2 and 100.9 both ask for 100.
    RenderKey key{m_source, int(m_size.width()), int(m_size.height())};
    if (m_key == key) return;
    m_key = key;
    if (m_running) m_running->store(true);
    // Each render gets a fresh flag, shared with its worker, so stopping an old render cannot stop
    // its successor.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_running = cancelled;
    ++m_renders;
    const QSizeF size(key.w, key.h);
    const double scale = renderScale();
    QPointer<LoopedSceneView> self(this);
    SharedLoopedSceneSource source = m_source;
    QThreadPool::globalInstance()->start([self, cancelled, source, size, scale] {
        auto frames = std::make_shared<const LoopFrames>(renderLoopFrames(*source, size, scale, cancelled.get()));
        if (cancelled->load()) return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        // Handed back through the application object, which outlives the view: the view may be gone by then.
        QMetaObject::invokeMethod(
            app,
            [self, cancelled, source, frames] {
                if (self) self->finished(cancelled, source, frames);
            },
            Qt::QueuedConnection);
    });
}

void LoopedSceneView::finished(const std::shared_ptr<std::atomic<bool>>& cancelled, SharedLoopedSceneSource source,
                               std::shared_ptr<const LoopFrames> frames) {
    // A restart may come after the worker's last check but before this queued call runs, so a
    // superseded result is dropped here.
    if (cancelled->load() || cancelled != m_running) return;
    m_running.reset();
    // The phase is read on arrival, since it describes the moment of installation, not the start
    // of the render.
    m_phase = source->phase();
    m_frames = std::move(frames);
    m_player.setFrames(m_frames, source->fps(), m_phase);
    Q_EMIT repaintRequested();
}

void LoopedSceneView::paint(QPainter& painter, const QRectF& rect) const {
    if (m_placeholder) {
        painter.save();
        // The placeholder gets only a size, so the origin is moved to the rectangle's corner for
        // it.
        painter.translate(rect.topLeft());
        m_placeholder(painter, rect.size());
        painter.restore();
    }
    paintFrame(painter, rect);
}

bool LoopedSceneView::paintFrame(QPainter& painter, const QRectF& rect) const {
    const QImage* frame = m_player.currentFrame();
    if (!frame) return false;
    painter.save();
    // The bitmap may hold fewer pixels than the rectangle covers, as maxPixelSize can lower its
    // scale.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, *frame);
    painter.restore();
    return true;
}

} // namespace quayline
