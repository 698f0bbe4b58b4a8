/*
 * Keeps the list of stacks, the selected id and a single editor in step with the stack library.
 * The manager's change signals run stacksChanged, which copies the listed and placed stacks
 * afresh, repairs the selection, refills the list and then points the editor at the selected
 * stack. A click or a search hit goes through select, which works on that same copy without
 * refilling the list. Edits never write to the copy: they go to the manager, and stacksChanged
 * copies the result back. Without a manager the list stays empty and the placeholder takes the
 * editor's place.
 */
#include "settingswindow/pages/WidgetsSettingsSection.h"

#include "core/SafeLocalizedFormat.h"
#include "model/DockProfileManager.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "settingswindow/pages/SettingsScrollTargetModifier.h"
#include "settingswindow/pages/UnreadableEntriesNote.h"
#include "settingswindow/pages/WidgetStackBehaviorSettingsSection.h"
#include "settingswindow/pages/WidgetStackListRow.h"
#include "settingswindow/pages/WidgetStackPreviewCard.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsList.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
    // The watcher is released from its smart pointer and given to this section as a child, so it
    // lives exactly as long as the toggle it updates.
    auto* shown = SettingsStore::changes({&SettingsKeys::showWidgets()}, false).release();
    shown->setParent(this);
    connect(shown, &SettingsChanges::changed, this,
            [this] { m_showWidgets->setChecked(SettingsStore::read(SettingsKeys::showWidgets())); });
    m_showWidgets->setChecked(SettingsStore::read(SettingsKeys::showWidgets()));
    auto* section = new tunewell::SettingsSection(text("Widget Stacks", "Widget settings section title"));
    // The list holds only ids. Its row builder and row key look the stack up through listedStack,
    // so m_listed, m_listedOffsets and m_placed must be current before ids are handed to the list.
    m_stackList = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& offsets, int destination) { moveStacks(offsets, destination); },
        [this](const QString& id) -> QWidget* {
            const WidgetStackConfig* stack = listedStack(id);
            // An id missing from the current copy still gets a widget, as the builder's caller
            // expects a row for each id.
            if (!stack) return new QWidget;
            auto* row = new WidgetStackListRow(*stack, true, m_services.livePreview);
            const bool placed = m_placed.contains(stack->id);
            // The row takes ownership of the effect. A stack that no enabled profile places is
            // drawn at 0.55 opacity.
            auto* fade = new QGraphicsOpacityEffect(row);
            fade->setOpacity(placed ? 1.0 : 0.55);
            row->setGraphicsEffect(fade);
            row->setToolTip(placed ? text("In a dock", "Stack row tooltip when a dock profile places it")
                                   : text("Not in any dock", "Stack row tooltip when no dock profile places it"));
            return row;
        });
    // A row is kept while what it shows stays: its title, its count, its face and whether a dock places it.
    m_stackList->setRowKey([this](const QString& id) {
        const WidgetStackConfig* stack = listedStack(id);
        if (!stack) return QByteArray();
        QByteArray key = tunewell::shownText(stack->displayTitle()).toUtf8();
        // A stack titled "Tools" with 3 widgets, a slot count of 2 and a place in a dock gives
        // "Tools", then "3 2 1" on the next line. Whatever else a row comes to show must join this
        // key, or a kept row would go on showing the old value.
        key += '\n' + QByteArray::number(qsizetype(stack->widgetInstances.size())) + ' ' +
               QByteArray::number(WidgetStackConfig::slotCount(stack->slotSize)) + ' ' +
               QByteArray::number(int(m_placed.contains(stack->id)));
        // The primary widget's whole JSON goes in, so a change to any of its stored settings
        // rebuilds the row. The other widgets count only through their number.
        if (const std::optional<WidgetInstance> primary = WidgetStackPreviewCard::primaryInstance(*stack))
            key += '\n' + QJsonDocument(primary->toJson()).toJson(QJsonDocument::Compact);
        return key;
    });
    m_stackList->setSelectionEnabled(true);
    m_stackList->setDeleteHandler([this](const std::set<int>& offsets) { deleteStacks(offsets); });
    m_stackList->setEmptyState(new tunewell::SettingsEmptyState(
        QStringLiteral("square.grid.2x2"), text("No widget stacks", "Empty widget stacks placeholder"), std::nullopt));
    m_stackList->setAddControl(new tunewell::SettingsListAddButton(QCoreApplication::translate("Quayline", "Add Stack"),
                                                                   [this] { addStack(); }));
    const QString listId = QStringLiteral("widgets.widgetStacks");
    tunewell::settingsSearchTarget(m_stackList, listId);
    tunewell::settingsNewBadge(m_stackList, listId);
    connect(m_stackList, &tunewell::SettingsItemList::selectionChanged, this,
            [this](const std::optional<QString>& id) { select(id); });
    m_detail = new QWidget;
    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    m_noStack = new tunewell::SettingsEmptyState(
        QStringLiteral("square.grid.2x2"), text("No stack selected", "Widget stack detail empty state title"),
        text("Select a stack or add one to configure its widgets.", "Widget stack detail empty state description"));
    detail->addWidget(m_noStack);
    section->addRow(new UnreadableEntriesNote(m_profiles, UnreadableEntriesNote::Entries::stacks));
    section->addRow(new tunewell::SettingsListDetailPanel(260, {std::nullopt, 300}, m_stackList, m_detail));
    new SettingsScrollTargetModifier(section, [this](const std::optional<QString>& target) { revealBySearch(target); });
    column->addWidget(section);
    column->addWidget(new WidgetStackBehaviorSettingsSection);
    // Both signals matter: the library decides which stacks exist, while the profiles decide which
    // are placed, and with that their order and their fading.
    if (m_profiles) {
        connect(m_profiles, &DockProfileManager::widgetStackLibraryChanged, this,
                &WidgetsSettingsSection::stacksChanged);
        connect(m_profiles, &DockProfileManager::profilesChanged, this, &WidgetsSettingsSection::stacksChanged);
    }
    // The first fill comes last because it uses the list, the placeholder and the detail column
    // built above.
    stacksChanged();
}

