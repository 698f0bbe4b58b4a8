#pragma once

#include <QFrame>

class QPainter;

namespace quayline {

// Paints the settings card background into `bounds`: a rounded rectangle of `cornerRadius` filled with
// settingsCardFill and stroked inside its edge, 0.75 points wide, in settingsCardStroke.
void paintSettingsCardBackground(QPainter& painter, const QRectF& bounds, double cornerRadius, const QPalette& palette);

// A view on the settings card background, clipped to its rounded rectangle.
class SettingsCardBackground : public QFrame {
    Q_OBJECT
public:
    static constexpr double lineWidth = 0.75;

    explicit SettingsCardBackground(double cornerRadius, QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_cornerRadius;
};

// Puts `view` on a SettingsCardBackground of `cornerRadius`.
SettingsCardBackground* settingsCardBackground(QWidget* view, double cornerRadius);

} // namespace quayline
