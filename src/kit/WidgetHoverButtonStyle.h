#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

class QPainter;

namespace quayline {

// A button look that draws only a rounded highlight behind the button's own label, in the primary colour: strong
// while pressed, lighter when the button stands for the selection, faint under the pointer. No padding of its own.
struct WidgetHoverButtonStyle {
    double cornerRadius = 6;
    bool isSelected = false;
    double pressedOpacity = 0.15;

    static constexpr double selectedOpacity = 0.1;
    static constexpr double hoveredOpacity = 0.07;

    // The first that applies: pressed, selected, hovered, else none.
    double highlightOpacity(bool pressed, bool hovered) const;
    void paintHighlight(QPainter& painter, const QRectF& rect, const QColor& primary, bool pressed, bool hovered) const;

    bool operator==(const WidgetHoverButtonStyle&) const = default;
};

// A button whose face is a label widget of the caller's, made to take clicks over its whole rectangle, over the
// highlight of a WidgetHoverButtonStyle. Hover changes are not animated.
class WidgetHoverButtonBody : public QAbstractButton {
    Q_OBJECT
public:
    WidgetHoverButtonBody(QWidget* label, const WidgetHoverButtonStyle& style, QWidget* parent = nullptr);

    const WidgetHoverButtonStyle& buttonStyle() const { return m_style; }
    void setButtonStyle(const WidgetHoverButtonStyle& style);
    bool isHovered() const { return m_isHovered; }
    QWidget* label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The whole rectangle takes clicks, also where the label draws nothing.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QWidget* m_label;
    WidgetHoverButtonStyle m_style;
    bool m_isHovered = false;
};

} // namespace quayline
