#pragma once

#include "kit/DockPointerEvent.h"

#include <QImage>
#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// A light view object of a dock bar. The bar is one widget that lays out, hit-tests and paints a tree of
// these, so that a row of a hundred icons costs no window-system objects.
class DockNode {
public:
    explicit DockNode(QString identifier = {});
    virtual ~DockNode();

    DockNode(const DockNode&) = delete;
    DockNode& operator=(const DockNode&) = delete;

    const QString& identifier() const { return m_identifier; }
    void setIdentifier(QString identifier) { m_identifier = std::move(identifier); }

    // In the parent's coordinates.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return {QPointF(0, 0), m_frame.size()}; }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    // Applied in the node's own coordinates before its origin is placed in the parent, e.g. a magnification
    // scale about the icon's anchor point.
    const QTransform& transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    // Siblings paint in ascending order of this value, in insertion order where equal; hits go the other way.
    double zValue() const { return m_zValue; }
    void setZValue(double value);
    // Whether the node paints its children only inside its bounds.
    bool clipsChildren() const { return m_clipsChildren; }
    void setClipsChildren(bool clips);

    DockNode* parent() const { return m_parent; }
    DockNode& root();
    const std::vector<std::unique_ptr<DockNode>>& children() const { return m_children; }
    DockNode& addChild(std::unique_ptr<DockNode> child);
    template <typename Node, typename... Args> Node& emplaceChild(Args&&... args) {
        return static_cast<Node&>(addChild(std::make_unique<Node>(std::forward<Args>(args)...)));
    }
    std::unique_ptr<DockNode> takeChild(DockNode* child);
    void clearChildren();
    DockNode* findChild(const QString& identifier) const; // the first in the subtree, depth first
    // Children by ascending z, kept until the children or their z values change.
    const std::vector<const DockNode*>& paintOrder() const;

    // The node's own coordinates to and from the root's, through every transform on the way.
    QTransform toRootTransform() const;
    QPointF mapToRoot(const QPointF& point) const;
    QPointF mapFromRoot(const QPointF& point) const;
    QRectF rootFrame() const;        // the bounds as they land in the root's coordinates (bounding rectangle)
    QRectF rootPaintedFrame() const; // likewise what the node draws (paintedBounds)

    // The painter stands at the node's origin with its transform applied.
    virtual void paint(QPainter& painter) const;
    // Called by a paint() that has drawn the children itself (into an effect): the pass over them after it is
    // left out.
    static void skipChildPass();
    // Whether paint() may leave the painter changed (a clip, a pen, a composition mode): the tree then paints the
    // node inside a saved painter state, which allocates. A node that draws nothing of its own, or restores what
    // it changes, answers no and is painted without one. A plain node draws nothing.
    virtual bool paintChangesPainter() const;
    // Whether paint() draws nothing itself (a node that only holds and places others): a masked pass looks through
    // it to its children. A plain node draws nothing.
    virtual bool drawsNothingOfItsOwn() const;
    // Paints this node and its visible children; the node must be placed by the caller (the root paints
    // at the painter's current origin).
    void paintTree(QPainter& painter) const;

    // A layer node keeps what it and its children draw as a raster, composed with its transform and opacity:
    // moving, scaling or fading it renders nothing again; a change of its content (update() on it or within,
    // children added, moved or hidden) or of its size does. It draws nothing outside its bounds grown by the
    // margins, and a repaint whose clip misses them passes it by.
    bool cachesLayer() const { return m_cachesLayer; }
    void setCachesLayer(bool caches);
    const QMarginsF& layerMargins() const { return m_layerMargins; }
    void setLayerMargins(const QMarginsF& margins);
    // While the node is drawn enlarged (its own transform scales it up), a boost above 1 draws it from a denser
    // raster, boostedDensity of the density it is placed at, kept beside the rest raster: both stay while the
    // content does, and the dense one goes when the boost returns to 1.
    double layerBoost() const { return m_layerBoost; }
    void setLayerBoost(double boost);
    // min(ceil(boost × density), max(density, 3)) pixels per point; `density` itself for a boost that is not finite.
    static double boostedDensity(double density, double boost);
    // The raster's pixels per point when it was last drawn (0 before).
    double drawnLayerDensity() const { return m_drawnDense ? m_denseRaster.density : m_restRaster.density; }
    // Keeps the raster drawn now, with the underlay drawn beneath it now, as the outgoing picture of a fade: until
    // layerFadeProgress() reaches 1 the content is drawn dissolving from it. Nothing drawn yet: nothing to fade from.
    void holdLayerForFade();
    bool isLayerFading() const { return m_fadingRaster.has_value(); }
    // Whether part of the layer's look is drawn beneath its raster now (see setDrawsLayerUnderlay).
    bool drawsLayerUnderlay() const { return m_drawsUnderlay; }
    // How often the layer was rendered (for tests and benchmarks).
    quint64 layerRenderCount() const { return m_layerRenders; }
    // The extent a layer node draws in its own coordinates: its bounds, grown by the margins of a layer and those
    // of the copies it draws of its raster.
    QRectF paintedBounds() const {
        return m_cachesLayer ? bounds().marginsAdded(m_layerMargins + m_copyMargins) : bounds();
    }
    // Of those, what a layer's raster covers as last drawn (the painted bounds until it is drawn for its content).
    QRectF coveredBounds() const;
    // Where the node and its visible subtree may draw, in its own coordinates: its painted bounds (none for a plain
    // node) with those of its children as they are placed, cut to the bounds where it clips them; a layer's painted
    // bounds alone. A node of a parent that a repaint's clip misses by this extent is passed by with all it holds.
    const QRectF& paintedExtent() const;

