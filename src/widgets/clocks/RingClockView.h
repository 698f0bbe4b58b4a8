#pragma once

#include "widgets/clocks/ClockReading.h"
#include "widgets/clocks/ClockStyleSettings.h"

#include <QColor>
#include <QDateTime>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// Concentric progress rings, hours outermost, then minutes and, with seconds, seconds; optionally the time in the
// middle when the innermost ring leaves at least 34 points.
struct RingStack {
    struct Ring {
        double fraction = 0;
        QColor colour;
        bool operator==(const Ring&) const = default;
    };

    ClockReading reading;
    bool showsSeconds = false;
    double size = 0;
    bool showsCenterTime = false;

    static constexpr double centerTimeMinimum = 34;
    static const QColor& hourColour();
    static const QColor& minuteColour();
    static const QColor& secondColour();

    std::vector<Ring> rings() const;
    double lineWidth() const { return size * (showsSeconds ? 0.105 : 0.12); }
    double pitch() const { return 1.22 * lineWidth(); }
    // The free diameter inside the innermost ring.
    double innerDiameter() const;
    bool drawsCenterTime() const { return showsCenterTime && innerDiameter() >= centerTimeMinimum; }
    void paint(QPainter& painter, const QRectF& square, const QPalette& palette) const;
};

// The time, the date and a colour legend of the rings, beside or below them.
struct RingClockReadout {
    ClockReading reading;
    double dim = 0;
    bool showsDate = false;
    bool showsLegend = false;
    bool showsSeconds = false;
    Qt::Alignment alignment = Qt::AlignHCenter;

    bool drawsLegend() const { return showsLegend && (alignment & Qt::AlignLeft || dim >= 70); }
    // The widest of the three date forms that fits the width, as drawn.
    QString dateText(double width) const;
    // The legend's values, one per ring.
    QStringList legendValues() const;
    double height() const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The ring clock's face of one instance at one moment.
struct RingClockView {
    QSizeF size;
    bool isVertical = false;
    ClockStyleSettings settings;
    QDateTime date;

    enum class Shape { compact, tall, wide };
    struct Layout {
        Shape shape = Shape::compact;
        RingStack rings;
        QRectF ringFrame;
        std::optional<RingClockReadout> readout;
        QRectF readoutFrame;
    };

    static double interval(const ClockStyleSettings& settings) { return settings.showSeconds ? 1 : 60; }
    Layout layout() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
