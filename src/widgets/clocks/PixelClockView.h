#pragma once

#include "widgets/clocks/ClockReading.h"
#include "widgets/clocks/ClockStyleSettings.h"
#include "widgets/clocks/PixelMatrix.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QColor>
#include <QDateTime>
#include <QRectF>

class QPainter;

namespace quayline {

// A dot grid drawn in an LED colour: every dot of a grid covering the whole canvas, dim when off, glowing when lit.
struct PixelMatrixCanvas {
    PixelMatrix matrix;
    QColor tint;

    // The cell side and the first cell's corner; none when the matrix is empty or the canvas has no room.
    struct Grid {
        double cell = 0;
        QPointF origin; // of the matrix's dot (0, 0)
        int extraColumns = 0;
        int extraRows = 0;
    };
    std::optional<Grid> grid(const QSizeF& canvas) const;
    void paint(QPainter& painter, const QRectF& rect) const;
};

// The pixel clock's face of one instance at one moment: the time in a dot font on a dark panel.
struct PixelClockView {
    QSizeF size;
    bool isVertical = false;
    ClockStyleSettings settings;
    QColor tint;
    QDateTime date;

    // With seconds asked for: a tall slot longer than 1.5 × its width, or another one longer than 2.5 × its
    // thickness, shows them.
    static bool showsSeconds(const QSizeF& size, bool isVertical, const ClockStyleSettings& settings);
    // The option "color": green, amber or white; anything else the clock accent colour.
    static QColor ledColor(const WidgetOptionValues& options);
    static std::vector<PixelMatrix::Line> lines(const ClockReading& reading, const QSizeF& size, bool isVertical,
                                                bool showsSeconds);

    PixelMatrix matrix() const;
    // The canvas inside the panel's margin.
    QRectF canvasRect() const;
    void paint(QPainter& painter) const;
};

} // namespace quayline
