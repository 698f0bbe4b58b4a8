#pragma once

#include "dock/magnification/GenieEffect.h"
#include "dock/magnification/GenieStripRows.h"

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// One window in transition: its image cut into strips across the dock edge, each with every keyframe's
// transform computed before it plays, so a frame only picks a keyframe and draws. Coordinates are those of the
// effect (display-local points, origin top left).
class GenieLayer {
public:
    static constexpr int keyframeCount = 61; // progress k / 60
    static constexpr double duration = 0.5;  // seconds
    static constexpr double shadowOpacity = 0.65;
    static constexpr double shadowRadius = 26;
    static constexpr QPointF shadowOffset{0, 15};

    struct Strip {
        double from = 0;
        double to = 0;
        QRectF imageRect; // the band of the window image this strip shows, in image pixels
        QSizeF size;      // the strip's own rectangle, in points
        QTransform transform;
        std::vector<QTransform> keyframes;
    };

    // What a moment of the play shows: the strips as configured and played, and the keyframe (-1 while not
    // playing). Every revision of every layer has a number of its own that is never given out again, so a pose
    // stays a sound key after its layer is gone.
    struct Pose {
        std::uint64_t revision = 0;
        int keyframe = -1;
        bool operator==(const Pose&) const = default;
    };
    // The shape of a pose: computed once, for the cut, the repaint and the paint of the same frame alike.
    struct Shape {
        QPolygonF outline; // see outlineAt
        QRegion cover;     // see coverAt
        QRectF bounds;     // see boundsAt
    };

    const std::optional<GenieEffect>& effect() const { return m_effect; }
    const std::vector<Strip>& strips() const { return m_strips; }

    // Replaces every strip and shows the start pose: the window (progress 0) or the collapsed funnel (1).
    void configureStrips(const QImage& image, const GenieEffect& effect, bool startCollapsed);
    // Every strip shows the new image; geometry and a running play are untouched.
    void replaceImage(const QImage& image);
    // Computes the keyframes of every strip (reversed brings the window back out) and starts at `beginTime`.
    // Nothing happens before the strips are configured.
    void playGenie(bool reversed, double beginTime);

    bool isPlaying() const { return m_beginTime.has_value(); }
    // The keyframe shown at `now`: discrete steps of 1/120 s, holding the last one once done.
    int keyframeAt(double now) const;
    bool isFinished(double now) const;
    Pose poseAt(double now) const;
    // The shape at `now`, kept until another pose is asked for.
    const Shape& shapeAt(double now) const;

    // Every strip in its pose at `now` (its resting transform when not playing), with the shadow beneath.
    void paint(QPainter& painter, double now) const;
    // What paint touches at `now`, the shadow included.
    QRectF boundsAt(double now) const;
    // The funnel the strips fill at `now`, without the shadow: their ends along either side, from the far
    // strip to the near one and back. Neighbouring strips share their corners, so this is their union.
    QPolygonF outlineAt(double now) const;
    // The pixels that outline covers: the funnel meets every row of pixels in one span, so it is one
    // rectangle per run of rows with the same span, found from the outline's edges alone.
    QRegion coverAt(double now) const;

private:
    QRegion coverOf(const QPolygonF& outline) const;
    static std::uint64_t nextRevision();
    const QTransform& transformAt(const Strip& strip, double now) const;
    void computeOutline(double now, QPolygonF& outline) const;
    // Whether the rows were drawn straight into the painter's pixels; false where Qt has to do it.
    bool drawInPlace(QPainter& painter, bool along, double scale, QPointF offset) const;
    QRectF computeBounds(double now) const;

    std::optional<GenieEffect> m_effect;
    QImage m_image;
    QImage m_rowImage; // the image turned like the rows it is drawn in: along the dock edge
    std::vector<Strip> m_strips;
    std::optional<double> m_beginTime;
    std::uint64_t m_revision = nextRevision();
    mutable std::optional<std::pair<Pose, Shape>> m_shape;
    // The cover's row spans, reused by every pose.
    struct CoverScratch {
        std::vector<double> low;
        std::vector<double> high;
        std::vector<QRect> rects;
    };
    mutable CoverScratch m_coverScratch;
    // Reused by every frame: the strips in row space, their rows, the painter's clip, and where the rows cannot
    // be drawn in place the canvas they are drawn on (turned back for rows that run down the display), never
    // larger than the painter reaches.
    mutable std::vector<GenieStripRows::Strip> m_rowStrips;
    mutable GenieStripRows m_rows;
    mutable QImage m_canvas;
    mutable QImage m_turned;
    mutable std::vector<QRect> m_clip; // row space
};

} // namespace quayline
