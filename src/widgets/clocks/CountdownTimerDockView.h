#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/clocks/CountdownTimerState.h"

#include <QColor>
#include <QDateTime>
#include <QPalette>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// One rendering of the timer's dock face at one date: the ring, its centre and, in long slots, the time, the status
// and the details.
struct CountdownTimerDockView {
    using Shape = WidgetLayout::Shape;

    CountdownTimerState state;
    double defaultDuration = 0; // seconds
    QDateTime date;
    WidgetLayout layout;

    // What the face shows, worked out once for painting and for tests.
    struct Content {
        Shape shape = Shape::compact;
        bool showsDetails = false;
        double ringDiameter = 0;
        double ringProgress = 0;
        QColor ringTint;
        std::optional<QString> centreText; // the compact ring's remaining time; none: the symbol
        bool centrePauseSymbol = false;    // "pause.fill" under the centre text
        QString symbol;
        QColor symbolColour;
        double symbolSize = 0;
        QString timeText;
        QString statusText;
        QString detailLabel;
        QString detailValue;
    };

    static Shape shape(const WidgetLayout& layout);
    // The state's `duration`, else the default length.
    double length() const;
    bool isLengthKnown() const { return length() > 0; }
    Content content(const QPalette& palette) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
