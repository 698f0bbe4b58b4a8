/*
 * Edits one widget stack: its size, name and widgets, and the options of the selected widget. An
 * edit starts from the stack as the profile library holds it now, changes a copy, keeps that in
 * m_config and hands it to the update callback. State from the host arrives through setConfig(),
 * which passes it to the child views and then either rebuilds the selected widget's controls or
 * only refreshes them. ensureSelection() has to run before rebuildSelection(), which builds
 * controls for the id the former has made valid.
 */
#include "settingswindow/pages/WidgetStackDetailEditor.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "model/DockProfileManager.h"
#include "settingswindow/WidgetStackInstanceOptions.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/WidgetContentScaleSlider.h"
#include "settingswindow/pages/WidgetStackPreviewCard.h"
#include "settingswindow/pages/WidgetStackShowInMenu.h"
#include "settingswindow/pages/WidgetStackSizeFootnote.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsTextField.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

using generalSettingsRows::text;

// The catalogue's entry of a widget type, built-in before marketplace.
std::optional<WidgetDefinition> editorDefinition(const QString& typeId, const WidgetMarketplace* marketplace) {
    if (const WidgetDefinition* builtIn = WidgetDefinition::builtIn(typeId)) return *builtIn;
    if (marketplace)
        for (const WidgetDefinition& definition : marketplace->widgetDefinitions())
            if (definition.id == typeId) return definition;
    // An unknown type is no error: the header then shows the type id as its title beside a
    // question mark.
    return std::nullopt;
}

// The delete confirmation's title, naming the stack as far as an alert shows a name.
QString deleteTitle(const WidgetStackConfig& stack) {
    return SafeLocalizedFormat::format("Delete \"%@\"?", tunewell::shownText(stack.displayTitle()));
}

} // namespace

