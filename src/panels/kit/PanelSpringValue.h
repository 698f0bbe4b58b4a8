#pragma once

#include "core/SpringMotion.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

namespace quayline {

// One number of a panel view that moves on a spring in real time (hover amounts, a press scale, a rotation, a
// revealed height); the view repaints or relays out from valueChanged. The timer runs only while it moves.
class PanelSpringValue : public QObject {
    Q_OBJECT
public:
    explicit PanelSpringValue(double value = 0, QObject* parent = nullptr);

    double value() const;
    double target() const { return m_spring.target(); }
    bool isMoving() const;

    // `response` in seconds, already through the animation-speed rule: none (animations off) jumps at once.
    void animateTo(double target, std::optional<double> response, double dampingFraction);
    void jumpTo(double target);

Q_SIGNALS:
    void valueChanged(double value);
    // The spring has come to rest at its target.
    void settled(double value);

private:
    double now() const { return double(m_clock.nsecsElapsed()) / 1e9; }
    void tick();

    SpringMotion m_spring;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace quayline
