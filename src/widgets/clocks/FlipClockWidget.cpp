/*
 * Connects the flip clock's drawing to the widget framework. dockView() reads the settings from
 * the options and gives a ClockStyleFace a redraw interval and a drawing function, which builds a
 * fresh FlipClockView for each size and date it receives. Taps and tooltips are passed on to
 * ClockFamily.
 */
#include "widgets/clocks/FlipClockWidget.h"

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockStyleFace.h"
#include "widgets/clocks/FlipClockView.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quayline {

QString FlipClockWidget::name() const {
    //: Clock widget style
    return QCoreApplication::translate("FlipClockWidget", "Flip");
}

QStringList FlipClockWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("FlipClockWidget", "time"),
            QCoreApplication::translate("FlipClockWidget", "split flap"),
            QCoreApplication::translate("FlipClockWidget", "retro")};
}

std::unique_ptr<BuiltInWidgetFace> FlipClockWidget::dockView(const BuiltInWidgetContext& context) const {
    const ClockStyleSettings settings = ClockStyleSettings::fromOptions(context.options);
    return std::make_unique<ClockStyleFace>(
        context, FlipClockView::interval(context.size, context.isVertical, settings),
        [isVertical = context.isVertical, settings](QPainter& painter, const QSizeF& size, const QDateTime& date) {
            // The palette is read at each drawing, so a changed colour scheme appears with the
            // next redraw.
            FlipClockView{size, isVertical, settings, date}.paint(painter, QGuiApplication::palette());
        });
}

BuiltInWidgetTap FlipClockWidget::tap(const BuiltInWidgetContext&) const {
    return ClockFamily::tap();
}

std::optional<QString> FlipClockWidget::tooltip(const BuiltInWidgetContext& context) const {
    return ClockFamily::tooltip(context);
}

} // namespace quayline
