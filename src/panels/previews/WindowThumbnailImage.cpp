/*
 * Paints one window picture from a single Look, which setLook compares and replaces as a whole.
 * paintEvent chooses between the tile for a negative windowId, the captured image and a plain
 * fill, and puts the badge on top of the latter two. The scaled capture is cached in the widget
 * and the badge's shadow in the application-wide QPixmapCache. Both are keyed by pixel size, so a
 * screen of another density gets its own.
 */
#include "panels/previews/WindowThumbnailImage.h"

#include "dock/bar/DockNodeLayer.h"
#include "dock/icon/DockItemIcon.h"
#include "kit/PainterPixelScale.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr double placeholderFillOpacity = 0.55;
constexpr double placeholderStrokeOpacity = 0.08;
constexpr double placeholderIconShare = 0.55;
constexpr double placeholderIconCap = 82;
constexpr double badgeShadowOpacity = 0.33;
constexpr double badgeShadowRadius = 2;

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The symbol's silhouette, softened by the shadow's radius, with room around it for the softening.
QImage symbolShadow(const QString& name, int pixels, int margin, double scale) {
    // The margin is not part of the key because the caller derives it from the scale. A margin
    // chosen any other way would have to be added here.
    const QString key = QStringLiteral("thumbnail-badge-shadow:%1:%2:%3").arg(name).arg(pixels).arg(scale);
    QPixmap cached;
    // The cache may drop entries at any time, in which case the shadow is simply built again.
    if (QPixmapCache::find(key, &cached)) return cached.toImage();
    QImage silhouette(pixels + 2 * margin, pixels + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    silhouette.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the silhouette is read for the shadow.
        QPainter painter(&silhouette);
        painter.drawImage(QPoint(margin, margin), PanelSymbol::image(name, pixels, Qt::black));
    }
    QColor shade(Qt::black);
    shade.setAlphaF(float(badgeShadowOpacity));
    const QImage shadow = DockNodeLayer::shadow(silhouette, badgeShadowRadius, scale, shade);
    QPixmapCache::insert(key, QPixmap::fromImage(shadow));
    return shadow;
}

} // namespace

bool WindowThumbnailImage::Look::operator==(const Look& other) const {
    // cacheKey() tells images apart by identity, not by pixels: a copy of an image compares equal,
    // a fresh capture with the same content does not. The presence check comes first, so neither
    // side is dereferenced while empty.
    const bool sameImage = preview.image.has_value() == other.preview.image.has_value() &&
                           (!preview.image || preview.image->cacheKey() == other.preview.image->cacheKey());
    return preview.id == other.preview.id && imageSize == other.imageSize && imageRadius == other.imageRadius &&
           sameImage && inactiveState == other.inactiveState;
}

WindowThumbnailImage::WindowThumbnailImage(QWidget* parent)
    : WindowThumbnailImage(Look(), parent) {}

WindowThumbnailImage::WindowThumbnailImage(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look)) {
    // The card may stretch the width; the height stays at that of sizeHint(), the picture's own.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleName();
}

void WindowThumbnailImage::setLook(Look look) {
    if (look == m_look) {
        // The rest of the record may still have moved on (title, focus): kept for readers, not redrawn.
        m_look.preview = std::move(look.preview);
        return;
    }
    // Has to be compared before the move below overwrites the old size.
    const bool resized = look.imageSize != m_look.imageSize;
    m_look = std::move(look);
    updateAccessibleName();
    // Makes the parent layout ask for sizeHint() again, which only the image size affects.
    if (resized) updateGeometry();
    update();
}

void WindowThumbnailImage::setInactiveState(std::optional<WindowPreviewInactiveState> state) {
    // Changes a copy, so that setLook still finds the old state to compare with. Written straight
    // into m_look, the new state would look unchanged and nothing would be repainted.
    Look look = m_look;
    look.inactiveState = state;
    setLook(std::move(look));
}

bool WindowThumbnailImage::showsBadge() const {
    // A negative windowId stands for an app without windows, which gets no badge even with an
    // inactive state set.
    return m_look.inactiveState && m_look.preview.windowId >= 0;
}

double WindowThumbnailImage::placeholderIconSide(QSizeF imageSize) {
    // The default picture of 200 by 125 gives 0.55 * 125 = 68.75. The cap takes over once the
    // shorter side exceeds about 149.
    return std::min(placeholderIconShare * std::min(imageSize.width(), imageSize.height()), placeholderIconCap);
}

QString WindowThumbnailImage::badgeSymbol(WindowPreviewInactiveState state) {
    return state == WindowPreviewInactiveState::hidden ? QStringLiteral("eye.slash")
                                                       : QStringLiteral("arrow.down.right.and.arrow.up.left");
}

