/*
 * Builds the picker's card of a widget definition by handing the gallery card base a tinted face,
 * a subtitle and an "Add" footer, and then colours the footer. updateAccent() paints both the plus
 * symbol and the text; it runs at construction, after a change of the custom accent setting and on
 * a palette change. The footer's labels are made in the base-class arguments, before the members
 * exist, so the constructor finds them again by object name.
 */
#include "widgets/framework/WidgetPickerCard.h"

#include "core/SymbolCatalog.h"
#include "model/ProfileKeys.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/framework/WidgetPickerSections.h"
#include "widgets/framework/WidgetTintedFace.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace quayline {

namespace {

// A definition without a category counts as a marketplace widget, the same rule
// WidgetPickerSections::sections() uses for grouping.
QString subtitleOf(const WidgetDefinition& definition) {
    return definition.category ? builtInWidgetCategoryTitle(*definition.category) : widgetPickerMarketplaceTitle();
}

// Adding the labels to the row makes the footer their parent, so they are deleted with it. The
// object names set here must match those the constructor looks up.
QWidget* addFooter(QLabel* symbol, QLabel* text) {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    symbol->setObjectName(QStringLiteral("addSymbol"));
    text->setObjectName(QStringLiteral("addText"));
    row->addWidget(symbol);
    row->addWidget(text);
    return footer;
}

} // namespace

WidgetPickerCard::WidgetPickerCard(const WidgetDefinition& definition, std::function<void()> action, QWidget* parent)
    : WidgetGalleryCard(definition.name, subtitleOf(definition), 1, false, std::move(action),
                        new WidgetTintedFace(definition.id, definition.name, definition.iconSymbol),
                        //: Add widget card action
                        addFooter(new QLabel, new QLabel(tr("Add"))), parent)
    , m_definition(definition) {
    m_addSymbol = footer()->findChild<QLabel*>(QStringLiteral("addSymbol"));
    m_addText = footer()->findChild<QLabel*>(QStringLiteral("addText"));
    m_addText->setFont(tunewell::settingsFont(m_addText->font(), 10, QFont::DemiBold));
    // Mouse events pass through the labels, so a press on "Add" counts as a press on the card.
    for (QLabel* label : {m_addSymbol, m_addText})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateAccent();
    m_accentObservation = SettingsStore::observe(SettingsKeys::customAccentColor(), {}, [this](const auto&) {
        // Invoking on this object moves the update to the widget's thread, where palettes and
        // pixmaps of widgets have to be changed.
        QMetaObject::invokeMethod(this, [this] { updateAccent(); });
    });
}

WidgetPickerCard::~WidgetPickerCard() = default;

QColor WidgetPickerCard::accentColor(const QPalette& palette) {
    // Components are held to 0 to 1, so a stored red of 1.2 counts as full red.
    if (const std::optional<CodableColor> custom = SettingsStore::read(SettingsKeys::customAccentColor()))
        return QColor::fromRgbF(float(std::clamp(custom->red, 0.0, 1.0)), float(std::clamp(custom->green, 0.0, 1.0)),
                                float(std::clamp(custom->blue, 0.0, 1.0)), 1.0f);
    QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    accent.setAlphaF(1.0f);
    return accent;
}

void WidgetPickerCard::updateAccent() {
    const QColor accent = accentColor(palette());
    QPalette tinted = m_addText->palette();
    tinted.setColor(QPalette::WindowText, accent);
    m_addText->setPalette(tinted);
    // The symbol follows the text size: a line height of 16 gives a side of 12. The label's font
    // therefore has to be set before the first call.
    const int side = QFontMetrics(m_addText->font()).height() * 3 / 4;
    m_addSymbol->setPixmap(SymbolCatalog::icon(QStringLiteral("plus"), accent).pixmap(QSize(side, side)));
}

void WidgetPickerCard::changeEvent(QEvent* event) {
    WidgetGalleryCard::changeEvent(event);
    // m_addText is null until the constructor has found the labels. updateAccent() changes the
    // label's palette, not the card's, so it does not trigger this branch again.
    if (event->type() == QEvent::PaletteChange && m_addText) updateAccent();
}

} // namespace quayline
