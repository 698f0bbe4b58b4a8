/*
 * Keeps one flag per screen telling whether a sampled window intersects the dock registered there.
 * Dock frames are stored even while the monitor is inactive, but window samples are dropped then.
 * Each accepted batch is compared with the dock frames flipped into the windows' coordinates, and
 * only changed flags are stored and signalled. The settings subscription switches the activity and
 * calls the invalidation callback, whose owner is expected to sweep the windows and feed new
 * samples back.
 */
#include "dock/windows/DockIntellihideMonitor.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QSet>

namespace quayline {

DockIntellihideMonitor::DockIntellihideMonitor(platform::Platform& platform)
    : m_platform(platform) {
    observeSettings();
}

// Defined here because the header only forward-declares SettingsChanges, and the unique_ptr needs
// the complete type to destroy it.
DockIntellihideMonitor::~DockIntellihideMonitor() = default;

void DockIntellihideMonitor::observeSettings() {
    m_settingsTask = SettingsStore::changes({&SettingsKeys::enableAutoHide(), &SettingsKeys::dockAutoHideMode()}, true);
    connect(m_settingsTask.get(), &SettingsChanges::changed, this, [this] {
        const bool active = SettingsStore::read(SettingsKeys::enableAutoHide()) &&
                            SettingsStore::read(SettingsKeys::dockAutoHideMode()) == DockAutoHideMode::windowOverlap;
        if (active == m_isActive) return;
        m_isActive = active;
        // An entry left at true would outlive the mode, as no samples are accepted once it is off;
        // a missing entry reads as no overlap.
        if (!active && !m_overlapByScreen.isEmpty()) {
            m_overlapByScreen.clear();
            Q_EMIT overlapByScreenChanged();
        }
        invalidate();
    });
}

void DockIntellihideMonitor::invalidate() {
    if (m_onStateInvalidated) m_onStateInvalidated();
}

void DockIntellihideMonitor::setDockFrame(const QString& screen, const QRectF& frame) {
    if (const auto it = m_dockFramesByScreen.constFind(screen); it != m_dockFramesByScreen.cend() && *it == frame)
        return;
    // The overlap flag keeps its old value until the next batch of samples, which the invalidation
    // below asks for.
    m_dockFramesByScreen.insert(screen, frame);
    if (m_isActive) invalidate();
}

void DockIntellihideMonitor::removeDockFrame(const QString& screen) {
    m_dockFramesByScreen.remove(screen);
    if (m_overlapByScreen.remove(screen)) Q_EMIT overlapByScreenChanged();
}

void DockIntellihideMonitor::updateWindows(const QList<WindowSample>& samples) {
    if (!m_isActive) return;
    QList<QRectF> frames;
    frames.reserve(samples.size());
    for (const WindowSample& sample : samples)
        if (sample.alpha > 0.1) frames.append(sample.frame);
    recomputeOverlap(frames);
}

// Window samples are top-left-origin; the registered dock frames are flipped against the main display.
QHash<QString, QRectF> DockIntellihideMonitor::quartzDockFrames() const {
    const platform::Displays& displays = m_platform.displays();
    std::optional<platform::DisplayInfo> main = displays.mainDisplay();
    if (!main) main = ScreenIdentity::primaryScreen(displays);
    // With a main display 1080 high, a dock at y 0 and 80 high gets the top-left y 1080 - (0 + 80)
    // = 1000.
    const qreal height = main ? main->frame.height() : 0;
    QHash<QString, QRectF> frames;
    for (auto it = m_dockFramesByScreen.cbegin(); it != m_dockFramesByScreen.cend(); ++it) {
        const QRectF& frame = it.value();
        // A dock not laid out yet cannot be hit, so its screen ends up with false.
        if (frame == QRectF()) continue;
        frames.insert(it.key(),
                      QRectF(frame.x(), height - (frame.y() + frame.height()), frame.width(), frame.height()));
    }
    return frames;
}

void DockIntellihideMonitor::recomputeOverlap(const QList<QRectF>& windowFrames) {
    QHash<QString, QRectF> untested = quartzDockFrames();
    QSet<QString> overlapped;
    for (const QRectF& window : windowFrames) {
        if (untested.isEmpty()) break;
        // A dock leaves the map at its first hit, so the outer loop can stop once none is left.
        for (auto it = untested.begin(); it != untested.end();) {
            if (window.intersects(it.value())) {
                overlapped.insert(it.key());
                it = untested.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Walking the registered frames rather than the hits also writes an explicit false; a screen
    // without an entry counts as changed.
    for (auto it = m_dockFramesByScreen.cbegin(); it != m_dockFramesByScreen.cend(); ++it) {
        const bool overlaps = overlapped.contains(it.key());
        if (const auto old = m_overlapByScreen.constFind(it.key()); old != m_overlapByScreen.cend() && *old == overlaps)
            continue;
        if (DebugLogger::isEnabled())
            DebugLogger::log(QStringLiteral("[Intellihide] overlap changed"), QStringLiteral("screen=") + it.key() +
                                                                                  QStringLiteral(" overlaps=") +
                                                                                  DebugLogger::flag(overlaps));
        m_overlapByScreen.insert(it.key(), overlaps);
        Q_EMIT overlapByScreenChanged();
    }
}

} // namespace quayline
