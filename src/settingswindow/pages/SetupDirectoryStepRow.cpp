/*
 * Shows one setup step as a card and acts on its button. A click goes to run, which prefers the
 * step's own action and otherwise navigates to its page and target. The number and the symbol are
 * pixmaps with their colours painted in, so they don't follow the theme by themselves: paintNumber
 * redraws both when the palette or the stored accent colour changes.
 */
#include "settingswindow/pages/SetupDirectoryStepRow.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "model/ProfileKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quayline {

// The step is moved into m_step first, so the body reads m_step. The index counts from zero.
SetupDirectoryStepRow::SetupDirectoryStepRow(SetupDirectoryStep step, int index, QWidget* parent)
    : tunewell::SettingsCard({14, false, 10, 8}, parent)
    , m_step(std::move(step))
    , m_index(index) {
    auto* line = new QHBoxLayout(this);
    line->setSpacing(12);

    m_number = new QLabel;
    m_number->setFixedSize(badgeSide, badgeSide);
    line->addWidget(m_number, 0, Qt::AlignVCenter);

    m_symbol = new QLabel;
    m_symbol->setFixedSize(badgeSide, badgeSide);
    m_symbol->setAlignment(Qt::AlignCenter);
    line->addWidget(m_symbol, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(m_step.title);
    title->setTextFormat(Qt::PlainText);
    title->setFont(tunewell::settingsFont(title->font(), 13, QFont::DemiBold));
    texts->addWidget(title);
    auto* description = new tunewell::SettingsTintedLabel(m_step.description, tunewell::SettingsTint::secondary);
    description->setWordWrap(true);
    texts->addWidget(description);
    // The texts take all spare width, which keeps the button at the far edge.
    line->addLayout(texts, 1);

    m_button = new tunewell::SettingsSecondaryButton(m_step.destination, [this] { run(); });
    // Matches the two ways run can go. A page number alone is not enough: without a target or an
    // action the button stays off.
    m_button->setEnabled(m_step.action || !m_step.target.isEmpty());
    line->addWidget(m_button, 0, Qt::AlignVCenter);

    paintNumber();
    // The number follows the user's accent as it changes.
    auto accent = SettingsStore::changes({&SettingsKeys::customAccentColor()}, false);
    // Connected while the local pointer still owns the watcher; after release it is null.
    connect(accent.get(), &SettingsChanges::changed, this, &SetupDirectoryStepRow::paintNumber);
    // Hands the watcher to the row. Otherwise it would be destroyed at the end of the constructor
    // and accent changes would go unnoticed.
    accent.release()->setParent(this);
}

void SetupDirectoryStepRow::run() {
    if (m_step.action) {
        m_step.action();
        return;
    }
    tunewell::settingsNavigate(this)(m_step.page, m_step.target);
}

// Draws the symbol as well as the number, as both depend on the palette.
void SetupDirectoryStepRow::paintNumber() {
    const qreal ratio = devicePixelRatioF();
    const QColor accent = dockAccentColor(palette());
    // The pixmap is made in device pixels: a side of 24 at a ratio of 2 gives 48 x 48. With the
    // ratio set on it before painting starts, the drawing below still uses coordinates from 0 to
    // 24.
    QPixmap badge(QSize(badgeSide, badgeSide) * ratio);
    badge.setDevicePixelRatio(ratio);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = accent;
    wash.setAlphaF(0.1f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawEllipse(QRectF(0, 0, badgeSide, badgeSide));
    painter.setPen(accent);
    painter.setFont(tunewell::settingsFont(font(), 12, QFont::DemiBold));
    // An index of 0 is shown as "1".
    painter.drawText(QRectF(0, 0, badgeSide, badgeSide), Qt::AlignCenter, QString::asprintf("%d", m_index + 1));
    // Painting must end before the pixmap is handed to the label, as a pixmap should not be copied
    // while a painter is active on it.
    painter.end();
    m_number->setPixmap(badge);
    m_symbol->setPixmap(QPixmap::fromImage(SymbolCatalog::render(
        m_step.icon, QSize(15, 15), tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph), ratio)));
}

// The base class handles the change first, then the painted pixmaps are renewed.
void SetupDirectoryStepRow::changeEvent(QEvent* event) {
    tunewell::SettingsCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) paintNumber();
}

} // namespace quayline
