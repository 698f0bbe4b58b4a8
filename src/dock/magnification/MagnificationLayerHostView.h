#pragma once

#include "dock/bar/DockNode.h"
#include "dock/cells/NudgeEdge.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationLayerReflection.h"
#include "dock/magnification/MagnificationRenderDensityAdjustable.h"
#include "dock/magnification/MagnifiedDensityHold.h"
#include "settings/store/DockPosition.h"

#include <QImage>
#include <QSizeF>
#include <QTransform>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {
class FrameClock;
class Platform;
} // namespace platform

namespace quayline {

class MagnificationLayerProxy;

// A dock element drawn as a layer: its content (its own paint and its children) is kept as a raster that is
// composed with the layer transform, so magnifying, nudging, tilting or bouncing it renders nothing again.
// While magnified with a boost (render sync) the raster is drawn denser, max(1, boost) × the device pixel
// ratio, so the grown icon stays sharp. Animated commits are spring tracks on the frame clock, one per key;
// a new commit under the key replaces its track. Main thread only.
class MagnificationLayerHostView : public DockNode {
public:
    struct Icon {
        double scale = 1;
        double nudge = 0;
        double tilt = 0; // degrees
        double bounceOffset = 0;
        double bounceRotation = 0; // degrees
        DockPosition dockPosition = DockPosition::bottom;
        bool operator==(const Icon&) const = default;
    };
    struct Stretch {
        double leading = 0;
        double trailing = 0;
        DockPosition dockPosition = DockPosition::bottom;
        bool operator==(const Stretch&) const = default;
    };
    struct Nudge {
        NudgeEdge edge = NudgeEdge::leading;
        double leading = 0;
        double trailing = 0;
        DockPosition dockPosition = DockPosition::bottom;
        bool operator==(const Nudge&) const = default;
    };
    using AppliedTransform = std::variant<std::monostate, Icon, Stretch, Nudge>;
    enum class Key { magnificationRest, elasticRest, elasticNudge };

    // The spring of an animated commit, and how close to its end it counts as settled.
    static constexpr double springDamping = 26;
    static constexpr double springStiffness = 300;
    static constexpr double springMass = 1;
    static constexpr double settledFraction = 0.001;
    // The tilt's projection: a point `d` points towards the viewer is drawn 1 / (1 - d × perspective) as large.
    static constexpr double perspective = 0.002;
    // Scale above which an icon counts as magnified, and boosts above which the content is drawn denser.
    static constexpr double magnifiedScale = 1.001;
    static constexpr double boostThreshold = 1.001;

    explicit MagnificationLayerHostView(platform::Platform& platform, QString identifier = {});
    ~MagnificationLayerHostView() override;

    // The frames the springs run on (the bar's display).
    void setFrameClock(platform::FrameClock& clock) { m_ticker.setClock(clock); }

    // Records the description and commits its matrix under the case's key; an icon first switches render sync
    // (on above a scale of 1.001). Nothing is committed while the host has no size; the first size commits it.
    void applyTransform(const AppliedTransform& applied, bool animated);
    const AppliedTransform& appliedTransform() const { return m_applied; }
    bool appliedAnimated() const { return m_appliedAnimated; }

    // Node coordinates, y down, about the middle of the side that faces the dock's screen edge.
    static QTransform iconTransform(const Icon& icon, const QSizeF& size);
    // Empty along the dock axis: none.
    static std::optional<QTransform> stretchTransform(const Stretch& stretch, const QSizeF& size);
    static QTransform nudgeTransform(const Nudge& nudge);
    // A rotation by `degrees` about the vertical (or horizontal) axis through the origin, seen in perspective.
    static QTransform tilt(double degrees, bool aboutVerticalAxis);

    // Sets the layer transform, springing to it when animated (unless animations are off). An unchanged target
    // of a running animated track leaves the spring running.
    void commitTransform(const QTransform& transform, bool animated, Key key);
    // The target of the last commit, and what is drawn now.
    const QTransform& modelTransform() const { return m_model; }
    QTransform presentationTransform() const;
    bool isAnimating(Key key) const { return m_track && m_track->key == key; }
    bool isAnimating() const { return m_track.has_value(); }

    // Shows the drawn transform again after the content's own motion changed (see composedTransform).
    void refreshTransform() { showTransform(); }

