#pragma once

#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>

#include <functional>

namespace quayline {

class WidgetTimeline;

// The dock face of a clock style: draws the style's view of the timeline's date, on whole seconds or whole
// minutes while the face can be seen. The interval is fixed when the face is made. Without the context's clock
// and scheduler it draws the present moment once.
class ClockStyleFace : public BuiltInWidgetFace {
    Q_OBJECT
public:
    using Drawing = std::function<void(QPainter&, const QSizeF&, const QDateTime&)>;

    ClockStyleFace(const BuiltInWidgetContext& context, double interval, Drawing drawing, QObject* parent = nullptr);

    double interval() const { return m_interval; }
    QDateTime date() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    double m_interval;
    Drawing m_drawing;
    WidgetTimeline* m_timeline = nullptr;
};

} // namespace quayline
