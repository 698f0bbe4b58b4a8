#pragma once

#include "widgets/clocks/PomodoroState.h"

#include <QPalette>
#include <QPointF>

class QPainter;

namespace quayline {

// One dot per focus session of the cycle: red once completed, faint otherwise, the session in progress ringed in
// red during a focus phase.
struct PomodoroSessionDots {
    PomodoroState state;
    PomodoroConfig config;
    double dotSize = 8;

    double width() const;
    bool isFilled(int index) const { return index < state.completedInCycle; }
    bool hasBorder(int index) const {
        return state.phase == PomodoroPhase::focus && index == state.completedInCycle;
    }
    // The row from `origin` (its left end, vertically centred), drawn no further than `maxWidth`.
    void paint(QPainter& painter, const QPointF& origin, double maxWidth, const QPalette& palette) const;
};

} // namespace quayline
