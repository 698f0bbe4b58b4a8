#pragma once

#include "core/SpringValueAnimation.h"

#include <QWidget>

namespace quayline {

// The chevron of a disclosure header: points to the trailing side while closed and down while open. It turns
// with a spring through the animation-speed rule.
class PanelDisclosureChevron : public QWidget {
    Q_OBJECT
public:
    static constexpr double response = 0.25;
    static constexpr double dampingFraction = 0.85;

    explicit PanelDisclosureChevron(bool isOpen, QWidget* parent = nullptr);

    bool isOpen() const { return m_isOpen; }
    // Turns with the spring at the current globalAnimationSpeed.
    void setOpen(bool open);
    // The rotation drawn now, in degrees (0 closed, 90 open).
    double rotation() const { return m_rotation.value(); }
    bool isTurning() const { return m_rotation.isMoving(); }
    // The spring's response at speed s: none at 3.99 or more.
    static std::optional<double> turnResponse(double speed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isOpen = false;
    SpringValueAnimation m_rotation;
};

} // namespace quayline