    double contentsScaleBoost() const { return m_contentsScaleBoost; }
    void setContentsScaleBoost(double boost);
    // On: the content is drawn boosted (the dense raster, and the conformers of the subtree told); off: the dense
    // raster goes MagnifiedDensityHold::releaseDelay later unless render sync comes back first.
    void setRenderSync(bool active);
    bool isRenderSyncActive() const { return m_renderSyncActive; }
    // Drops the dense raster now, for a host whose magnification has gone for good.
    void releaseBoostedRaster();
    // The device pixel ratio the boosted density is computed with (the bar's screen).
    void setDevicePixelRatio(double ratio);
    // The layers of a tree drawn off rest now, in the root's coordinates, and whether one of them springs.
    static void collectDisplaced(const DockNode& root, std::vector<QRectF>& rects);
    static bool anyAnimating(const DockNode& root);
    // Tells the density-adjustable content of the subtree, not descending into it.
    static void applyRenderDensity(DockNode& node, bool active, double pixelsPerPoint);
    // Hands `pixelsPerPoint` to the content of the subtree that hosts its own drawing, not descending into it;
    // the rest is drawn into the dense raster.
    static void boostContentsScale(DockNode& node, double pixelsPerPoint);

    // The reflection on the shelf, on the side that faces `position`'s screen edge: a second raster made from the
    // layer's and drawn beneath it with the same transform, so it follows the magnification; none: no reflection.
    void setReflection(const std::optional<MagnificationLayerReflection>& reflection, DockPosition position);
    const std::optional<MagnificationLayerReflection>& reflection() const { return m_reflection; }
    // How far inside the bounds, from the screen-edge side, the reflected content ends: the copy is mirrored about
    // that line, and what lies beyond it (a strip of indicators) is not reflected but drawn over the copy.
    void setReflectionInset(double inset);
    DockPosition reflectionDockPosition() const { return m_reflectionDockPosition; }
    // Where the copy goes, in node coordinates; kept from the last size above zero.
    struct ReflectionShape {
        QTransform instance;   // the icon's coordinates to its copy's: mirrored about the edge, squashed
        double sourceFrom = 0; // across the dock axis: the part of the content that is reflected
        double sourceTo = 0;
        double opaqueAt = 0; // across the dock axis: the mirror's line, where the copy shows at full opacity
        double clearAt = 0;  // where it has faded out, `floor` points on
        bool operator==(const ReflectionShape&) const = default;
    };
    const std::optional<ReflectionShape>& reflectionShape() const { return m_reflectionShape; }
    // How far the copy moves towards the screen edge, in node coordinates, to stay mirrored about the resting edge
    // while the icon is lifted `amplitude` away from it: twice as far, the other way.
    double reflectionBounceOffset(double amplitude) const;
    // What the content's lift moves the copy by now; 0 without a reflection.
    double currentReflectionOffset() const;

    // Called after every change of the drawn transform (a commit, a spring frame, the effects).
    void setOnTransformChanged(std::function<void()> callback) { m_onTransformChanged = std::move(callback); }

    // The proxy that hands this host its icon transform (none: detached); it lets go when the host goes.
    void attachProxy(const std::shared_ptr<MagnificationLayerProxy>& proxy, DockPosition position);

protected:
    void sizeChanged(const QSizeF& oldSize) override;
    // What is drawn, from the layer transform of the moment: the layer alone, unless the content composes its own
    // motion around it (acting before the layer, or after it in points of the bar with pivots where it is drawn).
    virtual QTransform composedTransform(const QTransform& layer) const { return layer; }
    // How far the content's own motion lifts it away from the screen edge now, in points of the bar.
    virtual double contentLift() const { return 0; }
    void paintLayerCopies(QPainter& painter, const QImage& raster, const QRectF& extent) const override;

private:
    struct Track {
        Key key;
        QTransform from;
        double start = 0;
        double speed = 1;
    };
    bool stepTrack();
    double now() const;
    void reapply();
    void showTransform();
    void updateReflection();

    platform::Platform& m_platform;
    DockFrameTicker m_ticker;
    AppliedTransform m_applied;
    bool m_appliedAnimated = false;
    QTransform m_model;
    std::optional<Track> m_track;
    double m_contentsScaleBoost = 1;
    double m_devicePixelRatio = 1;
    bool m_renderSyncActive = false;
    MagnifiedDensityHold m_boostHold; // the layer boost, in the hold's target
    std::function<void()> m_onTransformChanged;
    std::weak_ptr<MagnificationLayerProxy> m_proxy;
    std::optional<MagnificationLayerReflection> m_reflection;
    DockPosition m_reflectionDockPosition = DockPosition::bottom;
    double m_reflectionInset = 0;
    std::optional<ReflectionShape> m_reflectionShape;
    struct ReflectionRaster {
        QImage image;
        qint64 sourceKey = 0;
        QRectF area;
        double offset = 0;
        std::optional<ReflectionShape> shape;
    };
    mutable ReflectionRaster m_reflectionRaster;
};

} // namespace quayline