QRectF WindowThumbnailImage::pictureRect() const {
    const QSizeF size = m_look.imageSize;
    // In a widget narrower than the picture the rectangle starts left of 0 and both sides are cut
    // off equally: 180 against 200 gives -10.
    return QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

const QImage& WindowThumbnailImage::fittedImage(double pixelScale) const {
    const std::optional<QImage>& image = m_look.preview.image;
    // The key is cleared together with the image, so the next capture is scaled anew. The returned
    // reference points at the member and changes with a later call.
    if (!image || image->isNull()) {
        m_fitted = QImage();
        m_fittedFrom.reset();
        return m_fitted;
    }
    // A capture of 1600 by 1000 in a picture of 200 by 125 at scale 2 becomes 400 by 250. The
    // lower bound matters for extreme shapes: 4000 by 2 would round to a height of 0 and give a
    // null image.
    const QSize pixels = QSizeF(image->size())
                             .scaled(m_look.imageSize * pixelScale, Qt::KeepAspectRatio)
                             .toSize()
                             .expandedTo(QSize(1, 1));
    const std::pair<qint64, QSize> from{image->cacheKey(), pixels};
    // An unset key differs from every pair, so the first call always scales.
    if (m_fittedFrom != from) {
        m_fittedFrom = from;
        // Captures are full-size windows: scaling them on every paint would cost each hover and selection.
        m_fitted = image->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return m_fitted;
}

QSize WindowThumbnailImage::sizeHint() const {
    return m_look.imageSize.toSize();
}

void WindowThumbnailImage::updateAccessibleName() {
    // Only the badge is announced. showsBadge() also guarantees that the state dereferenced here
    // is set.
    setAccessibleName(showsBadge() ? windowPreviewStateLabel(*m_look.inactiveState) : QString());
}

void WindowThumbnailImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = pictureRect();
    // The clip stays on for the whole paint, so it rounds the corners of the image and the plain
    // fill alike.
    painter.setClipPath(roundedPath(frame, m_look.imageRadius));
    const WindowPreview& preview = m_look.preview;
    const QPalette& colours = palette();
    if (preview.windowId < 0) {
        paintPlaceholder(painter, frame);
        return; // a windowless app never has a badge
    }
    if (preview.image && !preview.image->isNull()) {
        // The target keeps its fractional size, while fittedImage rounds to whole device pixels;
        // drawing into the target evens out the difference.
        const QSizeF fitted = QSizeF(preview.image->size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.setOpacity(m_look.inactiveState ? inactiveImageOpacity : 1.0);
        painter.drawImage(target, fittedImage(painterPixelScale(painter)));
        // Set back so that the badge is drawn at full strength over the dimmed image.
        painter.setOpacity(1);
    } else {
        painter.fillRect(frame, widgetForeground(colours, WidgetForeground::quaternary));
        // No window symbol under a badge.
        if (!m_look.inactiveState) {
            const double side = widgetTextSize(WidgetTextStyle::largeTitle);
            PanelSymbol::paint(painter, QStringLiteral("macwindow"),
                               QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                               widgetForeground(colours, WidgetForeground::tertiary));
        }
    }
    if (showsBadge()) paintBadge(painter, frame);
}

void WindowThumbnailImage::paintPlaceholder(QPainter& painter, const QRectF& frame) const {
    const QPalette& colours = palette();
    const double radius = m_look.imageRadius;
    painter.fillPath(
        roundedPath(frame, radius),
        PanelPalette::scaledAlpha(widgetForeground(colours, WidgetForeground::quaternary), placeholderFillOpacity));
    QPen stroke(
        PanelPalette::scaledAlpha(widgetForeground(colours, WidgetForeground::primary), placeholderStrokeOpacity), 1,
        Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    stroke.setMiterLimit(10);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so the whole line lies inside the clip. On the frame
    // itself its outer half would be cut away.
    painter.drawPath(roundedPath(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    const double side = placeholderIconSide(m_look.imageSize);
    const auto centred = [&](double s) { return QRectF(frame.center().x() - s / 2, frame.center().y() - s / 2, s, s); };
    if (m_look.preview.appIconPresentation) {
        DockItemIcon::paint(painter, centred(side), *m_look.preview.appIconPresentation,
                            DockItemIcon::CustomIconRenderMode::thumbnail, colorSchemeOf(colours));
    } else {
        // The symbol is smaller than an icon would be: on the default picture 68.75 * 0.62, about
        // 42.6.
        PanelSymbol::paint(painter, QStringLiteral("app.fill"), centred(placeholderSymbolSize(m_look.imageSize)),
                           widgetForeground(colours, WidgetForeground::secondary));
    }
}

void WindowThumbnailImage::paintBadge(QPainter& painter, const QRectF& frame) const {
    // Needs an inactive state; paintEvent calls this only after showsBadge() has confirmed one.
    const QString symbol = badgeSymbol(*m_look.inactiveState);
    const double side = widgetTextSize(WidgetTextStyle::largeTitle);
    const QRectF box(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    const double scale = painterPixelScale(painter);
    const int pixels = std::max(1, int(std::lround(side * scale)));
    // Room for twice the shadow's radius, in device pixels: 8 at scale 2, which the next line
    // turns back into 4 points.
    const int margin = int(std::ceil(badgeShadowRadius * 2 * scale));
    const double outset = margin / scale;
    // The shadow image carries the margin on all sides, so the box grows by the same amount;
    // otherwise the silhouette would shrink and no longer line up with the symbol drawn over it.
    painter.drawImage(box.adjusted(-outset, -outset, outset, outset), symbolShadow(symbol, pixels, margin, scale));
    PanelSymbol::paint(painter, symbol, box, widgetForeground(palette(), WidgetForeground::primary));
}

} // namespace quayline
