/*
 * Keeps the rectangles of dock items by key, converts them to screen coordinates on request and
 * moves the shown panel when its anchor item moves. A changed rectangle is stored, announced and
 * then checked against the host's anchor key and screen. Probes live in a separate map, are
 * measured from their widget at each request and never move the panel. Both kinds of frame pass
 * through the same flip to a bottom-left origin.
 */
#include "panelhost/DockFrameRegistry.h"

#include "core/ScreenIdentity.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/AnchoredPanelHost.h"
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

void DockFrameRegistry::setAnchoredPanelHost(AnchoredPanelHost* host) {
    m_host = host;
    m_hostGuard = dynamic_cast<QObject*>(host);
    // Remembers that a guard existed, so that a null guard later means a destroyed host, while a
    // host that is no QObject stays usable. A null host ends up unwatched and is simply not
    // followed.
    m_hostIsWatched = !m_hostGuard.isNull();
}

void DockFrameRegistry::setFrame(const QString& id, const QRectF& rect) {
    const auto found = m_frames.constFind(id);
    if (found != m_frames.cend() && *found == rect) return;
    // Stored before the signal, so that slots and the panel move below read the new rectangle.
    m_frames.insert(id, rect);
    Q_EMIT frameChanged(id);
    followAnchoredPanel(id);
}

void DockFrameRegistry::followAnchoredPanel(const QString& id) {
    // A host that is no QObject cannot be watched: it is taken to outlive the registry.
    AnchoredPanelHost* host = m_hostIsWatched && !m_hostGuard ? nullptr : m_host;
    if (!host || host->panelAnchorFrameKey() != id) return;
    if (!isOnScreen(host->panelScreen())) return;
    const std::optional<QRectF> anchor = screenFrame(id);
    if (!anchor || !host->showsPanel()) return;
    host->setPanelBaseAnchorRect(*anchor);
    // The unmagnified anchor is handed over first; the panel then goes to the magnified one, or to
    // the plain anchor when there is none.
    host->movePanelToAnchor(host->panelMagnifiedAnchorRect().value_or(*anchor));
}

bool DockFrameRegistry::isOnScreen(const std::optional<platform::DisplayInfo>& screen) const {
    const platform::Displays& displays = m_platform.displays();
    std::optional<platform::DisplayInfo> windowScreen;
    if (m_window)
        windowScreen = ScreenIdentity::screenForCGRect(displays, displays.displays(),
                                                       QRectF(m_window->mapToGlobal(QPointF(0, 0)), m_window->size()));
    // Two unknown screens count as the same. Without a window this can therefore pass, but
    // screenFrame then returns none and the panel stays put.
    if (!windowScreen || !screen) return !windowScreen && !screen;
    return windowScreen->name == screen->name && windowScreen->displayID == screen->displayID;
}

void DockFrameRegistry::removeFrame(const QString& id) {
    m_frames.remove(id);
}

void DockFrameRegistry::removeFrames(const QString& prefix, const QSet<QString>& keep) {
    // Keys are collected first because removing from the hash while iterating would invalidate the
    // iterator. Removal emits no signal and moves no panel.
    QList<QString> removed;
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it)
        if (it.key().startsWith(prefix) && !keep.contains(it.key())) removed.append(it.key());
    for (const QString& key : removed)
        m_frames.remove(key);
}

QRectF DockFrameRegistry::toScreen(const QRectF& topLeftGlobal) const {
    return platform::toBottomLeftOrigin(topLeftGlobal,
                                        paneforge::ScreenCoordinates::primaryScreenHeight(m_platform.displays()));
}

std::optional<QRectF> DockFrameRegistry::screenFrame(const QString& id) const {
    const std::optional<QRectF> local = frame(id);
    if (!local || !m_window) return std::nullopt;
    // The item's rectangle is shifted by the window's global origin before the flip: an item at
    // (10, 5) in a window at (100, 900) becomes (110, 905), origin still top left.
    return toScreen(local->translated(m_window->mapToGlobal(QPointF(0, 0))));
}

void DockFrameRegistry::registerProbe(const QString& id, QWidget* view) {
    m_probes.insert(id, view);
}

void DockFrameRegistry::removeProbe(const QString& id, const QWidget* view) {
    const auto found = m_probes.constFind(id);
    if (found != m_probes.cend() && found->data() == view) m_probes.remove(id);
}

std::optional<QRectF> DockFrameRegistry::probeScreenFrame(const QString& id) const {
    // An unknown id and a destroyed view both give a null pointer here, so neither needs a check
    // of its own.
    const QPointer<QWidget> view = m_probes.value(id);
    // In a window means in one that is shown: a hidden or unparented probe stands nowhere.
    if (!view || !view->isVisible()) return std::nullopt;
    return toScreen(QRectF(view->mapToGlobal(QPointF(0, 0)), QSizeF(view->size())));
}

} // namespace quayline
