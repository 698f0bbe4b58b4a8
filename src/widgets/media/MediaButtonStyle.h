#pragma once

#include "core/SpringValueAnimation.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;

namespace quayline {

// The look and feel every media button shares: hover and press tracking, a press that shrinks the label to 0.92
// and a rounded hover square behind it when the button shows a background.
class MediaButtonStyle : public QObject {
    Q_OBJECT
public:
    enum class Outcome { ignored, handled, clicked };

    static constexpr double pressScale = 0.92;

    MediaButtonStyle(double hoverSize, bool showBackground, QObject* parent = nullptr);

    // Follows the pointer over `bounds`: a release inside after a press inside is a click. A disabled button
    // takes nothing.
    Outcome handle(const BuiltInWidgetFaceEvent& event, const QRectF& bounds, bool enabled = true);

    bool isHovering() const { return m_hovering; }
    bool isPressed() const { return m_pressed; }
    // The label's scale now, moving on the press spring.
    double scale() const { return m_scale.value(); }
    double scaleTarget() const { return m_scale.target(); }
    double hoverSize() const { return m_hoverSize; }
    bool showsBackground() const { return m_showBackground; }

    // The colours media controls draw in: the palette's text colour, and the accent (the user's, else the
    // desktop's).
    static QColor primaryColour();
    static QColor highlightColour();

    // The hover square, centred on `centre`, in the primary colour at 0.1 while hovered with a background.
    void paintBackground(QPainter& painter, QPointF centre, const QColor& primary) const;

Q_SIGNALS:
    void changed();

private:
    void setHovering(bool hovering);
    void setPressed(bool pressed);

    double m_hoverSize;
    bool m_showBackground;
    bool m_hovering = false;
    bool m_pressed = false;
    SpringValueAnimation m_scale{1.0};
    SpringValueAnimation m_hover{0.0};
};

} // namespace quayline
