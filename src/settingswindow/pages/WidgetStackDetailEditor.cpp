#include "settingswindow/pages/WidgetStackDetailEditor.h"

#include "settingswindow/WidgetStackInstanceOptions.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/WidgetContentScaleSlider.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsPicker.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

using generalSettingsRows::text;

// The catalogue's name of the widget's type, as a stack of it alone is titled.
QString widgetName(const WidgetInstance& instance) {
    WidgetStackConfig alone;
    alone.widgetInstances = {instance};
    return alone.generatedTitle();
}

// The widgets' ids and types, in order: what the widget picker lists.
QStringList widgetsOf(const WidgetStackConfig& stack) {
    QStringList widgets;
    for (const WidgetInstance& instance : stack.widgetInstances)
        widgets << instance.id << instance.typeId;
    return widgets;
}

} // namespace

WidgetStackDetailEditor::WidgetStackDetailEditor(WidgetStackConfig config,
                                                 std::function<void(const WidgetStackConfig&)> onUpdate,
                                                 Services services, QWidget* parent)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_onUpdate(std::move(onUpdate))
    , m_services(std::move(services))
    , m_column(new QVBoxLayout(this)) {
    if (!m_services.registry) m_services.registry = &BuiltInWidgetRegistry::shared();
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_emptyState = new tunewell::SettingsEmptyState(
        QStringLiteral("square.grid.2x2"), text("No widgets yet", "Widget stack empty state title"),
        text("Add a widget to show it in this stack on the dock.", "Widget stack empty state description"));
    m_column->addWidget(m_emptyState);
    m_column->addStretch(1);
    rebuildPicker();
    ensureSelection();
    rebuildSelection();
}

WidgetStackDetailEditor::~WidgetStackDetailEditor() = default;

bool WidgetStackDetailEditor::showsEmptyState() const {
    return !m_emptyState->isHidden();
}

void WidgetStackDetailEditor::setConfig(const WidgetStackConfig& config) {
    const bool otherStack = config.id != m_config.id;
    const bool otherWidgets = widgetsOf(config) != widgetsOf(m_config);
    const std::optional<QString> before = m_selectedWidgetId;
    m_config = config;
    // Another stack under the same editor starts again at its first widget.
    if (otherStack) m_selectedWidgetId.reset();
    if (otherStack || otherWidgets) rebuildPicker();
    ensureSelection();
    if (otherStack || otherWidgets || m_selectedWidgetId != before)
        rebuildSelection();
    else
        refreshSelection();
}

void WidgetStackDetailEditor::setSelectedWidgetId(const std::optional<QString>& id) {
    if (m_selectedWidgetId == id) return;
    m_selectedWidgetId = id;
    ensureSelection();
    rebuildSelection();
}

void WidgetStackDetailEditor::ensureSelection() {
    const auto& widgets = m_config.widgetInstances;
    if (m_selectedWidgetId && std::any_of(widgets.begin(), widgets.end(), [&](const WidgetInstance& instance) {
            return instance.id == *m_selectedWidgetId;
        }))
        return;
    m_selectedWidgetId = widgets.empty() ? std::nullopt : std::optional<QString>(widgets.front().id);
}

void WidgetStackDetailEditor::rebuildPicker() {
    auto* picker =
        new tunewell::SettingsPicker(text("Widget", "Settings control title"),
                                     text("Choose the widget to set up", "Settings control description"), std::nullopt);
    for (const WidgetInstance& instance : m_config.widgetInstances)
        picker->addOption(widgetName(instance), instance.id);
    connect(picker, &tunewell::SettingsPicker::chosen, this,
            [this](const QVariant& tag) { setSelectedWidgetId(tag.toString()); });
    if (m_widgetPicker) {
        delete m_column->replaceWidget(m_widgetPicker, picker);
        // Later: the old picker may be delivering the choice that led here.
        m_widgetPicker->hide();
        m_widgetPicker->deleteLater();
    } else {
        m_column->insertWidget(0, picker);
    }
    m_widgetPicker = picker;
    m_widgetPicker->setHidden(m_config.widgetInstances.empty());
    m_emptyState->setHidden(!m_config.widgetInstances.empty());
}

WidgetInstance WidgetStackDetailEditor::selectedInstance(const WidgetInstance& fallback) const {
    for (const WidgetInstance& instance : m_config.widgetInstances)
        if (instance.id == fallback.id) return instance;
    return fallback;
}

void WidgetStackDetailEditor::replace(const WidgetInstance& instance) {
    WidgetStackConfig changed = m_config;
    const auto found = std::find_if(changed.widgetInstances.begin(), changed.widgetInstances.end(),
                                    [&](const WidgetInstance& widget) { return widget.id == instance.id; });
    if (found != changed.widgetInstances.end()) *found = instance;
    m_config = changed;
    if (m_onUpdate) m_onUpdate(changed);
}

void WidgetStackDetailEditor::rebuildSelection() {
    if (m_selection) {
        // Later: a control of the old options may still be delivering its change.
        m_selection->hide();
        m_selection->deleteLater();
        m_selection = nullptr;
        m_options = nullptr;
        m_contentScale = nullptr;
        m_selectionTitle = nullptr;
    }
    if (m_selectedWidgetId) m_widgetPicker->setSelection(*m_selectedWidgetId);
    const auto& widgets = m_config.widgetInstances;
    const auto selected = std::find_if(widgets.begin(), widgets.end(), [&](const WidgetInstance& instance) {
        return m_selectedWidgetId && instance.id == *m_selectedWidgetId;
    });
    if (selected == widgets.end()) return;
    const WidgetInstance snapshot = *selected;
    const WidgetBinding<WidgetInstance> binding{[this, snapshot] { return selectedInstance(snapshot); },
                                                [this](const WidgetInstance& changed) { replace(changed); }};
    m_selection = new QWidget;
    auto* rows = new QVBoxLayout(m_selection);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    m_selectionTitle = new QLabel(widgetName(snapshot));
    m_selectionTitle->setTextFormat(Qt::PlainText);
    m_selectionTitle->setFont(tunewell::settingsFont(m_selectionTitle->font(), 15, QFont::DemiBold));
    m_selectionTitle->setContentsMargins(6, 10, 6, 2);
    rows->addWidget(m_selectionTitle);
    m_options = new WidgetStackInstanceOptions(binding, *m_services.registry, m_services.marketplace,
                                               m_services.optionEditors, m_services.locations);
    rows->addWidget(m_options);
    m_contentScale = new WidgetContentScaleSlider(binding);
    rows->addWidget(m_contentScale);
    // Above the stretch at the foot.
    m_column->insertWidget(m_column->count() - 1, m_selection);
}

void WidgetStackDetailEditor::refreshSelection() {
    if (m_options) m_options->refresh();
    if (m_contentScale) m_contentScale->refresh();
}

} // namespace quayline
