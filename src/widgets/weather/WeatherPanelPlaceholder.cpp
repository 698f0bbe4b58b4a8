/*
 * Builds one row from a symbol label and a text label, both in the palette's secondary foreground.
 * The text is chosen once, in the constructor, while the colours are worked out again on every
 * palette change, because the cloud is a rendered bitmap that cannot follow the palette by itself.
 */
#include "widgets/weather/WeatherPanelPlaceholder.h"

#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace quayline {

WeatherPanelPlaceholder::WeatherPanelPlaceholder(std::optional<QString> failure, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel(this))
    , m_text(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignVCenter);
    //: Weather panel loading placeholder
    m_text->setText(failure ? *failure : QCoreApplication::translate("WeatherPanelPlaceholder", "Loading weather…"));
    // Without this a failure text that looks like markup would be shown by QLabel as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(widgetFont(WidgetTextStyle::callout));
    row->addWidget(m_symbol);
    row->addWidget(m_text);
    row->addStretch(1);
    applyColours();
}

QString WeatherPanelPlaceholder::text() const {
    return m_text->text();
}

void WeatherPanelPlaceholder::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColours();
}

void WeatherPanelPlaceholder::applyColours() {
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    const int size = int(std::lround(widgetTextSize(WidgetTextStyle::title2)));
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels: a size of 20 at a ratio of 2 asks for 40, and the ratio set on
    // the image brings it back to 20 logical pixels.
    QImage symbol = PanelSymbol::image(QStringLiteral("cloud"), int(std::lround(size * ratio)), secondary);
    symbol.setDevicePixelRatio(ratio);
    m_symbol->setPixmap(QPixmap::fromImage(symbol));
    m_symbol->setFixedSize(size, size);
    // Only the label's palette is set, so this widget gets no new PaletteChange and changeEvent
    // does not loop.
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, secondary);
    m_text->setPalette(textPalette);
}

} // namespace quayline
