/*
 * Draws icons into bitmaps and keeps finished ones in a process-wide memo that drops the least
 * recently used. Drawing and keeping are separate steps which the caller joins: look the key up,
 * and on a miss take a render source from the presentation, make the image from it, then store the
 * result under the same key. The memo has no lock, whereas making an image does not touch it.
 */
#include "dock/icon/DockItemIconMemo.h"

#include "dock/icon/ClipIconShape.h"
#include "model/CustomIconManager.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <list>

namespace quayline {
namespace {

// The list and the hash must hold the same keys. Each entry keeps an iterator to its list node,
// which stays valid when the hash grows or the node is moved within the list.
struct Memo {
    std::list<DockItemIconMemo::Key> order; // least recently used first
    struct Entry {
        QImage image;
        std::list<DockItemIconMemo::Key>::iterator place;
    };
    QHash<DockItemIconMemo::Key, Entry> entries;
};

Memo& memo() {
    static Memo instance;
    return instance;
}

// A bitmap of 2 pixels a point that reports `pointSize` points; null when the size is not drawable.
QImage bitmap(double pointSize) {
    // The pixel count is cut to a whole number and the ratio corrected to match: 24.3 points give
    // 48 pixels at a ratio of about 1.975, so painting still spans exactly 24.3 points. A size of
    // 0.4 gives 0 pixels and a null image.
    const int pixels = int(2 * pointSize);
    if (pixels <= 0) return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // A new QImage has uninitialised pixels.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(pixels / pointSize);
    return image;
}

} // namespace

size_t qHash(const DockItemIconMemo::Key& key, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, key.itemID);
    seed = combine(seed, int(key.colorScheme));
    seed = combine(seed, key.customIconVersion);
    seed = combine(seed, key.pointSize);
    // Presence is hashed on its own, and the metrics are read only when they exist. Keys that
    // compare equal must hash equal.
    seed = combine(seed, key.customIconMetrics.has_value());
    if (key.customIconMetrics) seed = combine(seed, *key.customIconMetrics);
    return seed;
}

std::optional<QImage> DockItemIconMemo::image(const Key& key) {
    Memo& m = memo();
    const auto found = m.entries.find(key);
    if (found == m.entries.end()) return std::nullopt;
    // Splicing moves the list node without copying the key, so the iterator in the entry still
    // points to it. A key already at the end is left there.
    if (std::next(found->place) != m.order.end()) m.order.splice(m.order.end(), m.order, found->place);
    return found->image;
}

void DockItemIconMemo::store(const QImage& image, const Key& key) {
    Memo& m = memo();
    if (const auto found = m.entries.find(key); found != m.entries.end()) {
        found->image = image;
        return;
    }
    m.order.push_back(key);
    m.entries.insert(key, {image, std::prev(m.order.end())});
    if (int(m.order.size()) > capacity) {
        // One insertion adds one key, so one eviction restores the limit. The hash entry goes
        // first because the key passed to it lives in the list node that is popped next.
        m.entries.remove(m.order.front());
        m.order.pop_front();
    }
}

int DockItemIconMemo::count() {
    return int(memo().entries.size());
}

bool DockItemIconMemo::contains(const Key& key) {
    return memo().entries.contains(key);
}

void DockItemIconMemo::clear() {
    memo().entries.clear();
    memo().order.clear();
}

DockItemIconMemo::RenderSource DockItemIconMemo::renderSource(const DockItemIconPresentation& presentation) {
    RenderSource source;
    source.customIconInsetPadding = presentation.customIconInsetPadding;
    source.customIconBaseSize = presentation.customIconBaseSize;
    // The path and scale are copied only for image content; otherwise the path stays empty and
    // makeImage takes its plain branch.
    if (presentation.content == DockItemIconPresentation::Content::image && presentation.customIconPath) {
        source.customIconPath = presentation.customIconPath;
        source.customIconScale = presentation.customIconScale;
    }
    if (presentation.content == DockItemIconPresentation::Content::image && presentation.image)
        source.image = presentation.image->pixels;
    else if (const SharedIconImage picture = DockItemIconPresentation::makeImage(presentation))
        source.image = picture->pixels;
    return source;
}

void DockItemIconMemo::drawCustomIcon(QPainter& painter, const QImage& image, double side, double scale,
                                      double insetPadding, double baseSize) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
    const QSizeF imageSize = image.deviceIndependentSize();
    const double padding = DockItemIconPresentation::customIconPadding(side, insetPadding, baseSize);
    const QRectF inner = QRectF(0, 0, side, side).adjusted(padding, padding, -padding, -padding);
    // The larger factor covers the inner square. With side 128 and padding 8 the inner square is
    // 112 wide, so a 56 x 28 picture gets max(2, 4) = 4 and is drawn 224 x 112, its sides cut by
    // the clips.
    const double fill = std::max(inner.width() / imageSize.width(), inner.height() / imageSize.height());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    const double radius = inner.width() * iconCornerFraction;
    outline.addRoundedRect(inner, radius, radius);
    // Same order as the dock slot branch of DockItemIcon::paint: this clip keeps its size, while
    // the rectangular one set after the scale shrinks or grows with the picture. Changing the
    // order in one place would make the two drawings differ.
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.translate(inner.center());
    painter.scale(scale, scale);
    painter.translate(-inner.center());
    painter.setClipRect(inner, Qt::IntersectClip);
    const QSizeF drawn = imageSize * fill;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(inner.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
    painter.restore();
}

QImage DockItemIconMemo::makeImage(const RenderSource& source, double pointSize) {
    if (source.customIconPath) {
        if (const std::optional<IconImage> custom = CustomIconManager::image(*source.customIconPath)) {
            QImage target = bitmap(pointSize);
            // With no drawable bitmap the loaded picture is returned at its own size.
            if (target.isNull()) return custom->pixels;
            QPainter painter(&target);
            drawCustomIcon(painter, custom->pixels, pointSize, source.customIconScale, source.customIconInsetPadding,
                           source.customIconBaseSize);
            return target;
        }
    }
    // Reached without a custom icon path, or when the file gave no image.
    QImage target = bitmap(pointSize);
    if (target.isNull() || source.image.isNull()) return source.image;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The bitmap's pixel ratio makes these coordinates points, so a size of 48 covers all 96
    // pixels.
    painter.drawImage(QRectF(0, 0, pointSize, pointSize), source.image);
    return target;
}

} // namespace quayline
