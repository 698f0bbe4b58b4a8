#pragma once

#include "dock/DockSlideSpring.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// The one-line status label over a panel's items: a dot that lights while something is hovered, the
// caption, and the hovered item's name (or a placeholder).
struct DockHoverStatusLabel {
    static constexpr double height = 20;
    static constexpr double dotSize = 6;
    static constexpr double spacing = 7;

    QString title;
    std::optional<QString> value;
    std::optional<QString> placeholder;
    bool isActive = false;
    bool reservesValueSpace = false;
    QList<QColor> valueColors;

    // The text in the value's place: the value, else the placeholder.
    std::optional<QString> shownValue() const { return value ? value : placeholder; }
    // The dot's colour and scale (`activeProgress` 0 idle ... 1 active, animated by the caller).
    static QColor dotColor(double activeProgress, const QColor& accent, const QColor& secondary);
    static double dotScale(double activeProgress) { return 0.82 + 0.18 * activeProgress; }
    // Width the label takes for `available` points: all of it while a value shows or its space is kept,
    // else the dot and the title.
    double width(double available) const;

    void paint(QPainter& painter, const QRectF& rect, double activeProgress) const;

    // The label's `activeProgress` as `isActive` changes: a critically damped spring of 0.15 s at the animation
    // speed read when it changes, or at once when animations are off.
    class ActiveAnimation {
    public:
        void setActive(bool active, double now, double animationSpeed);
        double progress(double now) const { return m_spring.value(now); }
        bool isMoving(double now) const { return m_spring.isMoving(now); }

    private:
        DockSlideSpring m_spring{0.0};
    };
};

} // namespace quayline
