/*
 * Decides which pixels of an icon are drawn, where, how dense and in which colour. The setters
 * store their input and report a real change through setNeedsLayout or setNeedsDisplay, which
 * count it and call the owner back. Painting then works from the stored state: drawnRect places
 * the picture, forScheme recolours a symbolic one, and the pixmap cache is asked for pixels at the
 * density the magnification hold currently wants. Tinted pictures are shared by all views through
 * one static map, which has no lock and so depends on the main thread.
 */
#include "dock/magnification/AppearanceAdaptiveIconView.h"

#include "dock/icon/DockIconPixmapCache.h"
#include "platform/Platform.h"

#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace quayline {
namespace {

// The picture's own rectangle inside the image rectangle: fitted keeps its aspect inside it, filled is it.
QRectF drawnRect(IconContentMode mode, double aspect, const QRectF& frame) {
    const QRectF r = AppearanceAdaptiveIconView::imageRect(mode, aspect, frame.size()).translated(frame.topLeft());
    if (mode == IconContentMode::fill || r.isEmpty()) return r;
    const double a = aspect > 0 ? aspect : 1;
    // A picture of aspect 2 in a 40 by 40 frame becomes 40 by 20 and is centred, 10 down from the
    // top.
    const QSizeF fitted =
        a > r.width() / r.height() ? QSizeF(r.width(), r.width() / a) : QSizeF(r.height() * a, r.height());
    return QRectF(r.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QImage filledShape(const QImage& picture, const QColor& colour) {
    QImage shape = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shape);
    // SourceIn keeps the picture's alpha as the mask and takes only the colour from the fill. The
    // two alphas multiply, so an opaque pixel filled with alpha 217 ends at 217 and a transparent
    // one stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    painter.end();
    return shape;
}

// A symbolic picture in one colour at any size: the scalable source is rendered at the size asked and its
// shape filled, so a magnified icon stays sharp. It has no name of its own, so it is never tinted again.
class TintedIconEngine : public QIconEngine {
public:
    TintedIconEngine(QIcon source, QColor colour)
        : m_source(std::move(source))
        , m_colour(colour) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The ratio is fixed at 1.0, so `size` counts real pixels here; paint has already
        // multiplied by the device's ratio. A 48 point rectangle on a ratio 2 device asks for 96
        // pixels.
        const QPixmap rendered = m_source.pixmap(size, 1.0, mode, state);
        if (rendered.isNull()) return {};
        return QPixmap::fromImage(filledShape(rendered.toImage(), m_colour));
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_source.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_source.availableSizes(mode, state);
    }
    bool isNull() override { return m_source.isNull(); }
    QString key() const override { return QStringLiteral("tinted"); }
    QIconEngine* clone() const override { return new TintedIconEngine(m_source, m_colour); }

private:
    QIcon m_source;
    QColor m_colour;
};

} // namespace

AppearanceAdaptiveIconView::AppearanceAdaptiveIconView(platform::Platform& platform)
    : m_platform(platform)
    , m_density(platform.scheduler(), platform.clock(), [this] { setNeedsLayout(); }) {
    // A view that follows the application's scheme is drawn again when that scheme changes.
    m_appearanceConnection = QObject::connect(&platform.appearance(), &platform::Appearance::colorSchemeChanged,
                                              &platform.appearance(), [this, alive = std::weak_ptr<int>(m_alive)] {
                                                  // A view with a scheme of its own ignores the
                                                  // application's change. The weak pointer keeps a
                                                  // late call from touching a view that is gone.
                                                  if (alive.expired() || !m_schemeApplied || m_appliedColorScheme)
                                                      return;
                                                  setNeedsDisplay();
                                              });
    // Marks the application's scheme as applied, which the handler above requires before it
    // redraws anything.
    applyColorScheme(std::nullopt);
    m_displays = 0; // creation itself is no change to repaint for
}

AppearanceAdaptiveIconView::~AppearanceAdaptiveIconView() {
    // The connection's context is the platform's appearance object, which may outlive this view,
    // so it does not end with the view by itself.
    QObject::disconnect(m_appearanceConnection);
}

