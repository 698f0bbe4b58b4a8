/*
 * Draws one row from left to right: a filled circle with the step's number, a symbol, and the
 * title. The title starts after 16 + 6 + 12 + 6 = 40 pixels, a sum that sizeHint and paintEvent
 * each build from the same constants, so they must change together.
 */
#include "widgets/framework/marketplace/BuildStep.h"

#include "core/PlainToolTip.h"
#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"

#include <QLocale>
#include <QPainter>

namespace quayline {

namespace {

constexpr int circleSide = 16;
constexpr int symbolSide = 12;
constexpr int spacing = 6;

} // namespace

BuildStep::BuildStep(int number, QString systemImage, QString title, QString detail, QWidget* parent)
    : QWidget(parent)
    , m_number(number)
    , m_systemImage(std::move(systemImage))
    , m_title(std::move(title))
    , m_detail(std::move(detail)) {
    // The detail is never painted: it is reached through the tooltip and the accessible
    // description only.
    setToolTip(plainToolTip(m_detail));
    setAccessibleName(m_title);
    setAccessibleDescription(m_detail);
}

QFont BuildStep::titleFont() const {
    QFont font = this->font();
    // Both fonts are derived from the widget's font at each call, so a later font change is
    // followed with nothing to refresh.
    font = scaledFont(font, 0.85);
    font.setWeight(QFont::Medium);
    return font;
}

QFont BuildStep::numberFont() const {
    QFont font = this->font();
    // The size is in pixels and fixed, because the circle stays 16 pixels wide however large the
    // widget's font is.
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

QSize BuildStep::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    // A title 80 wide gives a width of 120. The height never falls below the circle's 16, even
    // with a small font.
    return {circleSide + spacing + symbolSide + spacing + metrics.horizontalAdvance(m_title),
            std::max(circleSide, metrics.height())};
}

void BuildStep::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = dockAccentColor(palette());
    const QRectF circle(0, (height() - circleSide) / 2.0, circleSide, circleSide);
    // An outline would widen the circle beyond its 16 pixels. The pen is set again before the
    // number, since text is drawn with it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(numberFont());
    painter.drawText(circle, Qt::AlignCenter, QLocale().toString(m_number));

    // QRectF::right() is left plus width, so no extra pixel is added: the symbol starts at 16 + 6
    // = 22 and ends at 34.
    const QRectF symbol(circle.right() + spacing, (height() - symbolSide) / 2.0, symbolSide, symbolSide);
    painter.drawImage(symbol,
                      SymbolCatalog::render(m_systemImage, QSize(symbolSide, symbolSide), accent, devicePixelRatioF()));

    // The title goes back to the palette's text colour, as the pen is still the white used for the
    // number.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(titleFont());
    painter.drawText(QRectF(symbol.right() + spacing, 0, width() - symbol.right() - spacing, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_title);
}

} // namespace quayline
