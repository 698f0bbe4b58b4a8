/*
 * Draws a dock tile for a minimized window from its preview image, with the owning application's
 * icon as a badge, and restores or closes the window on click. Inputs are translated into the base
 * tile's inputs, whose content painter calls back into this view. The first paint with a preview
 * starts a fade, and a ticker then repaints the icon until the opacity reaches 1. The fade's start
 * and the badge live in a shared record that outlasts input changes, so new inputs do not replay
 * the fade.
 */
#include "dock/cells/OrphanedWindowIconView.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/magnification/IconEffectTimelines.h"
#include "model/DockItemIconMetrics.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

double seconds(const platform::Platform& platform) {
    return platform.clock().monotonicSeconds();
}

// A soft shadow of a rectangle: a few widening layers whose alphas add up to `opacity` near the shape.
void paintShadow(QPainter& painter, const QRectF& shape, double radius, const QPointF& offset, double opacity) {
    // With a radius of 4 the layers grow by 4, 3, 2 and 1, the widest first. An opacity of 0.25
    // gives each an alpha of int(15.94) = 15; all four overlap over the shape and fewer towards
    // the rim, which makes the soft edge.
    constexpr int layers = 4;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        const double grow = radius * i / layers;
        painter.setBrush(QColor(0, 0, 0, int(255 * opacity / layers)));
        painter.drawRoundedRect(shape.translated(offset).adjusted(-grow, -grow, grow, grow), grow, grow);
    }
    painter.restore();
}

// Both actions are posted to the scheduler with no delay, so the work starts outside the click
// handler that asked for it. They hold the scheduler by pointer, so it must outlive them, and they
// capture the id by value.
OrphanedWindowIconView::Actions defaultActions(platform::Platform& platform) {
    using Actions = OrphanedWindowIconView::Actions;
    Actions actions;
    platform::Scheduler* scheduler = &platform.scheduler();
    actions.restore = [scheduler](const QString& id) {
        scheduler->scheduleAfter(std::chrono::nanoseconds(0), [id] {
            if (paneforge::Paneforge* facade = paneforge::Paneforge::shared())
                facade->restoreOrphanedMinimizedWindow(id);
        });
    };
    actions.close = [scheduler](quint32 windowID) {
        scheduler->scheduleAfter(std::chrono::nanoseconds(0), [windowID] {
            paneforge::Paneforge* facade = paneforge::Paneforge::shared();
            if (!facade) return;
            // The window arrives through a callback and may be absent. The facade is looked up
            // again there rather than captured, as it may have gone in the meantime.
            facade->window(windowID, [](std::optional<paneforge::CapturedWindow> window) {
                if (!window) return;
                if (paneforge::Paneforge* still = paneforge::Paneforge::shared()) still->close(*window);
            });
        });
    };
    return actions;
}

} // namespace

// Shared with the tile's painter, which the icon view keeps; fades in once per tile identity.
struct OrphanedWindowIconView::Thumbnail {
    // Empty until that paint, which reads as opacity 0.
    std::optional<double> shownAt; // media time of the first paint with a preview
    // Taken when the fade starts, so a later change of the setting does not make a running fade
    // jump.
    double speed = 1;
    std::optional<quint64> badgeApp; // the owner the badge was resolved for
    SharedIconImage badge;
};

double OrphanedWindowIconView::badgeSize(double iconSize) {
    // 0.4 of the icon, held between 16 and 44: an icon of 30 gets 16 instead of 12, one of 64 gets
    // 25.6, and one of 120 gets 44 instead of 48.
    return std::min(std::max(0.4 * iconSize, 16.0), 44.0);
}

// The base starts with empty inputs because the real ones are built from members that do not exist
// yet at that point; setInputs supplies them at the end of the body.
OrphanedWindowIconView::OrphanedWindowIconView(platform::Platform& platform, Inputs inputs, Actions actions)
    : DockTile(platform, DockTile::Inputs{})
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_actions(std::move(actions))
    , m_thumbnail(std::make_shared<Thumbnail>())
    , m_fade(platform, [this] {
        if (DockIcon* view = icon()) view->update();
        // Asks for further frames only while the fade is unfinished.
        return thumbnailOpacity() < 1;
    }) {
    const Actions fallback = defaultActions(platform);
    // Each missing action is filled in on its own, so a caller may replace just one. This has to
    // precede setInputs, since tileInputs copies the actions into the tile's click handlers.
    if (!m_actions.restore) m_actions.restore = fallback.restore;
    if (!m_actions.close) m_actions.close = fallback.close;
    setInputs(m_inputs);
}

void OrphanedWindowIconView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    // The coordinator's clock is preferred, so the fade moves on the same frames as the
    // magnification.
    m_fade.setClock(m_inputs.magnificationCoordinator ? m_inputs.magnificationCoordinator->frameClock()
                                                      : m_platform.frameClock(QString()));
    DockTile::setInputs(tileInputs());
}