    virtual bool acceptsPointer() const { return false; }
    // Whether a point in the node's own coordinates hits it; bounds by default.
    virtual bool contains(const QPointF& point) const;
    // The hit test of a rounded rectangle (corners as QPainterPath::addRoundedRect draws them), with no path built:
    // it runs for every node the pointer passes.
    static bool roundedRectContains(const QRectF& rect, double radius, const QPointF& point);
    // Answers whether the node took the event. A node that takes a press receives the moves and the release
    // that follow, wherever the pointer goes.
    virtual bool pointerEvent(const DockPointerEvent& event);
    // The deepest visible node under a point of this node's coordinates that accepts the pointer.
    DockNode* nodeAt(const QPointF& point);

    // Asks the host to repaint this node's area. The host sets the hook on the root.
    void update();
    // The same for only an area of the node's own coordinates, e.g. where something moved from and to.
    void update(const QRectF& area);
    // Asks the host to compose the node again from what it has drawn, e.g. the next step of a layer's fade: its
    // own raster stays, the layers above it draw again.
    void recompose();
    void setUpdateHook(std::function<void(const QRectF&)> hook) { m_updateHook = std::move(hook); }
    // The whole points a host repaints for an area of a repaint request: rounded outwards, and one more around for
    // what antialiasing and the device's pixel grid spill past it.
    static QRect repaintRect(const QRectF& area) { return area.toAlignedRect().adjusted(-1, -1, 1, 1); }
    // Told before a node of the subtree is removed, so that a router holding it lets go.
    void setRemovalHook(std::function<void(DockNode*)> hook) { m_removalHook = std::move(hook); }

protected:
    // After the frame's size changed.
    virtual void sizeChanged(const QSizeF& oldSize);
    // Where a change of the transform from `before` to the one of now shows, in the root's coordinates: at most two
    // areas, empty ones unused. By default all that the node drew before and draws now.
    using TransformRepaint = std::array<QRectF, 2>;
    virtual TransformRepaint transformRepaint(const QTransform& before) const;
    // The node's own coordinates to the root's through the given transform of its own in place of its transform.
    QTransform toRootTransform(const QTransform& own) const;
    // A layer node may draw copies of its raster (a reflection) beneath the raster, in its own coordinates with
    // its transform applied; `extent` is where the raster lies. They draw nothing outside the bounds grown by the
    // layer's margins and these.
    virtual void paintLayerCopies(QPainter& painter, const QImage& raster, const QRectF& extent) const;
    // Draws a raster of `image.devicePixelRatio()` pixels per point with its top left at `topLeft`, only its
    // `part` (pixels; null: all) unless it is turned. Where its pixels fall one for one on the device's (no scale or
    // turn on the way) it is copied onto the nearest device pixel without resampling; otherwise it is drawn smoothly.
    static void drawRaster(QPainter& painter, const QPointF& topLeft, const QImage& image, const QRect& part = {});
    // Composes the layer's own raster (or its grey copy, not a fade's mixed picture) as drawRaster does; a node that
    // knows more of its content may draw the same look for less.
    virtual void drawLayerRaster(QPainter& painter, const QPointF& topLeft, const QImage& raster,
                                 const QRect& part) const;
    // The pixels of a premultiplied image that are not clear, with one clear pixel around (empty: all clear);
    // drawing that part alone shows what drawing the whole does.
    static QRect coveredPixels(const QImage& image);
    void setLayerCopyMargins(const QMarginsF& margins);
    // Called on a layer's raster right after its content is drawn into it, e.g. to take its colour away: what it
    // leaves is what the layer composes until the content changes.
    virtual void finishLayer(QImage& raster) const;
    // While on, a layer node draws paintLayerUnderlay() beneath its raster each time it is composed: for a part of
    // its look that changes every frame for a while (a fading card), which then stays out of the raster. Switching
    // it renders the raster again.
    void setDrawsLayerUnderlay(bool draws);
    // In the node's coordinates with its transform and opacity applied, inside its bounds; `density` is the
    // raster's, `grey` whether the raster is drawn without its colour. Whatever it changes on the painter it restores.
    virtual void paintLayerUnderlay(QPainter& painter, double density, bool grey) const;
    // How far a held fade has come: the new content's share, 1 when it is over (the held picture then goes).
    virtual double layerFadeProgress() const { return 1; }
    // Whether the children are drawn without their colour: the layers among them compose a grey copy of their
    // raster, made once beside it, so that moving them draws nothing again. Only for children that draw through
    // layers alone.
    virtual bool desaturatesChildren() const { return false; }

private:
    struct Raster {
        QImage image;
        double density = 0;
        quint64 generation = 0;
        QRectF extent;
        QRect covered; // coveredPixels of the image
        QImage grey;   // the image without its colour, while a node above asks for it
        bool greyDrawn = false;
    };

