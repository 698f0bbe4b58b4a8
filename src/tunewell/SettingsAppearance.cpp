/*
 * Derives the kit's colours, fonts and scaled symbols from a palette or font passed in, and keeps
 * a label's text tinted to match its surroundings. The free functions hold no state. The label
 * watches its parent through an event filter, moves that filter when it gets another parent, and
 * recolours itself after either change.
 */
#include "tunewell/SettingsAppearance.h"

#include "core/SymbolCatalog.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tunewell {

bool isDarkAppearance(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor primaryColor(const QPalette& palette, qreal opacity) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor accentColor(const QPalette& palette, qreal opacity) {
    // The Active group is named so that the accent stays the same while the window is inactive.
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    colour.setAlphaF(float(opacity));
    return colour;
}

QPixmap growingSymbol(const QString& name, int side, const QColor& colour, qreal ratio, double shown) {
    // The pixmap is sized in device pixels, while the painter works in points once the ratio is
    // set: side 16 at ratio 2 makes 32 by 32 pixels.
    QPixmap icon(QSize(side, side) * ratio);
    icon.setDevicePixelRatio(ratio);
    icon.fill(Qt::transparent);
    if (shown > 0) {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::min(shown, 1.0));
        // Values above 1 are held at full size. Side 20 at 0.5 draws 10 points wide, inset by 5,
        // at half opacity.
        const double drawn = side * std::min(shown, 1.0);
        const double inset = (side - drawn) / 2;
        painter.drawImage(QRectF(inset, inset, drawn, drawn),
                          quayline::SymbolCatalog::render(name, QSize(side, side), colour, ratio));
    }
    return icon;
}

QColor mixColors(const QColor& from, const QColor& to, double share) {
    if (share <= 0) return from;
    if (share >= 1) return to;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * share));
}

QFont settingsFont(const QFont& base, double points, QFont::Weight weight) {
    QFont font = base;
    // Qt accepts only pixel sizes above zero, so tiny sizes end at 1.
    font.setPixelSize(std::max(1, int(std::lround(points))));
    font.setWeight(weight);
    return font;
}

SettingsTintedLabel::SettingsTintedLabel(const QString& text, qreal opacity, QWidget* parent)
    : QLabel(parent)
    , m_opacity(opacity) {
    // Texts handed to the kit come from outside and are shown as they stand.
    setTextFormat(Qt::PlainText);
    setText(text);
    // A parent given at construction is watched here, because the base constructor cannot reach
    // this class's event().
    m_watched = parentWidget();
    if (m_watched) m_watched->installEventFilter(this);
    recolour();
}

void SettingsTintedLabel::setOpacity(qreal opacity) {
    if (m_opacity == opacity) return;
    m_opacity = opacity;
    recolour();
}

bool SettingsTintedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        if (m_watched) m_watched->removeEventFilter(this);
        m_watched = parentWidget();
        if (m_watched) m_watched->installEventFilter(this);
        recolour();
    }
    return QLabel::event(event);
}

bool SettingsTintedLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched && event->type() == QEvent::PaletteChange) recolour();
    return QLabel::eventFilter(watched, event);
}

void SettingsTintedLabel::recolour() {
    // Starts from the parent's palette, since the label's own already holds the text colour set
    // last time and would keep the old appearance.
    QPalette colours = m_watched ? m_watched->palette() : QApplication::palette();
    colours.setColor(QPalette::WindowText, primaryColor(colours, m_opacity));
    setPalette(colours);
}

} // namespace tunewell
