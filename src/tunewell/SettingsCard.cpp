/*
 * Draws a rounded settings card in two layers, a fill under the content and a highlight with an
 * outline over it. A widget paints before its children, so the card can lay down only the fill
 * itself; the upper layer comes from a transparent child widget that childEvent keeps on top and
 * resizeEvent keeps at the card's size. Both layers read the card's one style when they paint, so
 * a changed flag needs only a repaint.
 */
#include "tunewell/SettingsCard.h"

#include "tunewell/SettingsAppearance.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tunewell {

namespace {
QPainterPath cardShape(const QRectF& bounds, double radius) {
    QPainterPath card;
    card.addRoundedRect(bounds, radius, radius);
    return card;
}
} // namespace

void paintSettingsStyleBackground(QPainter& painter, const QRectF& bounds, const SettingsStyle& style,
                                  const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(cardShape(bounds, style.cornerRadius),
                     primaryColor(palette, isDarkAppearance(palette) ? 0.1 : 0.05));
    painter.restore();
}

void paintSettingsStyleOverlay(QPainter& painter, const QRectF& bounds, const SettingsStyle& style,
                               const QPalette& palette) {
    const bool dark = isDarkAppearance(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath card = cardShape(bounds, style.cornerRadius);
    // The wash goes down before the outline, which therefore keeps its own colour on a highlighted
    // card.
    if (style.highlighted) painter.fillPath(card, accentColor(palette, 0.45));
    constexpr qreal line = 0.5;
    painter.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.24f) : QColor::fromRgbF(0, 0, 0, 0.18f), line));
    // drawPath also fills with the current brush, so one left set by the caller would cover the
    // content.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
    painter.restore();
}

void paintSettingsStyle(QPainter& painter, const QRectF& bounds, const SettingsStyle& style, const QPalette& palette) {
    paintSettingsStyleBackground(painter, bounds, style, palette);
    paintSettingsStyleOverlay(painter, bounds, style, palette);
}

// Lies over the card's children, without taking their clicks.
class SettingsCard::Overlay : public QWidget {
public:
    explicit Overlay(SettingsCard& card)
        : QWidget(&card)
        , m_card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSettingsStyleOverlay(painter, QRectF(rect()), m_card.m_style, palette());
    }

private:
    // The card is also the overlay's parent and deletes it, so the reference holds for the
    // overlay's life.
    SettingsCard& m_card;
};

SettingsCard::SettingsCard(Style style, QWidget* parent)
    : QFrame(parent)
    , m_style(style) {
    m_overlay = new Overlay(*this);
    setContentsMargins(m_style.horizontalPadding, m_style.verticalPadding, m_style.horizontalPadding,
                       m_style.verticalPadding);
}

void SettingsCard::setHighlighted(bool highlighted) {
    if (m_style.highlighted == highlighted) return;
    m_style.highlighted = highlighted;
    m_overlay->update();
}

void SettingsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsStyleBackground(painter, QRectF(rect()), m_style, palette());
}

void SettingsCard::childEvent(QChildEvent* event) {
    // The overlay's own arrival passes through here while m_overlay is still null, hence the null
    // test below.
    QFrame::childEvent(event);
    // Children added later stack above the overlay: it goes back on top.
    if (event->added() && m_overlay && event->child() != m_overlay && event->child()->isWidgetType())
        m_overlay->raise();
}

void SettingsCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

// The card has no parent yet, so the caller must place or delete it; a null view gives an empty
// card. The layout's margins are zero because the card's contents margins already inset it, and
// default ones would add to the padding.
SettingsCard* settingsStyle(QWidget* view, const SettingsStyle& style) {
    auto* card = new SettingsCard(style);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    if (view) layout->addWidget(view);
    return card;
}

} // namespace tunewell
