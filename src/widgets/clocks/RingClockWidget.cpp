/*
 * Connects the ring clock face to the widget framework: dockView reads the settings from the
 * options and gives ClockStyleFace an interval and a callback that paints, while tap and tooltip
 * are passed on to ClockFamily.
 */
#include "widgets/clocks/RingClockWidget.h"

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockStyleFace.h"
#include "widgets/clocks/RingClockView.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quayline {

QString RingClockWidget::name() const {
    //: Clock widget style
    return QCoreApplication::translate("RingClockWidget", "Rings");
}

QStringList RingClockWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("RingClockWidget", "time"),
            QCoreApplication::translate("RingClockWidget", "rings"),
            QCoreApplication::translate("RingClockWidget", "progress")};
}

std::unique_ptr<BuiltInWidgetFace> RingClockWidget::dockView(const BuiltInWidgetContext& context) const {
    const ClockStyleSettings settings = ClockStyleSettings::fromOptions(context.options);
    // The callback captures the orientation and settings by value because it is kept by the
    // returned face, after this function's locals are gone.
    return std::make_unique<ClockStyleFace>(
        context, RingClockView::interval(settings),
        [isVertical = context.isVertical, settings](QPainter& painter, const QSizeF& size, const QDateTime& date) {
            // A new view is built for each call from the size and date passed in, and the palette
            // is read at that moment, so a changed palette shows at the next paint.
            RingClockView{size, isVertical, settings, date}.paint(painter, QGuiApplication::palette());
        });
}

BuiltInWidgetTap RingClockWidget::tap(const BuiltInWidgetContext&) const {
    return ClockFamily::tap();
}

std::optional<QString> RingClockWidget::tooltip(const BuiltInWidgetContext& context) const {
    return ClockFamily::tooltip(context);
}

} // namespace quayline
