/*
 * Builds a picker from the registry's variants of one widget type and keeps it, and the options
 * view below it, in step with the bound instance. A choice goes through choose(), which writes the
 * instance and then calls refresh(); refresh() reads the instance back through the binding and
 * swaps the options view when the variant has changed. The picker's entries are made once, in the
 * constructor, so variants registered later don't appear in it.
 */
#include "widgets/framework/BuiltInWidgetStyleOptions.h"

#include "tunewell/SettingsPicker.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QVBoxLayout>

namespace quayline {

namespace {
const QString variantKey = QStringLiteral("variant");
}

BuiltInWidgetStyleOptions::BuiltInWidgetStyleOptions(const QString& widgetId, WidgetBinding<WidgetInstance> instance,
                                                     const BuiltInWidgetRegistry& registry,
                                                     BuiltInWidgetOptionEditorServices services, QWidget* parent)
    : QWidget(parent)
    , m_widgetId(widgetId)
    , m_instance(std::move(instance))
    , m_registry(&registry)
    , m_services(std::move(services)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto variants = registry.styleVariants().find(widgetId);
    // On this return m_picker stays null, which makes refresh() do nothing for such a type.
    if (variants == registry.styleVariants().end() || variants->second.empty()) return;
    //: Widget style picker title
    m_picker = new tunewell::SettingsPicker(tr("Style"), std::nullopt, std::nullopt);
    //: Default widget style
    m_picker->addOption(tr("Standard"), QString());
    for (const BuiltInWidgetModule* variant : variants->second)
        m_picker->addOption(variant->name(), variant->id());
    connect(m_picker, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) { choose(tag.toString()); });
    column->addWidget(m_picker);
    refresh();
}

void BuiltInWidgetStyleOptions::refresh() {
    if (!m_picker) return;
    const WidgetInstance instance = m_instance.get();
    // A stored variant that names none of this type's reads as "Standard".
    const BuiltInWidgetModule* variant = m_registry->variantModule(m_widgetId, &instance);
    m_picker->setSelection(variant ? variant->id() : QString());
    // The same variant keeps its view, so editing one of its options doesn't destroy the control
    // in use.
    if (m_variantOptions && &m_variantOptions->module() == variant) {
        m_variantOptions->refresh();
        return;
    }
    if (m_variantOptions) {
        // Later: a control of the old options may still be delivering its change.
        m_variantOptions->hide();
        m_variantOptions->deleteLater();
        m_variantOptions = nullptr;
    }
    if (!variant) return;
    // The view gets the same binding, so its edits and the picker's go to one instance.
    m_variantOptions = new BuiltInWidgetOptionsView(*variant, m_instance, false, m_services);
    layout()->addWidget(m_variantOptions);
}

void BuiltInWidgetStyleOptions::choose(const QString& variantId) {
    WidgetInstance instance = m_instance.get();
    // "Standard" has the empty id and is stored as no entry at all; the other options stay as they
    // are.
    if (variantId.isEmpty())
        instance.options.erase(variantKey);
    else
        instance.options[variantKey] = WidgetOptionValue::fromString(variantId);
    if (m_instance.set) m_instance.set(instance);
    refresh();
}

} // namespace quayline
