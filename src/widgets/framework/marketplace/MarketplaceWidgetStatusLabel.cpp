/*
 * Shows a widget's action state as a short muted text, with a coloured symbol before it for some
 * states. The constructor turns the state into text and symbol once and creates the labels;
 * applyColours then does the palette and font dependent part, and changeEvent runs it again when
 * either changes. For the install state no label is created, so the other methods must cope with
 * null label pointers.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetStatusLabel.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace quayline {

namespace {
const QColor systemGreen(52, 199, 89);
const QColor systemOrange(255, 149, 0);
} // namespace

MarketplaceWidgetStatusLabel::MarketplaceWidgetStatusLabel(MarketplaceWidgetActionState state, const QFont& font,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_state(state) {
    // Set before the labels exist. The change event this can raise already reaches applyColours,
    // which returns early while m_text is null.
    setFont(font);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QString text;
    using Kind = MarketplaceWidgetActionState::Kind;
    switch (state.kind) {
    case Kind::installed:
        //: Marketplace widget status
        text = tr("Installed");
        m_symbol = QStringLiteral("checkmark.circle.fill");
        m_symbolColor = systemGreen;
        break;
    case Kind::onTrial:
        //: Marketplace widget status
        text = tr("On trial");
        m_symbol = QStringLiteral("play.circle.fill");
        m_symbolColor = systemOrange;
        break;
    // Leaves m_symbol empty, so no icon label is made and m_icon stays null.
    case Kind::requiresAppUpdate:
        //: Marketplace widget status
        text = tr("Requires app update");
        break;
    case Kind::install:
        // The caller shows its Get or Update button instead.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }
    if (!m_symbol.isEmpty()) {
        m_icon = new QLabel;
        row->addWidget(m_icon);
    }
    m_text = new QLabel(text);
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text);
    applyColours();
}

QString MarketplaceWidgetStatusLabel::text() const {
    return m_text ? m_text->text() : QString();
}

void MarketplaceWidgetStatusLabel::applyColours() {
    if (!m_text) return;
    QPalette muted = m_text->palette();
    // Derived from this widget's palette, not from the label's already muted one, so repeated
    // calls do not fade the text further.
    muted.setColor(QPalette::WindowText, tunewell::primaryColor(palette(), 0.76));
    m_text->setPalette(muted);
    if (!m_icon) return;
    // The symbol is a square as high as a line of text: a font height of 16 gives a 16 by 16 icon.
    const int side = QFontMetrics(font()).height();
    m_icon->setPixmap(SymbolCatalog::icon(m_symbol, m_symbolColor).pixmap(QSize(side, side)));
}

void MarketplaceWidgetStatusLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Recolouring changes only the child label's palette, which sends no palette event back to
    // this widget, so this does not loop.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) applyColours();
}

} // namespace quayline
