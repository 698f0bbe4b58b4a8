/*
 * Paints an icon presentation into a square and supplies the same picture to callers that want an
 * image. The painting functions hold no state and work from the presentation, the rectangle and
 * the scheme, while barImage keeps its composed custom icons in a process-wide map. The node
 * builds its presentation lazily: a paint asks for it, a key built from the inputs decides whether
 * the stored one still serves, and the result goes to the static painting functions. New inputs or
 * a new custom icon version only request a repaint, and the key comparison does the rest.
 */
#include "dock/icon/DockItemIcon.h"

#include "dock/icon/ClipIconShape.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/DockItemIconMemo.h"
#include "dock/magnification/AppearanceAdaptiveIconView.h"
#include "model/DockProfileManager.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <map>
#include <tuple>

namespace quayline {
namespace {

QRectF centredSquare(const QPointF& centre, double side) {
    return {centre - QPointF(side / 2, side / 2), QSizeF(side, side)};
}

// The picture in `rect`, fitted (whole picture, aspect kept) or filled (rect covered, aspect kept).
void drawPicture(QPainter& painter, const QRectF& rect, const SharedIconImage& image, bool fill) {
    // An empty size on either side would make the factors below divide by zero or come out as
    // zero.
    if (!image || image->isNull() || image->size.isEmpty() || rect.isEmpty()) return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double sx = rect.width() / image->size.width();
    const double sy = rect.height() / image->size.height();
    // A 100 x 50 picture in a 48 x 48 rect gives factors 0.48 and 0.96: fitted it is drawn 48 x
    // 24, filled 96 x 48. The overflow of a filled picture is not cut here, so a caller that needs
    // it cut sets the clip first.
    const double factor = fill ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF drawn = image->size * factor;
    const QPixmap pixmap = DockIconPixmapCache::pixmap(image, std::max(drawn.width(), drawn.height()), 1, dpr);
    if (pixmap.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A square of side 0 is just the centre point, grown here by half the drawn size each way. The
    // source rect is the whole pixmap in its own pixels, so its device pixel ratio does not affect
    // the drawn size.
    painter.drawPixmap(centredSquare(rect.center(), 0)
                           .adjusted(-drawn.width() / 2, -drawn.height() / 2, drawn.width() / 2, drawn.height() / 2),
                       pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    painter.restore();
}

// Narrows whatever clip is already set and does not undo it, so the caller must save and restore
// the painter.
void clipRounded(QPainter& painter, const QRectF& square) {
    QPainterPath outline;
    const double radius = square.width() * iconCornerFraction;
    outline.addRoundedRect(square, radius, radius);
    painter.setClipPath(outline, Qt::IntersectClip);
}

// Keeps `centre` fixed: the calls apply to coordinates in reverse order, so with centre 24 and
// scale 1.5 an x of 0 becomes (0 - 24) * 1.5 + 24 = -12. The transform stays on the painter until
// the caller restores it.
void scaleAbout(QPainter& painter, const QPointF& centre, double scale) {
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
}

} // namespace

SharedIconImage DockItemIcon::barImage(const DockItemIconPresentation& presentation, SharedIconImage picture) {
    if (presentation.content != DockItemIconPresentation::Content::image || !presentation.customIconPath ||
        !presentation.image || presentation.image->isNull())
        return picture ? picture : DockItemIconPresentation::makeImage(presentation);
    // Composed at the nominal size; the bar's pixmap cache scales it like any picture. Keyed by the source
    // picture, which an entry keeps alive; emptied whole when full.
    using Key = std::tuple<const IconImage*, double, double, double>;
    // The first picture of a pair is the source. Holding it stops its address from being reused by
    // another picture, which would then match a stale key.
    static std::map<Key, std::pair<SharedIconImage, SharedIconImage>> composed;
    const Key key{presentation.image.get(), presentation.customIconScale, presentation.customIconInsetPadding,
                  presentation.customIconBaseSize};
    if (const auto found = composed.find(key); found != composed.end()) return found->second.second;
    // Pictures already handed out survive the clearing through their shared pointers, but the next
    // request for the same inputs composes a new object.
    if (composed.size() >= std::size_t(DockItemIconPresentation::appIconCacheLimit)) composed.clear();
    constexpr int side = 128;
    QImage pixels(side, side, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    DockItemIconMemo::drawCustomIcon(painter, presentation.image->pixels, side, presentation.customIconScale,
                                     presentation.customIconInsetPadding, presentation.customIconBaseSize);
    // Painting ends before the image is copied below, because a QImage copied under an active
    // painter is deep-copied.
    painter.end();
    auto image = std::make_shared<const IconImage>(IconImage{pixels, QSizeF(side, side)});
    composed.emplace(key, std::make_pair(presentation.image, image));
    return image;
}

// The alpha of 153 out of 255 is 0.6. The separator and the spacer replace it with their own
// alpha, they do not multiply it.
QColor DockItemIcon::secondaryColor(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
}

void DockItemIcon::paintContent(QPainter& painter, const QRectF& rect, const DockItemIconPresentation& presentation,
                                platform::ColorScheme scheme) {
    switch (presentation.content) {
    case DockItemIconPresentation::Content::symbol:
        drawPicture(painter, rect, DockItemIconPresentation::makeImage(presentation), false);
        break;
    case DockItemIconPresentation::Content::image:
        // A filled custom icon can reach past `rect` here, since this path sets no clip.
        drawPicture(painter, rect, AppearanceAdaptiveIconView::forScheme(presentation.image, scheme),
                    presentation.customIconPath.has_value());
        break;
    case DockItemIconPresentation::Content::separator:
    case DockItemIconPresentation::Content::spacer:
        break;
    }
}

void DockItemIcon::paint(QPainter& painter, const QRectF& square, const DockItemIconPresentation& presentation,
                         CustomIconRenderMode mode, platform::ColorScheme scheme) {
    const double side = square.width();
    const QPointF centre = square.center();
    // Everything the branches change, including clip and scale, is undone by the single restore at
    // the end, so a branch must leave the switch with break and not return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (presentation.content) {
    case DockItemIconPresentation::Content::symbol:
        paintContent(painter, square, presentation, scheme);
        break;
    case DockItemIconPresentation::Content::image: {
        if (!presentation.customIconPath) {
            paintContent(painter, square, presentation, scheme);
            break;
        }
        const double padding = DockItemIconPresentation::customIconPadding(side, presentation.customIconInsetPadding,
                                                                           presentation.customIconBaseSize);
        // With side 48 and padding 4 the inner square is 40 wide. Padding of half the side or more
        // would give zero or a negative width, so at least 1 is kept.
        const QRectF inner = centredSquare(centre, std::max(1.0, side - 2 * padding));
        const double scale = presentation.customIconScale;
        // The outline clip is set before the scale in both modes, so it keeps its size while the
        // picture grows. An inner square of 40 scaled by 1.5 becomes 60 wide and is cut to 40 in a
        // dock slot, or to 48 in a thumbnail of side 48.
        if (mode == CustomIconRenderMode::dockSlot) {
            // Scaled first, then clipped: an enlarged icon is cut at the inner rounded square.
            clipRounded(painter, inner);
        } else {
            clipRounded(painter, square);
        }
        scaleAbout(painter, centre, scale);
        // The filled picture is masked to its own square, which scales with it.
        painter.setClipRect(inner, Qt::IntersectClip);
        drawPicture(painter, inner, AppearanceAdaptiveIconView::forScheme(presentation.image, scheme), true);
        break;
    }
    case DockItemIconPresentation::Content::separator: {
        // A side of 48 gives a bar of 38.4 x 3, and a side of 30 gives 24 x 2.
        const QSizeF bar(0.8 * side, side > 30 ? 3 : 2);
        painter.setPen(Qt::NoPen);
        QColor fill = secondaryColor(scheme);
        fill.setAlphaF(0.4f);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(centre - QPointF(bar.width() / 2, bar.height() / 2), bar), 2, 2);
        break;
    }
    case DockItemIconPresentation::Content::spacer: {
        QColor line = secondaryColor(scheme);
        line.setAlphaF(0.3f);
        QPen pen(line, 1);
        pen.setDashPattern({3, 2});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Stroked inside its bounds.
        painter.drawRoundedRect(centredSquare(centre, 0.6 * side).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        break;
    }
    }
    painter.restore();
}

// The base class is initialised first and reads the item's id, so `inputs` may be moved into the
// member only after it.
ResolvedDockItemIcon::ResolvedDockItemIcon(const platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.item ? inputs.item->id() : QString())
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    if (DockProfileManager* manager = DockProfileManager::shared())
        m_versionConnection =
            QObject::connect(manager, &DockProfileManager::customIconVersionChanged, manager, [this] { update(); });
}

ResolvedDockItemIcon::~ResolvedDockItemIcon() {
    QObject::disconnect(m_versionConnection);
}

// The cache is left alone: a change of size, render mode or contentOnly is not part of the key and
// repaints with the stored presentation.
void ResolvedDockItemIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    update();
}

// The returned reference points into the cache and dies with the next rebuild, so it should not be
// kept across a change of inputs or version.
const DockItemIconPresentation& ResolvedDockItemIcon::presentation() const {
    const DockProfileManager* manager = DockProfileManager::shared();
    // Without a running application a runningApp source falls back to the item, and the key then
    // holds no pid.
    const bool throughApp = m_inputs.source == Source::runningApp && m_inputs.runningApp;
    CacheKey key{m_inputs.item, m_inputs.colorScheme, manager ? manager->customIconVersion() : 0, m_inputs.metrics,
                 throughApp ? std::optional<pid_t>(m_inputs.runningApp->pid) : std::nullopt};
    if (m_cache && m_cache->first == key) return m_cache->second;
    const DockItemIconMetrics& m = m_inputs.metrics;
    DockItemIconPresentation built =
        throughApp || !m_inputs.item
            ? DockItemIconPresentation::forApp(m_platform, m_inputs.runningApp, m_inputs.item, m.customIconScales,
                                               m.iconInsetPadding, m.dockIconSize)
            : DockItemIconPresentation::forItem(m_platform, *m_inputs.item, m.customIconScales, m.iconInsetPadding,
                                                m.dockIconSize);
    ++m_builds;
    m_cache.emplace(std::move(key), std::move(built));
    return m_cache->second;
}

void ResolvedDockItemIcon::paint(QPainter& painter) const {
    if (m_inputs.contentOnly) {
        DockItemIcon::paintContent(painter, bounds(), presentation(), m_inputs.colorScheme);
        return;
    }
    // The icon is centred in the bounds at the requested size, and may extend past them when that
    // size is larger.
    const double side = m_inputs.size;
    DockItemIcon::paint(painter, QRectF(bounds().center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                        presentation(), m_inputs.renderMode, m_inputs.colorScheme);
}

} // namespace quayline
