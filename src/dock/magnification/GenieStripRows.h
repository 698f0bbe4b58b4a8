#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <vector>

class QPainter;

namespace quayline {

// The genie's strips laid out as rows of pixels. A strip bends only across the dock edge, so each row of
// pixels along the edge shows one row of its picture, stretched: drawing row by row does what a projective
// image transform does per pixel at the cost of a scaled copy. Row space is device pixels, turned so that rows
// run along the dock edge. The shadow is drawn from one profile, made once, along the outline of every row.
class GenieStripRows {
public:
    // One strip as drawn: its own rectangle (0, 0)-`size` and its band `imageRect` of the row picture, both
    // turned like row space, and the map from its rectangle into row space.
    struct Strip {
        QSizeF size;
        QRectF imageRect;
        QTransform toRows;
    };
    struct Row {
        int strip = -1; // none when no strip covers the row's centre line
        double left = 0;
        double right = 0;
        double sourceY = 0; // the picture row the row shows, in picture pixels
        // How much wider than tall the outline's sides run here (1 when upright), for the shadow's soft edge.
        double leftStretch = 1;
        double rightStretch = 1;
    };

    // Lays out the rows of every strip. A strip whose map does not keep rows (never the case for the genie's
    // funnel) is drawn whole with its projective map instead.
    void layOut(const std::vector<Strip>& strips);
    // Whether nothing shows.
    bool isEmpty() const { return m_firstRow > m_lastRow && m_projective.empty(); }

    // Pixels to draw in: 32 bits each, premultiplied (or opaque, which they stay). Row space pixel (x, y) is
    // `pixels[(x - origin.x()) * xStep + (y - origin.y()) * yStep]`, so rows may run down the pixels' columns.
    // Only pixels inside both the clip and `bounds` (row space, the pixels that exist) are touched. Rows that
    // run down the columns are drawn a band at a time in a scratch of rows, so that memory is walked in order.
    struct Target {
        quint32* pixels = nullptr;
        qsizetype xStep = 1;
        qsizetype yStep = 0;
        QPoint origin;
        const QRect* clip = nullptr;
        int clipCount = 0;
        QRect bounds;
    };
    // Draws the shadow and over it the strips, blending with what the target holds. `picture` has 32-bit pixels,
    // premultiplied, or opaque as Format_RGB32 (0xff in every fourth byte, as Qt's own drawing wants it too);
    // `scale` is row pixels per point; `shadowOffset` is in row pixels. Strips that keep no rows are left to
    // paintProjective.
    void render(const Target& target, const QImage& picture, const std::vector<Strip>& strips, double scale,
                QPointF shadowOffset) const;
    // The strips drawn whole, on a painter whose coordinates are row space.
    void paintProjective(QPainter& painter, const QImage& picture, const std::vector<Strip>& strips) const;
    bool hasProjective() const { return !m_projective.empty(); }

    // Copies `lines` lines of `length` 32-bit pixels, each `fromLine` apart, into `length` lines of `lines`
    // pixels, each `toLine` apart: pixel i of line j lands as pixel j of line i.
    static void transpose(const quint32* from, qsizetype fromLine, quint32* to, qsizetype toLine, int lines,
                          int length);

private:
    const Row* rowAt(int y) const;
    void renderAcross(const Target& target, int first, int last, const QImage& picture,
                      const std::vector<Strip>& strips, double scale, QPointF shadowOffset) const;
    void renderShadowRow(const Target& target, int y, int from, int to, double scale, QPointF offset) const;
    void renderStripRow(const Target& target, int y, int from, int to, const QImage& picture,
                        const std::vector<Strip>& strips) const;

    std::vector<Row> m_rows; // from m_top on; grows only
    int m_top = 0;
    int m_firstRow = 0; // the first and last rows that show a strip
    int m_lastRow = -1;
    double m_funnelTop = 0; // where the strips begin and end across the rows, in row pixels
    double m_funnelBottom = 0;
    std::vector<int> m_projective;          // strips drawn whole
    mutable std::vector<quint32> m_blended; // a row between two picture rows
    mutable std::vector<quint32> m_band;    // rows that run down the target's columns, drawn in order
};

} // namespace quayline
