/*
 * Registers the pixel style as a widget with one option, the LED colour. The option's stored
 * values are plain strings which PixelClockView::ledColor() turns into colours at drawing time,
 * while the clock settings are parsed once when the face is made.
 */
#include "widgets/clocks/PixelClockWidget.h"

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockStyleFace.h"
#include "widgets/clocks/PixelClockView.h"

#include <QCoreApplication>

namespace quayline {

QString PixelClockWidget::name() const {
    //: Clock widget style
    return QCoreApplication::translate("PixelClockWidget", "Pixel");
}

QStringList PixelClockWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("PixelClockWidget", "time"),
            QCoreApplication::translate("PixelClockWidget", "LED"),
            QCoreApplication::translate("PixelClockWidget", "dot matrix"),
            QCoreApplication::translate("PixelClockWidget", "retro")};
}

std::vector<WidgetOptionDescriptor> PixelClockWidget::optionDescriptors() const {
    // The titles arrive as variables, which the translation tools cannot collect from this call;
    // the QT_TRANSLATE_NOOP marks around the literals below make them known, and the lookup
    // happens here at run time.
    const auto colour = [](const char* value, const char* title) {
        //: Pixel clock color
        return WidgetOptionChoice{QString::fromLatin1(value), QCoreApplication::translate("PixelClockWidget", title)};
    };
    //: Pixel clock widget option
    const QString title = QCoreApplication::translate("PixelClockWidget", "LED Color");
    // The values "green", "amber" and "white" must match the strings ledColor() compares with,
    // since a value unknown there is drawn in the accent colour. The last string of the choice
    // repeats the value "accent" from the list.
    const WidgetOptionDescriptor descriptor{
        QStringLiteral("color"),
        title,
        WidgetOptionDescriptor::Choice{{colour("accent", QT_TRANSLATE_NOOP("PixelClockWidget", "Accent")),
                                        colour("green", QT_TRANSLATE_NOOP("PixelClockWidget", "Green")),
                                        colour("amber", QT_TRANSLATE_NOOP("PixelClockWidget", "Amber")),
                                        colour("white", QT_TRANSLATE_NOOP("PixelClockWidget", "White"))},
                                       QStringLiteral("accent")},
        std::nullopt,
        {}};
    return {descriptor};
}

std::unique_ptr<BuiltInWidgetFace> PixelClockWidget::dockView(const BuiltInWidgetContext& context) const {
    const ClockStyleSettings settings = ClockStyleSettings::fromOptions(context.options);
    // Settled from the context's size when the face is made: an interval of 1 if seconds are
    // shown, otherwise 60. The same function decides about the seconds in the drawing, so both
    // follow one rule.
    const bool seconds = PixelClockView::showsSeconds(context.size, context.isVertical, settings);
    return std::make_unique<ClockStyleFace>(
        context, seconds ? 1 : 60,
        [isVertical = context.isVertical, settings, options = context.options](QPainter& painter, const QSizeF& size,
                                                                               const QDateTime& date) {
            // The accent colour is read again at every drawing.
            PixelClockView{size, isVertical, settings, PixelClockView::ledColor(options), date}.paint(painter);
        });
}

BuiltInWidgetTap PixelClockWidget::tap(const BuiltInWidgetContext&) const {
    return ClockFamily::tap();
}

std::optional<QString> PixelClockWidget::tooltip(const BuiltInWidgetContext& context) const {
    return ClockFamily::tooltip(context);
}

} // namespace quayline