WidgetStackDetailEditor::WidgetStackDetailEditor(WidgetStackConfig config,
                                                 std::function<void(const WidgetStackConfig&)> onUpdate,
                                                 Services services, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_onUpdate(std::move(onUpdate))
    , m_services(std::move(services))
    , m_onDelete(std::move(onDelete))
    , m_column(new QVBoxLayout(this)) {
    // rebuildSelection() dereferences the registry, so a missing one is replaced before the first
    // rebuild.
    if (!m_services.registry) m_services.registry = &BuiltInWidgetRegistry::shared();
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_previewCard = new WidgetStackPreviewCard(m_config, 44, m_services.livePreview,
                                               [this](WidgetStackConfig::SlotSize size) { chooseSize(size); });
    m_column->addWidget(m_previewCard);
    m_footnote = new WidgetStackSizeFootnote(m_config, m_services.marketplace);
    m_column->addWidget(m_footnote);
    m_tiles = new WidgetStackWidgetTilesRow(
        {.config = m_config,
         .edit = [this](const WidgetStackWidgetTilesRow::StackEdit& change) { edit(change); },
         .livePreview = m_services.livePreview,
         .marketplace = m_services.marketplace,
         .tileSlot = 30});
    connect(m_tiles, &WidgetStackWidgetTilesRow::selectionChosen, this,
            [this](const std::optional<QString>& id) { setSelectedWidgetId(id); });
    m_column->addWidget(m_tiles);
    m_dragHint = widgetStackNote(
        text("Drag to reorder. Scroll on the stack in the dock to move between widgets.", "Widget stack drag hint"), 11,
        tunewell::SettingsTint::glyph);
    m_dragHint->setContentsMargins(12, 0, 12, 0);
    m_column->addWidget(m_dragHint);
    m_emptyState = new tunewell::SettingsEmptyState(
        QStringLiteral("square.grid.2x2"), text("No widgets yet", "Widget stack empty state title"),
        text("Add a widget to show it in this stack on the dock.", "Widget stack empty state description"));
    m_column->addWidget(m_emptyState);
    m_name = new tunewell::SettingsTextField(text("Name", "Settings control title"), m_config.generatedTitle());
    connect(m_name, &tunewell::SettingsTextField::textEdited, this, &WidgetStackDetailEditor::typeName);
    // What the store made of the typed name (trimmed, made unique) shows once the typing ends.
    connect(m_name->field(), &QLineEdit::editingFinished, this, &WidgetStackDetailEditor::showName);
    m_column->addWidget(m_name);
    if (m_services.profiles) {
        m_showIn = new WidgetStackShowInMenu(m_config, *m_services.profiles);
        m_column->addWidget(m_showIn);
    }
    // The delete button's callback checks this guarded pointer, because the editor may be gone by
    // the time the confirmation is answered.
    const QPointer<WidgetStackDetailEditor> self(this);
    m_deleteButton = new tunewell::SettingsDangerButton(
        QStringLiteral("trash"), text("Delete", "Delete widget stack button"), deleteTitle(m_config),
        text("The stack and its widget settings are removed from every dock profile. This cannot be undone.",
             "Delete widget stack confirmation message"),
        [self] {
            if (self && self->m_onDelete) self->m_onDelete();
        });
    auto* deleteRow = new tunewell::SettingsRow(
        text("Delete Stack", "Settings control title"),
        text("Removes this stack from every dock profile.", "Settings control description"), m_deleteButton);
    deleteRow->setContentsMargins(0, 8, 0, 0);
    m_column->addWidget(deleteRow);
    m_column->addStretch(1);
    showName();
    ensureSelection();
    // Has to come after the delete row and the stretch are in the column, since the selected
    // widget's controls are inserted by counting back from its end.
    rebuildSelection();
}

WidgetStackDetailEditor::~WidgetStackDetailEditor() = default;

bool WidgetStackDetailEditor::showsEmptyState() const {
    // isHidden() tells what ensureSelection() set. isVisible() would also be false while the
    // editor itself is not on screen.
    return !m_emptyState->isHidden();
}

bool WidgetStackDetailEditor::showsDragHint() const {
    return !m_dragHint->isHidden();
}

std::optional<WidgetStackConfig> WidgetStackDetailEditor::storedStack() const {
    // Without a library the stack handed in is all there is.
    if (!m_services.profiles) return m_config;
    // The library's entry may hold changes made elsewhere since the last setConfig(); an edit
    // built on m_config would overwrite them.
    for (const WidgetStackConfig& stack : m_services.profiles->widgetStackLibrary())
        if (stack.id == m_config.id) return stack;
    // Deleted elsewhere: saving an edit would bring it back.
    return std::nullopt;
}

void WidgetStackDetailEditor::edit(const WidgetStackWidgetTilesRow::StackEdit& change) {
    std::optional<WidgetStackConfig> stored = storedStack();
    if (!stored) return;
    WidgetStackConfig changed = std::move(*stored);
    // A change that returns false altered nothing, so neither m_config nor the host hears of it.
    if (!change(changed)) return;
    // Set before the callback, so that a host calling setConfig() from inside it is compared with
    // the new state. The callback gets the local copy, which such a call does not overwrite.
    m_config = changed;
    if (m_onUpdate) m_onUpdate(changed);
}

void WidgetStackDetailEditor::chooseSize(WidgetStackConfig::SlotSize size) {
    edit([size](WidgetStackConfig& stack) {
        // Compared with the stored size: choosing the size the stack already has causes no write.
        if (stack.slotSize == size) return false;
        stack.slotSize = size;
        return true;
    });
}

void WidgetStackDetailEditor::typeName(const QString& typed) {
    const QString trimmed = typed.trimmed();
    // "  Work " is stored as "Work", while spaces alone store no name, which brings the generated
    // title back. The field itself is left alone here, so a space typed between two words is not
    // taken away during typing.
    const std::optional<QString> name = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    edit([name](WidgetStackConfig& stack) {
        if (stack.name == name) return false;
        stack.name = name;
        return true;
    });
}

void WidgetStackDetailEditor::removeSelectedWidget() {
    if (!m_selectedWidgetId) return;
    // Copied because the update callback may reach setConfig(), which can move the selection while
    // the edit is still running.
    const QString id = *m_selectedWidgetId;
    edit([id](WidgetStackConfig& stack) { return WidgetStackWidgetTilesRow::removeWidget(stack, id); });
    // With the id cleared, ensureSelection() falls back to the first widget: removing B from A, B,
    // C selects A, not C.
    m_selectedWidgetId.reset();
    ensureSelection();
    rebuildSelection();
}

void WidgetStackDetailEditor::showName() {
    m_name->field()->setPlaceholderText(m_config.generatedTitle());
    const QString shown = m_config.name.value_or(QString());
    // Setting an equal text would still move the cursor to the end, so it is skipped. A stack
    // without a name gives an empty field, which lets the placeholder with the generated title
    // show.
    if (m_name->text() != shown) m_name->setText(shown);
}

void WidgetStackDetailEditor::setConfig(const WidgetStackConfig& config) {
    const bool otherStack = config.id != m_config.id;
    // Has to be worked out before m_config is replaced. The mismatch finds a differing or added
    // instance: from A, B to A, C it stops at C. From A, B to A it reaches the end and reports
    // nothing, which leaves a shortened list to the widgetIds() comparison.
    const bool otherWidgets =
        config.widgetIds() != m_config.widgetIds() ||
        std::mismatch(
            config.widgetInstances.begin(), config.widgetInstances.end(), m_config.widgetInstances.begin(),
            m_config.widgetInstances.end(), [](const WidgetInstance& a, const WidgetInstance& b) {
                return a.id == b.id;
            }).first != config.widgetInstances.end();
    const std::optional<QString> before = m_selectedWidgetId;
    m_config = config;
    // Another stack under the same editor starts again at its first widget.
    if (otherStack) m_selectedWidgetId.reset();
    m_previewCard->setConfig(config);
    m_footnote->setConfig(config);
    m_deleteButton->setConfirmTitle(deleteTitle(config));
    m_tiles->setConfig(config);
    if (m_showIn) m_showIn->setConfig(config);
    // A field being typed in keeps what is typed.
    if (!m_name->field()->hasFocus())
        showName();
    else
        m_name->field()->setPlaceholderText(config.generatedTitle());
    ensureSelection();
    // Rebuilding is kept for a change of stack, widgets or selection. An edit from the controls
    // themselves can come back through here, and replacing them then would take away the focus or
    // break off a slider's drag; a refresh only updates their values.
    if (otherStack || otherWidgets || m_selectedWidgetId != before)
        rebuildSelection();
    else
        refreshSelection();
}

void WidgetStackDetailEditor::setSelectedWidgetId(const std::optional<QString>& id) {
    // Choosing the selected tile again keeps its controls and their state instead of building new
    // ones.
    if (m_selectedWidgetId == id) return;
    m_selectedWidgetId = id;
    ensureSelection();
    rebuildSelection();
}

// Keeps a selected id that is still in the stack, otherwise takes the first widget, or none when
// the stack is empty: with widgets A and B and the id C selected, the result is A. The tile row,
// the empty state and the drag hint follow, but the controls do not; the caller rebuilds those.
void WidgetStackDetailEditor::ensureSelection() {
    const auto& widgets = m_config.widgetInstances;
    if (!(m_selectedWidgetId && std::any_of(widgets.begin(), widgets.end(), [&](const WidgetInstance& instance) {
              return instance.id == *m_selectedWidgetId;
          })))
        m_selectedWidgetId = widgets.empty() ? std::nullopt : std::optional<QString>(widgets.front().id);
    m_tiles->setSelectedWidgetId(m_selectedWidgetId);
    m_emptyState->setHidden(!widgets.empty());
    m_dragHint->setHidden(widgets.empty());
}

// The reading half of the controls' binding. It looks the widget up by id each time, so one
// control sees what another has just written. For a widget that has left the stack it returns the
// caller's snapshot, which still gives old controls something to read.
WidgetInstance WidgetStackDetailEditor::selectedInstance(const WidgetInstance& fallback) const {
    for (const WidgetInstance& instance : m_config.widgetInstances)
        if (instance.id == fallback.id) return instance;
    return fallback;
}

void WidgetStackDetailEditor::replace(const WidgetInstance& instance) {
    // Written even when the widget has gone meanwhile: the list then stays as it is. A stack gone takes nothing.
    std::optional<WidgetStackConfig> stored = storedStack();
    if (!stored) return;
    WidgetStackConfig changed = std::move(*stored);
    // Matched by id, not by position, since the stored order may have changed through a drag.
    const auto found = std::find_if(changed.widgetInstances.begin(), changed.widgetInstances.end(),
                                    [&](const WidgetInstance& widget) { return widget.id == instance.id; });
    if (found != changed.widgetInstances.end()) *found = instance;
    // Kept at once, so the next read through the binding returns the new values without waiting
    // for setConfig().
    m_config = changed;
    if (m_onUpdate) m_onUpdate(changed);
}

void WidgetStackDetailEditor::rebuildSelection() {
    if (m_selection) {
        // Later: a control of the old options may still be delivering its change.
        m_selection->hide();
        m_selection->deleteLater();
        // The old widget lives on until the event loop deletes it, so the pointers to it and its
        // children are cleared now; refreshSelection() would otherwise reach controls about to go.
        m_selection = nullptr;
        m_options = nullptr;
        m_contentScale = nullptr;
        m_selectionTitle = nullptr;
        m_remove = nullptr;
    }
    const auto& widgets = m_config.widgetInstances;
    const auto selected = std::find_if(widgets.begin(), widgets.end(), [&](const WidgetInstance& instance) {
        return m_selectedWidgetId && instance.id == *m_selectedWidgetId;
    });
    // With no widget selected, nothing takes the place of the old controls.
    if (selected == widgets.end()) return;
    // A copy, because replace() assigns m_config, after which `selected` may no longer be valid,
    // while the binding is used for as long as the controls exist.
    const WidgetInstance snapshot = *selected;
    // Capturing `this` works because the controls become children of the editor and do not outlive
    // it.
    const WidgetBinding<WidgetInstance> binding{[this, snapshot] { return selectedInstance(snapshot); },
                                                [this](const WidgetInstance& changed) { replace(changed); }};
    m_selection = new QWidget;
    auto* rows = new QVBoxLayout(m_selection);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    const std::optional<WidgetDefinition> definition = editorDefinition(snapshot.typeId, m_services.marketplace);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 10, 6, 2);
    headerRow->setSpacing(10);
    auto* symbol = new QLabel;
    symbol->setFixedSize(26, 26);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(SymbolCatalog::icon(definition ? definition->iconSymbol : QStringLiteral("questionmark"),
                                          tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph))
                          .pixmap(QSize(20, 20)));
    headerRow->addWidget(symbol);
    m_selectionTitle = new tunewell::SettingsElidedLabel(definition ? definition->name : snapshot.typeId);
    m_selectionTitle->setFont(tunewell::settingsFont(m_selectionTitle->font(), 15, QFont::DemiBold));
    headerRow->addWidget(m_selectionTitle, 1);
    m_remove =
        new QPushButton(SymbolCatalog::icon(QStringLiteral("minus.circle"),
                                            tunewell::primaryColor(palette(), tunewell::SettingsTint::secondary)),
                        text("Remove", "Remove widget from stack button"));
    m_remove->setFlat(true);
    m_remove->setToolTip(text("Remove this widget from the stack", "Remove widget from stack button tooltip"));
    connect(m_remove, &QPushButton::clicked, this, &WidgetStackDetailEditor::removeSelectedWidget);
    headerRow->addWidget(m_remove);
    rows->addWidget(header);
    m_options = new WidgetStackInstanceOptions(binding, *m_services.registry, m_services.marketplace,
                                               m_services.optionEditors, m_services.locations);
    rows->addWidget(m_options);
    // Shares the binding with the options above: each write starts from the current instance, so a
    // new scale does not undo an option changed just before.
    m_contentScale = new WidgetContentScaleSlider(binding);
    rows->addWidget(m_contentScale);
    // Below the Show In list, above the delete row and the stretch at the foot.
    m_column->insertWidget(m_column->count() - 2, m_selection);
}

void WidgetStackDetailEditor::refreshSelection() {
    // Either pointer is null while no widget is selected.
    if (m_options) m_options->refresh();
    if (m_contentScale) m_contentScale->refresh();
}

} // namespace quayline
