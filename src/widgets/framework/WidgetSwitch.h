#pragma once

#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace quayline {

// The widgets' on/off switch as drawn: a 32 × 18 point capsule, accent-filled when on and faintly filled when off,
// with a white knob inset 2 points that sits at the trailing end when on. Faces draw it as it is; panels use
// WidgetSwitchView, which animates the knob and toggles on a click.
struct WidgetSwitch {
    static constexpr QSizeF size{32, 18};
    static constexpr double knobInset = 2;

    bool isOn = false;
    bool isEnabled = true;
    // Where the knob is between the leading (0) and trailing (1) end; none: where isOn puts it.
    std::optional<double> knobPosition;

    // The capsule, centred in `rect`.
    QRectF frame(const QRectF& rect) const;
    // Whether `point` falls on the capsule drawn in `rect`.
    bool contains(const QRectF& rect, const QPointF& point) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;

    bool operator==(const WidgetSwitch&) const = default;
};

} // namespace quayline
