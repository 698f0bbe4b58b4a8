#pragma once

#include "widgets/clocks/ClockReading.h"
#include "widgets/clocks/ClockStyleSettings.h"

#include <QDateTime>
#include <QPalette>
#include <QRectF>
#include <QStringList>

#include <optional>

class QPainter;

namespace quayline {

// The hour in heavy accent-coloured digits at the top leading corner and the minutes over it at the bottom
// trailing corner.
struct OverlapNumerals {
    ClockReading reading;
    QSizeF size;

    struct Blocks {
        QRectF hour;
        QRectF minute;
    };
    // In the numerals' own coordinates.
    Blocks blocks() const;
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const;
};

// The weekday (and the date when there is room) and, in 12-hour mode, the period, beside or below the numerals.
struct OverlapCaption {
    ClockReading reading;
    double dim = 0;
    bool showsDate = false;
    Qt::Alignment alignment = Qt::AlignHCenter;

    QStringList lines() const;
    double height() const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The overlap clock's face of one instance at one moment. It never shows seconds.
struct OverlapClockView {
    QSizeF size;
    bool isVertical = false;
    ClockStyleSettings settings;
    QDateTime date;

    enum class Shape { compact, tall, wide, numeralsOnly };
    struct Layout {
        Shape shape = Shape::compact;
        QRectF numerals;
        std::optional<QRectF> caption;
        bool captionShowsDate = false;
    };

    static constexpr double interval = 60;
    Layout layout() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
