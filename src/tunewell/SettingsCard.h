#pragma once

#include <QFrame>

class QPainter;

namespace tunewell {

// The row style of settings views: padded, on a rounded fill of the primary colour, with the accent laid
// over it while highlighted, and a hairline outline.
struct SettingsStyle {
    double cornerRadius = 14;
    bool highlighted = false;
    int horizontalPadding = 10;
    int verticalPadding = 8;
};

// Paints the row style's background and outline into `bounds`: the primary colour at 0.1 (dark) or 0.05
// (light), the accent at 0.45 while highlighted, a 0.5-point line of white at 0.24 (dark) or black at 0.18
// (light) inside the edge.
void paintSettingsStyle(QPainter& painter, const QRectF& bounds, const SettingsStyle& style, const QPalette& palette);

// A settings view drawn in the row style.
class SettingsCard : public QFrame {
    Q_OBJECT
public:
    using Style = SettingsStyle;

    explicit SettingsCard(Style style, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
};

// Puts `view` in a SettingsCard of `style`, padded by its paddings.
SettingsCard* settingsStyle(QWidget* view, const SettingsStyle& style);

} // namespace tunewell