void AppearanceAdaptiveIconView::update(const Inputs& inputs) {
    // The mode goes first because setImage asks for a layout on a new aspect only in fill mode,
    // and must see the new mode for that.
    setContentMode(inputs.contentMode);
    setImage(inputs.image);
    applyColorScheme(inputs.colorScheme);
}

SharedIconImage AppearanceAdaptiveIconView::updated(const Inputs& inputs) {
    // The callback is set aside while the inputs change, so an owner that is building its content
    // is not called back into. The layout and display counts still rise.
    std::function<void()> onChange = std::exchange(m_onChange, nullptr);
    update(inputs);
    m_onChange = std::move(onChange);
    return displayImage();
}

void AppearanceAdaptiveIconView::setContentMode(IconContentMode mode) {
    if (mode == m_contentMode) return;
    m_contentMode = mode;
    setNeedsLayout();
}

void AppearanceAdaptiveIconView::setImage(SharedIconImage image) {
    const QSizeF size = image ? image->size : QSizeF();
    const double aspect = size.height() > 0 ? size.width() / size.height() : 1.0;
    // The comparison is with the last stored aspect, so many tiny changes add up and are noticed
    // once their sum passes the tolerance. No picture, or one without height, counts as square.
    if (std::abs(aspect - m_imageAspect) > aspectTolerance) {
        m_imageAspect = aspect;
        // In fit mode imageRect is the whole frame whatever the aspect, so only fill has a new
        // layout; the new picture's redraw below covers fit.
        if (m_contentMode == IconContentMode::fill) setNeedsLayout();
    }
    if (image == m_image) return; // the very same picture object
    m_image = std::move(image);
    setNeedsDisplay();
}

void AppearanceAdaptiveIconView::applyColorScheme(std::optional<platform::ColorScheme> scheme) {
    // The flag tells "application's scheme applied" from "nothing applied yet", since the optional
    // is empty in both cases.
    if (m_schemeApplied && m_appliedColorScheme == scheme) return;
    m_schemeApplied = true;
    m_appliedColorScheme = scheme;
    setNeedsDisplay();
}

platform::ColorScheme AppearanceAdaptiveIconView::effectiveColorScheme() const {
    return m_appliedColorScheme ? *m_appliedColorScheme : m_platform.appearance().colorScheme();
}

void AppearanceAdaptiveIconView::beginMagnifiedDensity(double pixelsPerPoint) {
    m_density.begin(pixelsPerPoint);
}

void AppearanceAdaptiveIconView::endMagnifiedDensity() {
    m_density.end();
}

void AppearanceAdaptiveIconView::enterHost(bool hostRenderSyncActive, double hostContentsScaleBoost,
                                           std::optional<double> hostDevicePixelRatio) {
    // Entering a host that is not magnified leaves a running density hold as it is.
    if (!hostRenderSyncActive) return;
    // A boost that is infinite or not a number counts as 1. A boost of 1.5 on a ratio 2 display
    // begins at 3 pixels per point.
    const double boost = std::isfinite(hostContentsScaleBoost) ? std::max(1.0, hostContentsScaleBoost) : 1.0;
    beginMagnifiedDensity(boost * hostDevicePixelRatio.value_or(2.0));
}

QRectF AppearanceAdaptiveIconView::imageRect(IconContentMode mode, double imageAspect, const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    // Written as !(w > 0) so that a size that is not a number returns here as well, before any
    // division.
    if (mode == IconContentMode::fit || !(w > 0) || !(h > 0)) return QRectF(0, 0, w, h);
    const double a = imageAspect > 0 ? imageAspect : 1.0;
    // Covering a 40 by 40 frame with aspect 2 gives 80 by 40, and the centring below puts its left
    // edge at -20. The overhang is cut by the clip in paint.
    const QSizeF covered = a > w / h ? QSizeF(h * a, h) : QSizeF(w, w / a);
    return QRectF((w - covered.width()) / 2, (h - covered.height()) / 2, covered.width(), covered.height());
}

double AppearanceAdaptiveIconView::densityFactor(double devicePixelRatio) const {
    // A target of 3 on a ratio 2 device gives 1.5. A target below the device's own ratio gives 1,
    // so the picture never gets coarser than the screen.
    if (m_density.target() > 0 && devicePixelRatio > 0) return std::max(1.0, m_density.target() / devicePixelRatio);
    return 1.0;
}

