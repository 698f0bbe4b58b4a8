#pragma once

#include <QGraphicsEffect>

namespace tunewell {

// Draws a view scaled about its centre and at an opacity: a pressed header shrinking a little, a mark growing in
// from nothing as it fades in. At scale 1 and opacity 1 the view draws as it is.
class SettingsScaleEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    double scale() const { return m_scale; }
    void setScale(double scale);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

protected:
    void draw(QPainter* painter) override;

private:
    double m_scale = 1;
    double m_opacity = 1;
};

} // namespace tunewell
