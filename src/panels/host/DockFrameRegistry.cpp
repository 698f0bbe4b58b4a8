/*
 * Keeps the frames of dock items by id and converts them to screen coordinates with a bottom-left
 * origin. Stored frames are relative to the dock's window and are moved by its global position on
 * request, while probes are live widgets measured at the moment of the call.
 */
#include "panels/host/DockFrameRegistry.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

namespace quayline {

DockFrameRegistry::DockFrameRegistry(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

DockFrameRegistry::~DockFrameRegistry() = default;

std::optional<QRectF> DockFrameRegistry::frame(const QString& id) const {
    const auto found = m_frames.constFind(id);
    if (found == m_frames.cend()) return std::nullopt;
    return *found;
}

void DockFrameRegistry::setFrame(const QString& id, const QRectF& rect) {
    const auto found = m_frames.constFind(id);
    // An unchanged frame ends here, so a layout pass that reports the same rect again emits no
    // signal.
    if (found != m_frames.cend() && *found == rect) return;
    m_frames.insert(id, rect);
    Q_EMIT frameChanged(id);
}

void DockFrameRegistry::removeFrame(const QString& id) {
    m_frames.remove(id);
}

// Drops the ids that start with `prefix` and are not in `keep`; other ids stay. Like
// removeFrame(), it emits no frameChanged.
void DockFrameRegistry::pruneFrames(const QString& prefix, const QSet<QString>& keep) {
    m_frames.removeIf([&](const QHash<QString, QRectF>::iterator& it) {
        return it.key().startsWith(prefix) && !keep.contains(it.key());
    });
}

QRectF DockFrameRegistry::toScreen(const QRectF& topLeftGlobal) const {
    return platform::toBottomLeftOrigin(topLeftGlobal,
                                        paneforge::ScreenCoordinates::primaryScreenHeight(m_platform.displays()));
}

std::optional<QRectF> DockFrameRegistry::screenFrame(const QString& id) const {
    const std::optional<QRectF> local = frame(id);
    // Without a window the stored rect has no global position, so there is no answer even for a
    // known id.
    if (!local || !m_window) return std::nullopt;
    return toScreen(local->translated(m_window->mapToGlobal(QPointF(0, 0))));
}

void DockFrameRegistry::registerProbe(const QString& id, QWidget* view) {
    m_probes.insert(id, view);
}

void DockFrameRegistry::unregisterProbe(const QString& id) {
    m_probes.remove(id);
}

std::optional<QRectF> DockFrameRegistry::probeScreenFrame(const QString& id) const {
    const QPointer<QWidget> view = m_probes.value(id);
    // An unknown id gives a null view; a hidden widget is refused too, since its geometry need not
    // match anything on screen.
    if (!view || !view->window() || !view->window()->isWindow() || !view->isVisible()) return std::nullopt;
    return toScreen(QRectF(view->mapToGlobal(QPointF(0, 0)), QSizeF(view->size())));
}

} // namespace quayline