    QTransform placement() const; // own coordinates to the parent's
    void invalidatePaintOrder() { m_paintOrderValid = false; }
    // A change of where this node or its subtree draws: its extent and those of the nodes above it.
    void invalidateExtent();
    void notifyRemoval(DockNode* node);
    // A change of what this node (with `self`) or the layers above it draw.
    void invalidateLayers(bool self);
    void paintChildren(QPainter& painter) const;
    // paint(), and whether the children are to be painted after it.
    bool paintOwn(QPainter& painter) const;
    // paintOwn() and the children, inside the grey of desaturatesChildren().
    bool paintOwnAndChildren(QPainter& painter) const;
    void paintLayer(QPainter& painter) const;
    // Whether the layer is drawn from its dense raster at its transform of now.
    bool drawsDense() const;
    // The held picture and the raster mixed `progress` of the way into the scratch image, over `area`.
    void dissolve(const Raster& from, const Raster& to, const QRectF& area, double progress) const;
    void requestRepaint(const QRectF& rootArea);
    // What drawRaster draws of a raster and where: with the device pixel of its top left when it is copied one for
    // one, none when it is resampled.
    struct RasterPlacement {
        QRect pixels;
        QRectF target;
        std::optional<QPoint> devicePixel;
    };
    static RasterPlacement placeRaster(const QTransform& world, double ratio, const QPointF& topLeft,
                                       const QImage& image, const QRect& part);
    static std::optional<QPoint> copiedDevicePixel(const QTransform& world, double ratio, double density,
                                                   const QPointF& topLeft, const QSize& pixels);
    // Whether the layer, moved to its transform of now, would land on the very pixels it was last composed on.
    bool landsWhereComposed() const;

    QString m_identifier;
    QRectF m_frame;
    QTransform m_transform;
    double m_opacity = 1.0;
    double m_zValue = 0;
    bool m_hidden = false;
    bool m_clipsChildren = false;
    DockNode* m_parent = nullptr;
    std::vector<std::unique_ptr<DockNode>> m_children;
    std::function<void(const QRectF&)> m_updateHook;
    std::function<void(DockNode*)> m_removalHook;
    mutable std::vector<const DockNode*> m_paintOrder;
    mutable bool m_paintOrderValid = false;
    mutable QRectF m_paintedExtent;
    mutable bool m_extentValid = false;
    bool m_cachesLayer = false;
    QMarginsF m_layerMargins;
    QMarginsF m_copyMargins;
    bool m_drawsUnderlay = false;
    double m_layerBoost = 1;
    quint64 m_layerGeneration = 1;
    mutable quint64 m_layerRenders = 0;
    mutable Raster m_restRaster;
    mutable Raster m_denseRaster;
    mutable bool m_drawnDense = false;
    mutable std::optional<Raster> m_fadingRaster;
    mutable QImage m_fadeScratch;
    // The layer's last composition, as far as a move that leaves its pixels where they are needs it.
    struct Composed {
        QTransform rootToWorld;   // the root's coordinates to the painter's, constant while the bar stands
        bool sameContext = false; // the one before was composed through the same rootToWorld
        double ratio = 1;
        double density = 1;
        bool dense = false;
        QPointF topLeft; // of the raster part, in the node's coordinates
        QSize pixels;
        std::optional<QPoint> devicePixel;
    };
    mutable std::optional<Composed> m_composed;
};

} // namespace quayline
