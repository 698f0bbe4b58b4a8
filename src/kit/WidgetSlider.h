#pragma once

#include "kit/EasedValueAnimation.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;
class QPalette;

namespace quayline {

class WidgetMouseCapture;

// The look of a widget slider; its user gives every field.
struct WidgetSliderStyle {
    QColor fill;                       // the filled part of the track
    double trackThickness = 4;         // of the track and the filled part, across the axis
    double thumbSize = 16;             // the thumb's diameter
    std::optional<double> crossExtent; // of the whole slider across the axis; none: the thumb's size
    QColor thumbStroke;                // the thumb's outline
    double thumbShadowRadius = 2;
    double thumbShadowY = 1;
    bool thumbGrowsWhileDragging = false; // and the change of the held state eases out over 0.15 s

    bool operator==(const WidgetSliderStyle&) const = default;
};

// The compact slider of widget panels: a capsule track, a filled part from its start to the thumb's centre and a
// round white thumb, horizontal or vertical (the value grows upward). A press jumps the value to the pointer and a
// drag follows it exactly; the pointer comes through a WidgetMouseCapture, so the first press counts even in a
// panel that is not active.
class WidgetSlider : public QWidget {
    Q_OBJECT
    // Its owner's value: a gesture writes it (and signals) on every pointer event, also when it is unchanged.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    // The state of the gesture; its changes come with editingChanged.
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY editingChanged)
public:
    static constexpr double thumbGrowth = 1.15;
    static constexpr double dragEaseDuration = 0.15; // at the animation speed

    // Where the thumb stands along a track of `length`.
    struct Geometry {
        double travel = 1;   // the length the thumb's centre runs along
        double fraction = 0; // of the range, 0...1
        double centre = 0;   // of the thumb, from the start of the track
        bool operator==(const Geometry&) const = default;
    };
    static Geometry geometry(double length, double value, double lower, double upper, double thumbSize);
    // The value under the pointer at `coordinate` (x, or y from the top for a vertical slider).
    static double valueAt(double coordinate, double travel, double thumbSize, double lower, double upper,
                          Qt::Orientation axis);

    // Draws a slider filling `area` from the painter's origin, its thumb at `fraction` of the travel; faces that
    // are no widgets draw theirs with it.
    static void paint(QPainter& painter, QSizeF area, Qt::Orientation axis, const WidgetSliderStyle& style,
                      double fraction, double thumbScale, const QPalette& palette);

    WidgetSlider(Qt::Orientation axis, const WidgetSliderStyle& style, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    void setRange(double lower, double upper);
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    Qt::Orientation axis() const { return m_axis; }
    const WidgetSliderStyle& sliderStyle() const { return m_style; }
    void setSliderStyle(const WidgetSliderStyle& style);
    bool isDragging() const { return m_isDragging; }

    // What is drawn now, the animations included.
    double shownFraction() const;
    double thumbScale() const;
    // The travel of the last drawing (or of the current size before the first).
    double travel() const;
    double crossExtent() const { return m_style.crossExtent.value_or(m_style.thumbSize); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void valueChanged(double value);
    // True when a gesture starts, false when it ends.
    void editingChanged(bool editing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double length() const;
    void writeValue(double value);
    void pointerChanged(QPointF point);
    void pointerEnded();

    Qt::Orientation m_axis;
    WidgetSliderStyle m_style;
    double m_value = 0;
    double m_lower = 0;
    double m_upper = 1;
    bool m_isDragging = false;
    std::optional<double> m_drawnTravel;
    WidgetMouseCapture* m_capture;
    // The held state's ease: 0 released ... 1 held. The jump to the first press eases with it (0 ... 1 of the
    // way from where the thumb stood).
    EasedValueAnimation m_hold;
    EasedValueAnimation m_jump{1};
    double m_jumpFrom = 0;
};

} // namespace quayline
