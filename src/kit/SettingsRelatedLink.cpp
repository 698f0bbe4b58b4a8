/*
 * Shows a settings row that leads to a web address or to another settings page, and follows it on
 * a click. The layout holds the title label and two empty slots that only reserve room; the button
 * paints its background and both symbols itself. Hover and palette changes feed into that
 * painting, while the kind of destination decides both the arrow and what a click does.
 */
#include "kit/SettingsRelatedLink.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/SettingsRowPalette.h"
#include "platform/FileViewer.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsNavigate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quayline {

namespace {
// Font sizes, not pixel sides: each slot is as large as the ascent of the settings font at this
// size.
constexpr double symbolPoints = 12;
constexpr double arrowPoints = 11;
} // namespace

SettingsRelatedLink::SettingsRelatedLink(const QString& title, const QString& systemImage, Destination destination,
                                         platform::FileViewer* opener, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemImage(systemImage)
    , m_destination(std::move(destination))
    , m_opener(opener)
    , m_title(new QLabel(title)) {
    // The button's own text is not painted, as the label shows the title; it still serves as the
    // button's name for accessibility.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A title with markup characters in it is shown as written.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    // Without this the label would be the widget under the pointer, and presses on the title would
    // reach the button only by being passed on.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    colourTitle();
    m_symbol = symbolSlot(QFontMetrics(tunewell::settingsFont(font(), symbolPoints, QFont::DemiBold)).ascent());
    m_arrow = symbolSlot(QFontMetrics(tunewell::settingsFont(font(), arrowPoints, QFont::DemiBold)).ascent());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    layout->setSpacing(spacing);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // The stretch gives the title all spare width, which keeps the arrow at the right end.
    layout->addWidget(m_title, 1, Qt::AlignVCenter);
    layout->addSpacing(minimumSpacer);
    layout->addWidget(m_arrow, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, &SettingsRelatedLink::follow);
}

// The button paints the symbols itself, each time in the accent of the moment, where these slots lie.
QWidget* SettingsRelatedLink::symbolSlot(int side) {
    // Created without a parent; the layout makes it a child of the button when it is added.
    auto* slot = new QWidget;
    slot->setFixedSize(side, side);
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    return slot;
}

// An address gets the slanted arrow, a settings page the straight one.
QString SettingsRelatedLink::arrowSymbol() const {
    return std::holds_alternative<QUrl>(m_destination) ? QStringLiteral("arrow.up.right")
                                                       : QStringLiteral("arrow.right");
}

// The title wraps, so a narrower row can need more height. This and the two size hints rely on the
// layout made in the constructor.
int SettingsRelatedLink::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

QSize SettingsRelatedLink::sizeHint() const {
    return layout()->totalSizeHint();
}

QSize SettingsRelatedLink::minimumSizeHint() const {
    return layout()->totalMinimumSize();
}

void SettingsRelatedLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tunewell::paintSettingsStyle(painter, QRectF(rect()), {cornerRadius, m_hovered, horizontalPadding, verticalPadding},
                                 palette());
    // Read separately for each symbol, as the setting may change between them.
    for (const auto& [slot, name] : {std::pair{m_symbol, m_systemImage}, std::pair{m_arrow, arrowSymbol()}}) {
        // A slot is a direct child, so its geometry is already in the button's coordinates. It
        // draws nothing of its own that would cover the symbol.
        const QRect square = slot->geometry();
        painter.drawImage(square,
                          SymbolCatalog::render(name, square.size(), dockAccentColor(palette()), devicePixelRatioF()));
    }
}

// The colour is set on the label's own palette, so it no longer follows the button's and has to be
// set again after each palette change. Changing the label sends no such event to the button, so
// changeEvent() does not loop.
void SettingsRelatedLink::colourTitle() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, settingsPrimaryText(palette()));
    m_title->setPalette(colours);
}

void SettingsRelatedLink::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) colourTitle();
}

void SettingsRelatedLink::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void SettingsRelatedLink::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void SettingsRelatedLink::setHovered(bool hovered) {
    // Repaints only when the state really changes.
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    update();
}

void SettingsRelatedLink::follow() {
    // A missing opener or an invalid address makes the click do nothing, and the result of opening
    // is not used. The return keeps an address from reaching std::get below, which would throw.
    if (const auto* url = std::get_if<QUrl>(&m_destination)) {
        // An address that nothing can open is ignored.
        if (m_opener && url->isValid()) m_opener->openWithDefaultApplication(*url, [](bool) {});
        return;
    }
    // Navigation is looked up from this row at the click, not when the row is built.
    const Tab& tab = std::get<Tab>(m_destination);
    tunewell::settingsNavigate(this)(tab.page, tab.target);
}

} // namespace quayline
