#pragma once

#include <QFrame>

class QPainter;

namespace tunewell {

// The card style of settings views: padded, on a rounded fill of the primary colour, with the accent washed
// over the content while highlighted, and a hairline outline over everything.
struct SettingsStyle {
    double cornerRadius = 14;
    bool highlighted = false;
    int horizontalPadding = 10;
    int verticalPadding = 8;
};

// The card's fill into `bounds`: the primary colour at 0.1 (dark) or 0.05 (light).
void paintSettingsStyleBackground(QPainter& painter, const QRectF& bounds, const SettingsStyle& style,
                                  const QPalette& palette);
// What lies over the card's content: the accent at 0.45 while highlighted, then the 0.5-point outline centred on
// the edge (a quarter point falls outside), white at 0.24 (dark) or black at 0.18 (light).
void paintSettingsStyleOverlay(QPainter& painter, const QRectF& bounds, const SettingsStyle& style,
                               const QPalette& palette);
// Both, for views that draw their own content in between or have none.
void paintSettingsStyle(QPainter& painter, const QRectF& bounds, const SettingsStyle& style, const QPalette& palette);

// A settings view drawn in the card style. Its contents margins are the style's paddings; the fill lies under
// its children and the highlight and outline over them.
class SettingsCard : public QFrame {
    Q_OBJECT
public:
    using Style = SettingsStyle;

    explicit SettingsCard(Style style = {}, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Overlay;

    Style m_style;
    Overlay* m_overlay = nullptr;
};

// Puts `view` in a SettingsCard of `style`, padded by its paddings.
SettingsCard* settingsStyle(QWidget* view, const SettingsStyle& style = {});

} // namespace tunewell
