/*
 * Measures fonts and gives back whole-number line heights; the regular and small variants resolve
 * a text style against the application's font at each call, so nothing is cached.
 */
#include "panels/previews/PreviewTextMetrics.h"

#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace quayline {

double PreviewTextMetrics::lineHeight(const QFont& font) {
    const QFontMetricsF metrics(font);
    // Rounded once, after adding: 12.1 + 3.2 + 0.4 = 15.7 gives 16.
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

double PreviewTextMetrics::regularLineHeight(QFont::Weight weight) {
    return lineHeight(widgetFont(WidgetTextStyle::body, weight, QGuiApplication::font()));
}

double PreviewTextMetrics::smallLineHeight(QFont::Weight weight) {
    return lineHeight(widgetFont(WidgetTextStyle::subheadline, weight, QGuiApplication::font()));
}

double PreviewTextMetrics::titleBlockHeight() {
    return regularLineHeight(QFont::DemiBold) + 1 + smallLineHeight();
}

} // namespace quayline
