#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <vector>

class QPainter;

namespace quayline {

class DockNode;

// Effects over a node's children (masks, shadows, grey): the children are drawn into an image first. A
// node's paint() that has drawn its children itself calls skipChildren, so that the normal pass after it
// paints nothing.
struct DockNodeLayer {
    // Where the child lands in its parent: its transform, then its frame's origin.
    static QTransform placement(const DockNode& child);
    // The device pixels per point that `painter` draws at.
    static double pixelScale(const QPainter& painter);
    // The node's visible children drawn into a transparent image of `area` (node coordinates) at `scale`
    // pixels per point.
    static QImage renderChildren(const DockNode& node, const QRectF& area, double scale);
    // The same into `layer`, whose pixels are reused when it has the size already.
    static void renderChildrenInto(QImage& layer, const DockNode& node, const QRectF& area, double scale);
    static void skipChildren(QPainter& painter);
    // The node's visible children, cut to `area` and faded where `fadedBands` lie (node coordinates) by
    // `paintMask` (white, its alpha the children's visibility, opaque outside the bands): only the bands go
    // through images, the rest is drawn directly. Then skips the normal pass.
    static void paintChildrenMasked(const DockNode& node, QPainter& painter, const QRectF& area,
                                    const std::vector<QRectF>& fadedBands,
                                    const std::function<void(QPainter&)>& paintMask);
    // The image with its colour removed, keeping its alpha.
    static QImage desaturated(QImage image);
    // The image's alpha blurred by about `radius` points, filled with `color`.
    static QImage shadow(const QImage& image, double radius, double scale, const QColor& color);
};

} // namespace quayline