bool WidgetsSettingsSection::isListed(const WidgetStackConfig& stack) {
    // The first id must match exactly, the second test takes any id with the prefix:
    // "default-trash" and "trial-7" are left out, "default-trash-2" is listed.
    return stack.id != trashStackId && !stack.id.startsWith(trialPrefix);
}

std::optional<std::pair<QString, QString>>
WidgetsSettingsSection::firstWidgetOfType(const std::vector<WidgetStackConfig>& stacks, const QString& typeId) {
    // The order of the stacks given decides between several matches. With displayedStacks as
    // input, a stack in a dock wins over one that is in none.
    for (const WidgetStackConfig& stack : stacks) {
        if (!isListed(stack)) continue;
        for (const WidgetInstance& instance : stack.widgetInstances)
            if (instance.typeId == typeId) return std::pair{stack.id, instance.id};
    }
    return std::nullopt;
}

void WidgetsSettingsSection::revealBySearch(const std::optional<QString>& target) {
    if (!target) return;
    if (target->startsWith(stackTargetPrefix)) {
        const QString stackId = target->mid(stackTargetPrefix.size());
        const std::vector<WidgetStackConfig> stacks = displayedStacks();
        // The Trash's and try-outs' stacks are not listed, so they are not found either.
        const bool listed = !stackId.isEmpty() && std::any_of(stacks.begin(), stacks.end(),
                                                              [&](const auto& stack) { return stack.id == stackId; });
        // An unknown id must not reach select, which would fall back to the first stack and so
        // change the selection.
        if (listed) select(stackId);
        return;
    }
    const std::optional<QString> type = SettingsSearchCatalog::widgetTypeOfOptionRow(*target);
    if (!type) return;
    const std::optional<std::pair<QString, QString>> found = firstWidgetOfType(displayedStacks(), *type);
    if (!found) return;
    // The stack comes first: switching the editor to another stack resets its widget selection,
    // which would undo a widget chosen earlier.
    select(found->first);
    if (m_editor) m_editor->setSelectedWidgetId(found->second);
}

std::vector<WidgetStackConfig> WidgetsSettingsSection::displayedStacks() const {
    return listedStacks(placedStacks());
}

