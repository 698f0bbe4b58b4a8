#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/clocks/DayProgressWidget.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>
#include <QPalette>

namespace quayline {

class WidgetTimeline;

// The day-progress face: a ring of the elapsed fraction with the percentage inside (compact), or beside the period's
// label (tall and wide; a progress bar too in very long slots). Redrawn once a minute while it can be seen.
class DayProgressView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    using Shape = WidgetLayout::Shape;

    explicit DayProgressView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ~DayProgressView() override;

    static Shape shape(const WidgetLayout& layout);
    // Very long: a progress bar under the percentage of the wide shape.
    static bool showsBar(const WidgetLayout& layout);
    // The date drawn: the timeline's, else the present.
    QDateTime date() const;
    // "45%": the whole percent, rounded down.
    static QString percentText(double fraction);

    static void paintFace(QPainter& painter, const WidgetLayout& layout, const QDateTime& date,
                          DayProgressPeriod period, const QPalette& palette);
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    WidgetTimeline* m_timeline = nullptr;
};

} // namespace quayline
