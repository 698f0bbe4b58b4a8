#pragma once

#include <QBrush>
#include <QGraphicsEffect>

namespace quayline {

// Multiplies what a widget draws (its children included) by a brush of alpha, in the widget's own coordinates.
// Qt's opacity effect works in device coordinates, where a viewport's mask lands off its place and the parent's
// background does not show through.
class BrushMaskEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setMask(const QBrush& mask);
    const QBrush& mask() const { return m_mask; }

protected:
    void draw(QPainter* painter) override;

private:
    QBrush m_mask;
};

} // namespace quayline
