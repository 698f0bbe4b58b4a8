/*
 * Builds a section as a column: an optional faded title, then a custom-painted card that holds the
 * content. The constructor does all the work, and Qt's parent ownership frees the widgets.
 */
#include "widgets/weather/WeatherSkySection.h"

#include "kit/WidgetTextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quayline {
namespace {

// Black at 18 % on a 10-point rounded rectangle, behind the content.
class SkyCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.18f));
    }
};

} // namespace

WeatherSkySection::WeatherSkySection(std::optional<QString> header, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_card(new SkyCard(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // Without a header no label is made, so the card starts at the top and the column's spacing of
    // 5 has nothing to separate.
    if (header) {
        auto* title = new QLabel(header->toUpper(), this);
        // Plain text keeps a header containing markup characters from being rendered as rich text.
        title->setTextFormat(Qt::PlainText);
        title->setFont(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
        title->setContentsMargins(4, 0, 4, 0);
        QPalette faded = title->palette();
        QColor colour = faded.color(QPalette::WindowText);
        colour.setAlphaF(0.7f);
        faded.setColor(QPalette::WindowText, colour);
        title->setPalette(faded);
        column->addWidget(title);
    }
    auto* inside = new QVBoxLayout(m_card);
    inside->setContentsMargins(8, 8, 8, 8);
    // The left alignment keeps the content at its own width instead of stretching it across the
    // card. A null content leaves an empty, padded card.
    if (content) inside->addWidget(content, 0, Qt::AlignLeft);
    column->addWidget(m_card);
}

} // namespace quayline
