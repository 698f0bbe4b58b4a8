#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

#include <variant>

class QPainter;

namespace quayline {

// A preset chip: caption semibold, monospaced digits, on a rounded rectangle (radius 7) in the tint with white
// text when selected, else primary text on the primary colour at 7% (14% while pressed).
struct FocusChipButtonStyle {
    bool isSelected = false;
    QColor tint;

    QFont font() const;
    QColor fill(const QPalette& palette, bool pressed) const;
    QColor text(const QPalette& palette) const;
    void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed,
               const QPalette& palette) const;
};

// A panel button: a capsule of the full width, callout semibold, 12 × 6 points of margin. Enabled and prominent:
// white on the tint; enabled: the tint on the tint at 14%; disabled: secondary on primary at 7%. 70% opacity
// while pressed.
struct FocusPanelButtonStyle {
    QColor tint;
    bool prominent = false;

    QFont font() const;
    QColor fill(const QPalette& palette, bool enabled) const;
    QColor text(const QPalette& palette, bool enabled) const;
    void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed, bool enabled,
               const QPalette& palette) const;
};

// A button drawn in one of the two styles.
class FocusButton : public QAbstractButton {
    Q_OBJECT
public:
    using Style = std::variant<FocusChipButtonStyle, FocusPanelButtonStyle>;

    FocusButton(const QString& title, Style style, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setStyle(Style style);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
};

} // namespace quayline
