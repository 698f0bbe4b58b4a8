#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"

#include <QColor>
#include <QSizeF>

namespace quayline {

// The face of the built-in weather widget while it has no forecast to show: the clear-day sky, faded, with no
// text, filling the slot to its rounded corners. It has no forecast source yet, so it keeps this face; the sun's
// glow is drawn still, so the tile asks for no frames.
class WeatherWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr double emptyOpacity = 0.4;

    WeatherWidgetContent(QSizeF size, bool isVertical, double cornerRadius, QObject* parent = nullptr);

    // The clear-day sky's two colours, top then bottom.
    static QColor clearDayTop();
    static QColor clearDayBottom();

    void setLayout(QSizeF size, bool isVertical);
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    QSizeF m_size;
    bool m_isVertical = false;
    double m_cornerRadius = 0;
};

} // namespace quayline