QSet<QString> WidgetsSettingsSection::placedStacks() const {
    // One pass over the profiles, however many there are and however many stacks ask.
    QSet<QString> placed;
    if (!m_profiles) return placed;
    // Disabled profiles are skipped, so a stack pinned only in one of them counts as not placed. A
    // stack pinned in several profiles is entered once.
    for (const DockProfile& profile : m_profiles->profiles()) {
        if (!profile.isEnabled) continue;
        for (const DockItem& item : profile.configuration.pinnedItems)
            if (item.kind == DockItem::Kind::widgetStackReference) placed.insert(item.itemId);
    }
    return placed;
}

std::vector<WidgetStackConfig> WidgetsSettingsSection::listedStacks(const QSet<QString>& placed) const {
    if (!m_profiles) return {};
    std::vector<WidgetStackConfig> inDock;
    std::vector<WidgetStackConfig> others;
    // Splits the library in two and joins the halves, keeping the library's order within each. A
    // library of A, B, C with B and C placed is listed as B, C, A.
    for (const WidgetStackConfig& stack : m_profiles->widgetStackLibrary()) {
        if (!isListed(stack)) continue;
        (placed.contains(stack.id) ? inDock : others).push_back(stack);
    }
    inDock.insert(inDock.end(), others.begin(), others.end());
    return inDock;
}

const WidgetStackConfig* WidgetsSettingsSection::listedStack(const QString& id) const {
    // The pointer leads into m_listed and is good only until stacksChanged next replaces that
    // vector, so callers use it at once and don't store it.
    const auto found = m_listedOffsets.find(id);
    return found == m_listedOffsets.end() ? nullptr : &m_listed[std::size_t(*found)];
}

void WidgetsSettingsSection::select(const std::optional<QString>& stackId) {
    // Also ends the round trip when setSelection below makes the list report the same id back.
    if (m_selection == stackId) return;
    m_selection = stackId;
    // A click changes no stack: the rows stay as they are.
    keepSelectionValid(m_listed);
    m_stackList->setSelection(m_selection);
    showEditor(m_listed);
}

void WidgetsSettingsSection::keepSelectionValid(const std::vector<WidgetStackConfig>& stacks) {
    const bool listed = m_selection && std::any_of(stacks.begin(), stacks.end(), [&](const WidgetStackConfig& stack) {
                            return stack.id == *m_selection;
                        });
    if (!listed) m_selection = stacks.empty() ? std::nullopt : std::optional<QString>(stacks.front().id);
}

void WidgetsSettingsSection::stacksChanged() {
    // The order counts: placement decides the listing, the listing fills the offsets, and setItems
    // then builds rows and keys from all three.
    m_placed = placedStacks();
    m_listed = listedStacks(m_placed);
    m_listedOffsets.clear();
    QStringList ids;
    for (std::size_t offset = 0; offset < m_listed.size(); ++offset) {
        ids << m_listed[offset].id;
        m_listedOffsets.insert(m_listed[offset].id, qsizetype(offset));
    }
    keepSelectionValid(m_listed);
    // Rows whose title, count, face or placement changed are built anew.
    m_stackList->setItems(ids);
    m_stackList->setSelection(m_selection);
    showEditor(m_listed);
}

void WidgetsSettingsSection::addStack() {
    if (!m_profiles) return;
    const WidgetStackConfig stack = m_profiles->createWidgetStack();
    // select checks against m_listed, so the new stack is chosen only once stacksChanged has taken
    // it in. Until then the choice would fall to the first listed stack.
    select(stack.id);
}

void WidgetsSettingsSection::moveStacks(const std::set<int>& offsets, int destination) {
    if (!m_profiles) return;
    QStringList ids;
    // Offsets and destination count in the displayed order, not the library's. With A, B, C, D
    // shown, moving offset 0 to destination 3 gives B, C, A, D. The ids passed on cover the listed
    // stacks only.
    for (const WidgetStackConfig& stack : movedElements(displayedStacks(), offsets, destination))
        ids << stack.id;
    m_profiles->reorderWidgetStacks(ids);
}

