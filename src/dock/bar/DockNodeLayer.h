#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <span>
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
    // Writes a mask into the top left pixels of an image (white, its alpha the children's visibility), the node's
    // coordinates mapped to the image's pixels by the transform.
    using MaskFill = std::function<void(QImage& image, const QSize& pixels, const QTransform& toPixels)>;
    // What a masked node keeps from paint to paint: per faded end an image with a painter held open on it and the
    // mask's part over that end, and the lists the children are sorted into. After the first paints at a size a
    // masked paint takes nothing from the heap.
    class MaskedPaint {
    public:
        MaskedPaint();
        ~MaskedPaint();
        MaskedPaint(const MaskedPaint&) = delete;
        MaskedPaint& operator=(const MaskedPaint&) = delete;

    private:
        friend struct DockNodeLayer;
        struct End {
            QImage image; // what the children draw over the end, then masked
            std::unique_ptr<QPainter> painter;
            QImage mask; // the mask over the faded band, written again when it changes
            QRect maskBand;
            double maskScale = 0;
        };
        // A node drawn whole, either directly or through one end's image (-1: directly).
        struct Unit {
            const DockNode* node = nullptr;
            QTransform toMasked;
            QRectF drawn; // in the masked node's coordinates
            int end = -1;
        };
        End m_ends[2];
        std::vector<Unit> m_units;
    };
    // The node's visible children, cut to `area` and faded where `fadedBands` lie (node coordinates, at most two,
    // at the ends of `area`) by the mask `fillMask` writes (opaque outside the bands; written again only when
    // `maskChanged` or the bands moved): the children that reach a faded band go through that end's image, the rest
    // are drawn directly. Then skips the normal pass.
    static void paintChildrenMasked(const DockNode& node, QPainter& painter, const QRectF& area,
                                    std::span<const QRectF> fadedBands, bool maskChanged, const MaskFill& fillMask,
                                    MaskedPaint& kept);
    // Takes the image's colour away in place, keeping its alpha (premultiplied: its pixels stay where they are).
    static void desaturate(QImage& image);
    // The image's alpha blurred by about `radius` points, filled with `color`.
    static QImage shadow(const QImage& image, double radius, double scale, const QColor& color);

private:
    // The visible nodes under `node` that draw, in paint order, looking through those that only hold others; false
    // where one may draw anywhere.
    static bool collectUnits(const DockNode& node, const QTransform& toMasked, const QRectF& whole,
                             std::vector<MaskedPaint::Unit>& units);
    // The general form of the masked pass: the rest of `whole` through a clip, each band through its image.
    static void paintChildrenMaskedClipped(const DockNode& node, QPainter& painter, const QRect& whole,
                                           std::span<const QRect> bands, const MaskFill& fillMask, MaskedPaint& kept);
};

} // namespace quayline
