/*
 * Registers the overlap style as a widget: it supplies the translated texts, wraps
 * OverlapClockView in a ClockStyleFace and leaves tap and tooltip to ClockFamily.
 */
#include "widgets/clocks/OverlapClockWidget.h"

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockStyleFace.h"
#include "widgets/clocks/OverlapClockView.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quayline {

QString OverlapClockWidget::name() const {
    //: Clock widget style
    return QCoreApplication::translate("OverlapClockWidget", "Overlap");
}

QStringList OverlapClockWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("OverlapClockWidget", "time"),
            QCoreApplication::translate("OverlapClockWidget", "typography"),
            QCoreApplication::translate("OverlapClockWidget", "overlap")};
}

// The options are parsed once, when the face is made, and captured by value, so the drawing
// function does not refer to the context after this call returns. Size, date and application
// palette are taken anew at each drawing, so a changed palette shows at the next one.
std::unique_ptr<BuiltInWidgetFace> OverlapClockWidget::dockView(const BuiltInWidgetContext& context) const {
    const ClockStyleSettings settings = ClockStyleSettings::fromOptions(context.options);
    return std::make_unique<ClockStyleFace>(
        context, OverlapClockView::interval,
        [isVertical = context.isVertical, settings](QPainter& painter, const QSizeF& size, const QDateTime& date) {
            OverlapClockView{size, isVertical, settings, date}.paint(painter, QGuiApplication::palette());
        });
}

BuiltInWidgetTap OverlapClockWidget::tap(const BuiltInWidgetContext&) const {
    return ClockFamily::tap();
}

std::optional<QString> OverlapClockWidget::tooltip(const BuiltInWidgetContext& context) const {
    return ClockFamily::tooltip(context);
}

} // namespace quayline
