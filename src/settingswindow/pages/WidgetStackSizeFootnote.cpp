/*
 * Composes the line under a stack's preview and supplies the label used for the editor's small
 * texts. The static text() picks a sentence for the slot size, compares that size's slot count
 * with the widest span each widget's type allows, and appends the names of the widgets that don't
 * fit, looked up through widgetName(). The label keeps just the marketplace pointer, and
 * setConfig() composes the whole text anew from the config it is given.
 */
#include "settingswindow/pages/WidgetStackSizeFootnote.h"

#include "core/SafeLocalizedFormat.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <QCoreApplication>
#include <QLocale>

namespace quayline {

// The label comes back without a parent, so the caller owns it until a layout or a parent widget
// takes it.
QLabel* widgetStackNote(const QString& text, double points, qreal opacity) {
    auto* label = new tunewell::SettingsTintedLabel(text, opacity);
    label->setWordWrap(true);
    label->setFont(tunewell::settingsFont(label->font(), points, QFont::Normal));
    return label;
}

WidgetStackSizeFootnote::WidgetStackSizeFootnote(const WidgetStackConfig& config, const WidgetMarketplace* marketplace,
                                                 QWidget* parent)
    : QLabel(parent)
    , m_marketplace(marketplace) {
    // The text can hold widget names from the marketplace; as plain text, a name that contains
    // markup is shown literally instead of being rendered.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(12, 0, 12, 0);
    setFont(tunewell::settingsFont(font(), 11, QFont::Normal));
    QPalette tinted = palette();
    tinted.setColor(QPalette::WindowText, tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph));
    setPalette(tinted);
    setConfig(config);
}

QString WidgetStackSizeFootnote::widgetName(const QString& typeId, const WidgetMarketplace* marketplace) {
    if (const WidgetDefinition* builtIn = WidgetDefinition::builtIn(typeId)) return builtIn->name;
    if (marketplace)
        for (const WidgetDefinition& definition : marketplace->widgetDefinitions())
            if (definition.id == typeId) return definition.name;
    return typeId;
}

QString WidgetStackSizeFootnote::text(const WidgetStackConfig& config, const WidgetMarketplace* marketplace) {
    QString sentence;
    switch (config.slotSize) {
    case WidgetStackConfig::SlotSize::single:
        sentence = QCoreApplication::translate("Quayline", "A small stack takes the space of one app icon.",
                                               "Widget stack size footnote");
        break;
    case WidgetStackConfig::SlotSize::double_:
        sentence = QCoreApplication::translate("Quayline", "A medium stack takes the space of two app icons.",
                                               "Widget stack size footnote");
        break;
    case WidgetStackConfig::SlotSize::triple:
        sentence = QCoreApplication::translate("Quayline", "A large stack takes the space of three app icons.",
                                               "Widget stack size footnote");
        break;
    }
    const int span = WidgetStackConfig::slotCount(config.slotSize);
    QStringList excluded;
    for (const WidgetInstance& instance : config.widgetInstances) {
        // A widget is left out when its widest span is below the stack's: with a span of 3, a
        // widget that allows 2 is named, and one that allows 3 is not.
        const int most = marketplace ? marketplace->maxSlotSpan(instance.typeId) : 3;
        if (most < span) excluded << widgetName(instance.typeId, marketplace);
    }
    if (excluded.isEmpty()) return sentence;
    // The locale supplies separators and the joining word, so two names read "A and B" in English.
    const QString names = QLocale().createSeparatedList(excluded);
    const QString exclusion =
        excluded.size() == 1
            ? SafeLocalizedFormat::format("%@ is only available in smaller stacks and won't be shown.", names)
            : SafeLocalizedFormat::format("%@ are only available in smaller stacks and won't be shown.", names);
    return sentence + u' ' + exclusion;
}

void WidgetStackSizeFootnote::setConfig(const WidgetStackConfig& config) {
    setText(text(config, m_marketplace));
}

} // namespace quayline