DockTile::Inputs OrphanedWindowIconView::tileInputs() {
    const OrphanedWindowState& state = m_inputs.state;
    DockTile::Inputs tile;
    tile.id = state.id;
    tile.name = state.title;
    tile.iconSize = m_inputs.iconSize;
    tile.dockPosition = m_inputs.dockPosition;
    tile.magnificationCoordinator = m_inputs.magnificationCoordinator;
    tile.magnificationRegion = m_inputs.magnificationRegion;
    tile.enableMagnification = m_inputs.enableMagnification;
    tile.magnificationScale = m_inputs.magnificationScale;
    tile.insetRatio = insetRatio;
    tile.showsTooltip = true;
    tile.longPressDelay = 0.5;
    // The handlers capture copies of the action and the id, not this view, so they act on the
    // window the tile was set up for. New inputs build new handlers.
    tile.onTap = [restore = m_actions.restore, id = state.id] { restore(id); };
    if (m_inputs.closeOnMiddleClick)
        tile.onMiddleClick = [close = m_actions.close, windowID = state.windowID] {
            // A window without a known ID ignores the middle click.
            if (windowID) close(*windowID);
        };
    // Without a preview no content painter is set, so the fade never starts.
    if (state.previewImage)
        tile.content = [this](QPainter& painter, const QRectF& area) { paintThumbnail(painter, area); };
    tile.environment = m_inputs.environment;
    return tile;
}

double OrphanedWindowIconView::thumbnailOpacity() const {
    if (!m_thumbnail->shownAt) return 0;
    const double speed = m_thumbnail->speed;
    if (DockAnimationSpeed::dropsAnimations(speed)) return 1;
    // The duration is scaled by the speed stored with the start time, and the progress is used
    // directly as the opacity.
    return IconEffectTimelines::crossfadeProgress(seconds(m_platform) - *m_thumbnail->shownAt,
                                                  DockAnimationSpeed::derivedDuration(fadeInDuration, speed));
}

void OrphanedWindowIconView::paintThumbnail(QPainter& painter, const QRectF& area) const {
    const std::optional<QImage>& preview = m_inputs.state.previewImage;
    // A preview can be present yet hold a null image, which has no size to fit. Returning here
    // also leaves the fade unstarted.
    if (!preview || preview->isNull()) return;
    if (!m_thumbnail->shownAt) {
        // Its first showing: a tile set up off screen has not faded in before it is seen.
        m_thumbnail->shownAt = seconds(m_platform);
        m_thumbnail->speed = DockAnimationSpeed::current();
        m_fade.start();
    }
    const double size = m_inputs.iconSize;
    painter.save();
    // Multiplied into the painter's own opacity, so any dimming already set is kept. Shadow,
    // preview and badge fade in together.
    painter.setOpacity(painter.opacity() * thumbnailOpacity());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF fitted = preview->size();
    // Keeps the proportions and centres the result: a 1600 by 1000 preview in a 64 by 64 area
    // becomes 64 by 40, with 12 free above and below.
    fitted.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF image(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    paintShadow(painter, image, 0.04 * size, QPointF(0, 0.02 * size), 0.25);
    painter.drawImage(image, *preview);

    if (const std::optional<platform::RunningApp>& owner = m_inputs.state.ownerApplication) {
        // The badge is resolved once per owner instance and not on each frame of the fade. An
        // empty badgeApp differs from any ID, so the first paint resolves it.
        if (m_thumbnail->badgeApp != owner->instanceId) {
            const DockItemIconMetrics metrics = DockItemIconMetrics::current();
            m_thumbnail->badgeApp = owner->instanceId;
            m_thumbnail->badge = DockItemIconPresentation::makeImage(
                DockItemIconPresentation::forApp(m_platform, owner, std::nullopt, metrics.customIconScales,
                                                 metrics.iconInsetPadding, metrics.dockIconSize));
        }
        if (m_thumbnail->badge) {
            // For an icon of 60, s is 24 and the badge overhangs the right and bottom edges by
            // 3.6.
            const double s = badgeSize(size);
            // In the bottom trailing corner, moved out by 0.15 of its side so that it overhangs it.
            const QRectF badge(area.right() - s + 0.15 * s, area.bottom() - s + 0.15 * s, s, s);
            // The shadow's shape is a tenth of the side smaller all round, so it stays mostly
            // beneath the badge.
            paintShadow(painter, badge.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1), 0.08 * s, QPointF(0, 0.04 * s),
                        0.35);
            const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            const QPixmap pixmap = DockIconPixmapCache::pixmap(m_thumbnail->badge, s, 1, dpr);
            // The source rectangle is in the pixmap's own pixels and the target in logical units,
            // so a high-density pixmap still fills exactly the badge's square.
            if (!pixmap.isNull()) painter.drawPixmap(badge, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
        }
    }
    painter.restore();
}

} // namespace quayline
