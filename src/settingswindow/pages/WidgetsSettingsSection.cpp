#include "settingswindow/pages/WidgetsSettingsSection.h"

#include "model/DockProfileManager.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/WidgetStackBehaviorSettingsSection.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

using generalSettingsRows::text;

const QString trashStackId = QStringLiteral("default-trash");
const QString trialPrefix = QStringLiteral("trial-");

} // namespace

WidgetsSettingsSection::WidgetsSettingsSection(WidgetStackDetailEditor::Services services, DockProfileManager* profiles,
                                               QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_profiles(profiles ? profiles : DockProfileManager::shared()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* switches = new tunewell::SettingsSection(std::nullopt);
    m_showWidgets = generalSettingsRows::boundToggle(
        SettingsKeys::showWidgets(), "widgets.showWidgets", generalSettingsRows::controlTitle("Show Widgets"),
        generalSettingsRows::description("Display widget stacks in the dock"));
    switches->addRow(m_showWidgets);
    column->addWidget(switches);
    auto* shown = SettingsStore::changes({&SettingsKeys::showWidgets()}, false).release();
    shown->setParent(this);
    connect(shown, &SettingsChanges::changed, this,
            [this] { m_showWidgets->setChecked(SettingsStore::read(SettingsKeys::showWidgets())); });
    m_showWidgets->setChecked(SettingsStore::read(SettingsKeys::showWidgets()));
    auto* section = new tunewell::SettingsSection(text("Widget Stacks", "Widget settings section title"));
    m_stacks = new QWidget;
    auto* stacks = new QVBoxLayout(m_stacks);
    stacks->setContentsMargins(0, 0, 0, 0);
    stacks->setSpacing(8);
    m_noStack = new tunewell::SettingsEmptyState(
        QStringLiteral("square.grid.2x2"), text("No widget stacks", "Empty widget stacks placeholder"), std::nullopt);
    stacks->addWidget(m_noStack);
    section->addRow(m_stacks);
    column->addWidget(section);
    column->addWidget(new WidgetStackBehaviorSettingsSection);
    if (m_profiles) {
        connect(m_profiles, &DockProfileManager::widgetStackLibraryChanged, this,
                &WidgetsSettingsSection::stacksChanged);
        connect(m_profiles, &DockProfileManager::profilesChanged, this, &WidgetsSettingsSection::stacksChanged);
    }
    stacksChanged();
}

bool WidgetsSettingsSection::isListed(const WidgetStackConfig& stack) {
    return stack.id != trashStackId && !stack.id.startsWith(trialPrefix);
}

std::optional<std::pair<QString, QString>>
WidgetsSettingsSection::firstWidgetOfType(const std::vector<WidgetStackConfig>& stacks, const QString& typeId) {
    for (const WidgetStackConfig& stack : stacks) {
        if (!isListed(stack)) continue;
        for (const WidgetInstance& instance : stack.widgetInstances)
            if (instance.typeId == typeId) return std::pair{stack.id, instance.id};
    }
    return std::nullopt;
}

void WidgetsSettingsSection::settingsScrollTargetChanged(const std::optional<QString>& target) {
    if (!target) return;
    const std::optional<QString> type = SettingsSearchCatalog::widgetTypeOfOptionRow(*target);
    if (!type) return;
    const std::optional<std::pair<QString, QString>> found = firstWidgetOfType(displayedStacks(), *type);
    if (!found) return;
    select(found->first);
    if (m_editor) m_editor->setSelectedWidgetId(found->second);
}

std::vector<WidgetStackConfig> WidgetsSettingsSection::displayedStacks() const {
    if (!m_profiles) return {};
    std::vector<WidgetStackConfig> inDock;
    std::vector<WidgetStackConfig> others;
    for (const WidgetStackConfig& stack : m_profiles->widgetStackLibrary()) {
        if (!isListed(stack)) continue;
        const bool placed =
            std::any_of(m_profiles->profiles().begin(), m_profiles->profiles().end(), [&](const DockProfile& profile) {
                return profile.isEnabled && m_profiles->profileContainsWidgetStack(profile.id, stack.id);
            });
        (placed ? inDock : others).push_back(stack);
    }
    inDock.insert(inDock.end(), others.begin(), others.end());
    return inDock;
}

void WidgetsSettingsSection::select(const std::optional<QString>& stackId) {
    if (m_selection == stackId) return;
    m_selection = stackId;
    stacksChanged();
}

void WidgetsSettingsSection::keepSelectionValid(const std::vector<WidgetStackConfig>& stacks) {
    const bool listed = m_selection && std::any_of(stacks.begin(), stacks.end(), [&](const WidgetStackConfig& stack) {
                            return stack.id == *m_selection;
                        });
    if (!listed) m_selection = stacks.empty() ? std::nullopt : std::optional<QString>(stacks.front().id);
}

void WidgetsSettingsSection::stacksChanged() {
    const std::vector<WidgetStackConfig> stacks = displayedStacks();
    keepSelectionValid(stacks);
    QStringList listed;
    for (const WidgetStackConfig& stack : stacks)
        listed << stack.id << stack.displayTitle();
    if (m_stackPicker && listed == m_listed) {
        if (m_selection) m_stackPicker->setSelection(*m_selection);
        showEditor(stacks);
        return;
    }
    m_listed = listed;
    auto* picker = new tunewell::SettingsPicker(text("Stack", "Settings control title"),
                                                text("Choose the widget stack to edit", "Settings control description"),
                                                std::nullopt);
    for (const WidgetStackConfig& stack : stacks)
        picker->addOption(stack.displayTitle(), stack.id);
    if (m_selection) picker->setSelection(*m_selection);
    const QString id = QStringLiteral("widgets.widgetStacks");
    tunewell::settingsSearchTarget(picker, id);
    tunewell::settingsNewBadge(picker, id);
    connect(picker, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) { select(tag.toString()); });
    auto* rows = static_cast<QVBoxLayout*>(m_stacks->layout());
    if (m_stackPicker) {
        delete rows->replaceWidget(m_stackPicker, picker);
        // Later: the old picker may be delivering the choice that led here.
        m_stackPicker->hide();
        m_stackPicker->deleteLater();
    } else {
        rows->insertWidget(0, picker);
    }
    m_stackPicker = picker;
    m_stackPicker->setHidden(stacks.empty());
    m_noStack->setHidden(!stacks.empty());
    showEditor(stacks);
}

void WidgetsSettingsSection::showEditor(const std::vector<WidgetStackConfig>& stacks) {
    const auto selected = std::find_if(stacks.begin(), stacks.end(), [&](const WidgetStackConfig& stack) {
        return m_selection && stack.id == *m_selection;
    });
    if (selected == stacks.end()) {
        if (m_editor) {
            m_editor->hide();
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        return;
    }
    // The same stack keeps its editor and its chosen widget; another one gets a fresh editor.
    if (m_editor && m_editor->config().id == selected->id) {
        m_editor->setConfig(*selected);
        return;
    }
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
    }
    DockProfileManager* profiles = m_profiles;
    m_editor = new WidgetStackDetailEditor(
        *selected,
        [profiles](const WidgetStackConfig& stack) {
            if (profiles) profiles->saveWidgetStack(stack);
        },
        m_services);
    m_stacks->layout()->addWidget(m_editor);
}

} // namespace quayline