void WidgetsSettingsSection::deleteStacks(const std::set<int>& offsets) {
    // The offsets are resolved to stacks before the first alert: each deletion shortens the list.
    const std::vector<WidgetStackConfig> stacks = displayedStacks();
    // These are copies, so they stay usable while confirmed deletions replace m_listed between
    // alerts.
    std::vector<WidgetStackConfig> named;
    for (const int offset : offsets)
        if (offset >= 0 && offset < int(stacks.size())) named.push_back(stacks[offset]);
    // The alert waits in a nested loop: the window (and this section with it) may close meanwhile.
    const QPointer<WidgetsSettingsSection> self(this);
    for (const WidgetStackConfig& stack : named) {
        // The window is the alert's parent and may delete it while it runs. The pointer is then
        // null, which counts as not confirmed, and deleting null does nothing.
        const QPointer<QMessageBox> alert =
            new QMessageBox(QMessageBox::Warning, QString(),
                            SafeLocalizedFormat::format("Delete \"%@\"?", tunewell::shownText(stack.displayTitle())),
                            QMessageBox::NoButton, window());
        // A stack's title is the user's own text, shown as it is.
        alert->setTextFormat(Qt::PlainText);
        alert->setInformativeText(text("The stack and its widget settings are removed from every dock profile. This "
                                       "cannot be undone.",
                                       "Delete widget stack confirmation message"));
        QPushButton* confirm =
            alert->addButton(text("Delete", "Delete widget stack button"), QMessageBox::DestructiveRole);
        alert->addButton(text("Cancel", "Default cancel alert button"), QMessageBox::RejectRole);
        alert->setDefaultButton(confirm);
        tunewell::SettingsKit::runAlert(*alert);
        const bool confirmed = alert && alert->clickedButton() == confirm;
        delete alert.data();
        // Checked before any member is used, since this section may be gone once the nested loop
        // returns.
        if (!self) return;
        if (confirmed) deleteStack(stack.id);
    }
}

void WidgetsSettingsSection::deleteStack(const QString& stackId) {
    // Set before the library changes, because the manager's signal may already refill the list
    // during deleteWidgetStack.
    m_stackList->animateNextChange(deleteResponse, 0.85);
    if (m_selection == stackId) m_selection.reset();
    if (m_profiles) m_profiles->deleteWidgetStack(stackId);
    // Run directly as well, so that the list and editor are current on return. The cleared
    // selection falls to the first remaining stack.
    stacksChanged();
}

void WidgetsSettingsSection::showEditor(const std::vector<WidgetStackConfig>& stacks) {
    const auto selected = std::find_if(stacks.begin(), stacks.end(), [&](const WidgetStackConfig& stack) {
        return m_selection && stack.id == *m_selection;
    });
    m_noStack->setHidden(selected != stacks.end());
    if (selected == stacks.end()) {
        if (m_editor) {
            // Hidden at once so that it doesn't stand beside the placeholder, but destroyed later,
            // as this may run inside a call that the editor itself started.
            m_editor->hide();
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        return;
    }
    // One editor serves every stack: another stack starts afresh at its first widget (the editor resets its
    // selection), while the lists it holds of the profiles are kept rather than built again for each click.
    if (m_editor) {
        const bool otherStack = m_editor->config().id != selected->id;
        m_editor->setConfig(*selected);
        // The search target names the stack shown, so it has to move along when the editor turns
        // to another one.
        if (otherStack) tunewell::settingsSearchTarget(m_editor, stackTargetPrefix + selected->id);
        return;
    }
    DockProfileManager* profiles = m_profiles;
    WidgetStackDetailEditor::Services services = m_services;
    // The editor gets the manager this page uses, whatever the services passed in carried, so both
    // work on one library.
    services.profiles = profiles;
    m_editor = new WidgetStackDetailEditor(
        *selected,
        [profiles](const WidgetStackConfig& stack) {
            if (profiles) profiles->saveWidgetStack(stack);
        },
        services,
        [this] {
            // After the editor's own alert has returned: the stack it shows then goes.
            const QString stackId = m_editor ? m_editor->config().id : QString();
            QMetaObject::invokeMethod(
                this, [this, stackId] { deleteStack(stackId); }, Qt::QueuedConnection);
        });
    m_detail->layout()->addWidget(m_editor);
    tunewell::settingsSearchTarget(m_editor, stackTargetPrefix + selected->id);
}

} // namespace quayline
