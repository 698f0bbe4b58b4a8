#pragma once

#include "widgets/clocks/ClockReading.h"
#include "widgets/clocks/ClockStyleSettings.h"

#include <QDateTime>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// One split-flap card: a lighter upper and darker lower half, a hinge with a pin at each end, bold digits and,
// on the hour card of a card at least 90 points tall, the AM/PM period in its lower leading corner.
struct FlipCard {
    QString text;
    std::optional<QString> period;

    static constexpr double periodMinimumHeight = 90;
    bool showsPeriod(const QSizeF& size) const { return period && size.height() >= periodMinimumHeight; }
    void paint(QPainter& painter, const QRectF& rect) const;
    bool operator==(const FlipCard&) const = default;
};

// The weekday, day and month beside the cards, dropping the month and then the weekday when short of height.
struct FlipDateLabel {
    ClockReading reading;
    double dim = 0;

    // 3, 2 or 1: how many of the lines fit the height.
    int lineCount(double height) const;
    QStringList lines() const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The flip clock's face of one instance at one moment.
struct FlipClockView {
    QSizeF size;
    bool isVertical = false;
    ClockStyleSettings settings;
    QDateTime date;

    enum class Shape { square, tall, wide };
    struct Layout {
        Shape shape = Shape::square;
        std::vector<FlipCard> cards;
        std::vector<QRectF> cardFrames;
        std::optional<QRectF> dateFrame;
    };

    // 1 second when the face shows a seconds card, else 60.
    static double interval(const QSizeF& size, bool isVertical, const ClockStyleSettings& settings);
    Layout layout() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
