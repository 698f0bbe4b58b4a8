/*
 * Builds a centred column of symbol, title and optional subtitle, and keeps the symbol's colour in
 * step with the palette. The symbol is a pixmap with its tint drawn in, so it is rendered once at
 * construction and again on each palette change.
 */
#include "tunewell/SettingsEmptyState.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

namespace {
SettingsTintedLabel* centredLabel(const QString& text, qreal opacity, QFont font) {
    auto* label = new SettingsTintedLabel(text, opacity);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}
} // namespace

// The labels start without a parent; adding them to the layout hands them to this widget, which
// then deletes them.
SettingsEmptyState::SettingsEmptyState(QString systemImage, QString title, std::optional<QString> subtitle,
                                       QWidget* parent)
    : QWidget(parent)
    , m_systemImage(std::move(systemImage))
    , m_symbol(new QLabel)
    , m_title(centredLabel(title, SettingsTint::secondary, settingsFont(font(), 12, QFont::Normal))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    layout->setSpacing(spacing);
    m_symbol->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_symbol);
    layout->addWidget(m_title);
    if (subtitle) {
        m_subtitle = centredLabel(*subtitle, SettingsTint::tertiary, settingsFont(font(), 10, QFont::Normal));
        layout->addWidget(m_subtitle);
    }
    drawSymbol();
}

QString SettingsEmptyState::title() const {
    return m_title->text();
}

// A missing label stands for a missing subtitle, as the constructor makes one only when given a
// text.
std::optional<QString> SettingsEmptyState::subtitle() const {
    if (!m_subtitle) return std::nullopt;
    return m_subtitle->text();
}

void SettingsEmptyState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) drawSymbol();
}

void SettingsEmptyState::drawSymbol() {
    const qreal ratio = devicePixelRatioF();
    QPixmap image = QPixmap::fromImage(quayline::SymbolCatalog::render(
        m_systemImage, QSize(symbolSide, symbolSide), primaryColor(palette(), SettingsTint::tertiary), ratio));
    // Without the ratio on the pixmap, a 56-pixel image on a screen of ratio 2 would take 56
    // points in the label instead of 28.
    image.setDevicePixelRatio(ratio);
    m_symbol->setPixmap(image);
    // A name the catalogue lacks draws nothing, but the line keeps its height.
    m_symbol->setMinimumHeight(symbolSide);
}

} // namespace tunewell
