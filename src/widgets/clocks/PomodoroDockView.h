#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/clocks/PomodoroState.h"

#include <QColor>
#include <QDateTime>
#include <QPalette>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// One rendering of the Pomodoro tile at one date: the ring, and in longer slots the time, the phase and (where
// there is room) the cycle with its dots.
struct PomodoroDockView {
    using Shape = WidgetLayout::Shape;

    PomodoroState state;
    PomodoroConfig config;
    QDateTime date;
    WidgetLayout layout;

    // What the face shows, worked out once for painting and for tests.
    struct Content {
        Shape shape = Shape::compact;
        bool showsCycle = false;
        double ringDiameter = 0;
        double ringProgress = 0;
        QColor ringTint;
        std::optional<QString> centreText; // the compact ring's countdown
        QString symbol;                    // the ring's symbol ("play.fill", "pause.fill" or the phase's)
        QColor symbolColour;
        double symbolSize = 0;
        QString timeText;
        QString phaseText;
        QString cycleText;
        double dotSize = 0;
    };

    Content content(const QPalette& palette) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