bool AppearanceAdaptiveIconView::isSymbolic(const IconImage& image) {
    if (!image.source.name().endsWith(QLatin1String("-symbolic"))) return false;
    // A theme without the symbolic picture gives the full-colour one of the shorter name: that keeps its colours.
    const QImage pixels = image.pixels.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = line[x];
            // Nearly transparent pixels are skipped, as their colour hardly shows and is imprecise
            // after conversion from premultiplied values.
            if (qAlpha(p) < 16) continue;
            // Only neighbouring channels are compared: 100, 120, 140 still passes as grey, while
            // 200, 100, 100 makes the picture full-colour.
            if (std::abs(qRed(p) - qGreen(p)) > 24 || std::abs(qGreen(p) - qBlue(p)) > 24) return false;
        }
    }
    return true;
}

QColor AppearanceAdaptiveIconView::symbolicForeground(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

SharedIconImage AppearanceAdaptiveIconView::forScheme(const SharedIconImage& image, platform::ColorScheme scheme) {
    if (!image || image->isNull() || !image->source.name().endsWith(QLatin1String("-symbolic"))) return image;
    // Keyed by the source picture, which an entry keeps alive; emptied whole when full.
    using Key = std::pair<const IconImage*, platform::ColorScheme>;
    // Each value holds the source and its result. Holding the source keeps its address from being
    // reused by another picture, which would then find the wrong tint under the same key.
    static std::map<Key, std::pair<SharedIconImage, SharedIconImage>> tinted;
    const Key key{image.get(), scheme};
    if (const auto found = tinted.find(key); found != tinted.end()) return found->second.second;
    // Clearing drops only the map's references; pictures that views still hold live on, and a
    // later request builds a new object.
    if (tinted.size() >= 128) tinted.clear();
    if (!isSymbolic(*image)) {
        // A full-colour picture is stored as its own result, so its pixels are not scanned again
        // at each draw.
        tinted.emplace(key, std::make_pair(image, image));
        return image;
    }
    // The shape filled with the foreground, at the source's own pixels and at any size it is drawn.
    const QColor foreground = symbolicForeground(scheme);
    auto result = std::make_shared<const IconImage>(
        IconImage{filledShape(image->pixels, foreground), image->size,
                  image->source.isNull() ? QIcon() : QIcon(new TintedIconEngine(image->source, foreground)),
                  image->smallestSourceSide});
    tinted.emplace(key, std::make_pair(image, result));
    return result;
}

QPixmap AppearanceAdaptiveIconView::pixmap(const QSizeF& size, double devicePixelRatio) const {
    const QRectF drawn = drawnRect(m_contentMode, m_imageAspect, QRectF(QPointF(0, 0), size));
    if (drawn.isEmpty()) return {};
    // The cache gets the longer drawn side, not the frame's: in fill mode that is the covering
    // size, 80 rather than 40 in the example of imageRect.
    return DockIconPixmapCache::pixmap(displayImage(), std::max(drawn.width(), drawn.height()),
                                       densityFactor(devicePixelRatio), devicePixelRatio);
}

void AppearanceAdaptiveIconView::paint(QPainter& painter, const QRectF& frame) const {
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF drawn = drawnRect(m_contentMode, m_imageAspect, frame);
    const QPixmap pixels = pixmap(frame.size(), dpr);
    if (pixels.isNull() || drawn.isEmpty()) return;
    painter.save();
    // Intersecting keeps a clip the caller has already set; replacing it would let the picture
    // draw outside that clip.
    if (m_contentMode == IconContentMode::fill) painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle is in the pixmap's own pixels, so a denser pixmap is scaled into the
    // same drawn rectangle and only gains detail.
    painter.drawPixmap(drawn, pixels, QRectF(QPointF(0, 0), pixels.size()));
    painter.restore();
}

void AppearanceAdaptiveIconView::setNeedsLayout() {
    ++m_layouts;
    if (m_onChange) m_onChange();
}

void AppearanceAdaptiveIconView::setNeedsDisplay() {
    ++m_displays;
    if (m_onChange) m_onChange();
}

} // namespace quayline
