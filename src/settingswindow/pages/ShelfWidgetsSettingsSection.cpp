/*
 * Builds the rows for how the shelf's widget stacks line up and which ones it shows, and turns
 * edits of the list into writes of the stored ids. Nothing is cached: addedStacks() joins the
 * stored ids with the profile manager's library on every call, and rows, row keys and the add menu
 * are derived from it or from the same two sources. An edit writes a whole id list and then calls
 * sync(), which also runs when the store or the stack library reports a change. Only the selected
 * row and the last animation are kept as view state.
 */
#include "settingswindow/pages/ShelfWidgetsSettingsSection.h"

#include "core/ScaledAnimations.h"
#include "kit/SettingsListAddMenu.h"
#include "kit/SettingsRelatedLink.h"
#include "model/DockProfileManager.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "settingswindow/pages/WidgetStackListRow.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsViewMarks.h"

#include <QJsonDocument>
#include <QMenu>

#include <algorithm>

namespace quayline {
namespace {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

// The trash stack is matched by its whole id, trial stacks by how the id begins: "trial-7" is
// refused, while "my-trial-7" passes if the stack has at least one widget instance.
bool shelfCanShow(const WidgetStackConfig& stack) {
    return stack.id != QLatin1String("default-trash") && !stack.id.startsWith(QLatin1String("trial-")) &&
           !stack.widgetInstances.empty();
}

// A row stands for one occurrence of an added stack: an id stored twice has two rows.
QStringList shelfStackIdentifiers(const std::vector<WidgetStackConfig>& added) {
    // The order of `added` is kept, so the position of an identifier in the result is used as the
    // offset of its stack in `added`. Both stackRow() and the row key look stacks up that way and
    // must build the two lists from the same addedStacks() result.
    std::vector<QString> ids;
    ids.reserve(added.size());
    for (const WidgetStackConfig& stack : added)
        ids.push_back(stack.id);
    return occurrenceIdentifiers(ids);
}

} // namespace

ShelfWidgetsSettingsSection::ShelfWidgetsSettingsSection(DockProfileManager* profiles,
                                                         MarketplaceWidgetDetailView::LivePreview livePreview,
                                                         QWidget* parent)
    : tunewell::SettingsSection(text("Widgets", "Settings section title"), parent)
    , m_profiles(profiles ? profiles : DockProfileManager::shared())
    , m_livePreview(std::move(livePreview)) {
    m_alignment = boundPicker(Keys::shelfWidgetsAlignment(), "shelfWidgets.alignment", controlTitle("Alignment"),
                              description("How widgets line up when they don't fill the section"));
    addRow(m_alignment);

    m_list = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& offsets, int destination) { moveStacks(offsets, destination); },
        [this](const QString& identifier) { return stackRow(identifier); });
    m_list->setSelectionEnabled(true);
    m_list->setDeleteHandler([this](const std::set<int>& offsets) { deleteStacks(offsets); });
    m_list->setEmptyState(new tunewell::SettingsEmptyState(
        QStringLiteral("square.grid.2x2"), text("No widget stacks added", "Shelf widgets list empty state"),
        std::nullopt));
    m_addMenu = new SettingsListAddMenu(text("Add Widget Stack", "Settings control title"),
                                        [this](QMenu& menu) { buildAddMenu(menu); });
    m_list->setAddControl(m_addMenu);
    // A row is kept while its stack stays as it is.
    m_list->setRowKey([this](const QString& identifier) {
        // The key is the stack's whole JSON, so an edit anywhere in the stack changes it even
        // though the identifier stays the same. An identifier that is no longer listed gets an
        // empty key.
        const std::vector<WidgetStackConfig> added = addedStacks();
        const qsizetype offset = shelfStackIdentifiers(added).indexOf(identifier);
        if (offset < 0) return QByteArray();
        return QJsonDocument(added[std::size_t(offset)].toJson()).toJson(QJsonDocument::Compact);
    });
    // What is remembered here is a row identifier, not a bare stack id, so two rows of one stack
    // can be told apart. sync() compares it with the new identifiers.
    connect(m_list, &tunewell::SettingsItemList::selectionChanged, this,
            [this](const std::optional<QString>& identifier) { m_selectedStackId = identifier; });
    addRow(marked(m_list, "shelfWidgets.stacks"));

    m_stacksLink = new SettingsRelatedLink(
        text("Create and edit widget stacks", "Link to widget stack settings"), QStringLiteral("square.grid.2x2"),
        SettingsRelatedLink::Tab{stacksPage, QStringLiteral("widgets.widgetStacks")});
    addRow(m_stacksLink);

    // Watches the two stored settings. Edits to the stacks themselves don't touch these keys,
    // which is why the library signal is connected as well.
    m_changes = SettingsStore::changes({&Keys::shelfWidgetsAlignment(), &Keys::shelfWidgetStackIds()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &ShelfWidgetsSettingsSection::sync);
    if (m_profiles)
        connect(m_profiles, &DockProfileManager::widgetStackLibraryChanged, this, &ShelfWidgetsSettingsSection::sync);
    // Fills the picker and the list for the first time, so it has to come after both have been
    // created.
    sync();
}

// Defined here, where SettingsChanges is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
ShelfWidgetsSettingsSection::~ShelfWidgetsSettingsSection() = default;

std::vector<WidgetStackConfig> ShelfWidgetsSettingsSection::availableStacks() const {
    std::vector<WidgetStackConfig> available;
    if (!m_profiles) return available;
    for (const WidgetStackConfig& stack : m_profiles->widgetStackLibrary())
        if (shelfCanShow(stack)) available.push_back(stack);
    return available;
}

// The stored ids lead, not the library. With "a", "x", "a" stored and no showable stack "x", the
// result is the stack "a" twice, so offsets in this list can differ from offsets in the stored
// ids.
std::vector<WidgetStackConfig> ShelfWidgetsSettingsSection::addedStacks() const {
    const std::vector<WidgetStackConfig> available = availableStacks();
    std::vector<WidgetStackConfig> added;
    for (const QString& id : SettingsStore::read(Keys::shelfWidgetStackIds())) {
        const auto found = std::find_if(available.begin(), available.end(),
                                        [&id](const WidgetStackConfig& stack) { return stack.id == id; });
        if (found != available.end()) added.push_back(*found);
    }
    return added;
}

std::vector<WidgetStackConfig> ShelfWidgetsSettingsSection::stacksNotAdded() const {
    // Compares with the raw stored ids, not with addedStacks(), so a stack counts as added as soon
    // as its id is stored.
    const std::vector<QString> stored = SettingsStore::read(Keys::shelfWidgetStackIds());
    std::vector<WidgetStackConfig> left;
    for (const WidgetStackConfig& stack : availableStacks())
        if (std::find(stored.begin(), stored.end(), stack.id) == stored.end()) left.push_back(stack);
    return left;
}

std::optional<double> ShelfWidgetsSettingsSection::listAnimation() {
    return ScaledAnimations::scaledByGlobalSpeed(listResponse, ScaledAnimations::currentSpeed());
}

// Appends without looking for duplicates. The add menu offers only stacks whose ids aren't stored;
// another caller passing a stored id gets a second row for it.
void ShelfWidgetsSettingsSection::addStack(const QString& id) {
    std::vector<QString> ids = SettingsStore::read(Keys::shelfWidgetStackIds());
    ids.push_back(id);
    m_lastListAnimation = listAnimation();
    // Requested before the write, because the rows change in sync(), which is called below and is
    // also connected to the store's change signal.
    m_list->animateNextChange(listResponse, listDampingFraction);
    SettingsStore::write(Keys::shelfWidgetStackIds(), ids);
    sync();
}

void ShelfWidgetsSettingsSection::moveStacks(const std::set<int>& offsets, int destination) {
    // The shown stacks are stored: ids without a stack go with this store.
    std::vector<QString> ids;
    // The offsets count shown rows, so they are applied to addedStacks(). Applied to the stored
    // ids, they would hit the wrong entry whenever an id without a stack comes earlier.
    for (const WidgetStackConfig& stack : movedElements(addedStacks(), offsets, destination))
        ids.push_back(stack.id);
    SettingsStore::write(Keys::shelfWidgetStackIds(), ids);
    sync();
}

// Row offsets are first turned into stack ids, and the stored list is then filtered by id. With
// "a", "x", "b", "a" stored and "x" without a stack, deleting row 0 leaves "x", "b": both
// occurrences of "a" go, and the unshown "x" stays.
void ShelfWidgetsSettingsSection::deleteStacks(const std::set<int>& offsets) {
    const std::vector<WidgetStackConfig> added = addedStacks();
    std::set<QString> removed;
    for (const int offset : offsets)
        if (offset >= 0 && offset < int(added.size())) removed.insert(added[std::size_t(offset)].id);
    // Leaves before an animation is requested, so offsets that are all out of range neither write
    // the store nor animate some later, unrelated change.
    if (removed.empty()) return;
    std::vector<QString> ids = SettingsStore::read(Keys::shelfWidgetStackIds());
    std::erase_if(ids, [&removed](const QString& id) { return removed.contains(id); });
    m_lastListAnimation = listAnimation();
    m_list->animateNextChange(listResponse, listDampingFraction);
    SettingsStore::write(Keys::shelfWidgetStackIds(), ids);
    sync();
}

void ShelfWidgetsSettingsSection::buildAddMenu(QMenu& menu) {
    const std::vector<WidgetStackConfig> left = stacksNotAdded();
    if (left.empty()) {
        // The disabled entry only explains why there is nothing to choose; it has no action
        // connected.
        menu.addAction(text("All stacks added", "Shelf widgets add menu empty state"))->setEnabled(false);
        return;
    }
    for (const WidgetStackConfig& stack : left) {
        // Copied for the lambda, since `stack` refers into the local list, which is gone by the
        // time the entry is triggered.
        const QString id = stack.id;
        QAction* entry = menu.addAction(tunewell::shownText(stack.displayTitle()));
        connect(entry, &QAction::triggered, this, [this, id] { addStack(id); });
    }
}

QWidget* ShelfWidgetsSettingsSection::stackRow(const QString& identifier) const {
    const std::vector<WidgetStackConfig> added = addedStacks();
    const qsizetype offset = shelfStackIdentifiers(added).indexOf(identifier);
    // The list asks for rows by identifier, and the stack is looked up afresh, so an identifier
    // without a stack by now still has to yield a widget: a blank one.
    if (offset < 0) return new QWidget;
    return new WidgetStackListRow(added[std::size_t(offset)], false, m_livePreview);
}

void ShelfWidgetsSettingsSection::sync() {
    m_alignment->setSelection(int(SettingsStore::read(Keys::shelfWidgetsAlignment())));
    // Rows whose stack changed are built again; the others stay.
    const QStringList identifiers = shelfStackIdentifiers(addedStacks());
    m_list->setItems(identifiers);
    // The selection survives a rebuild as long as its row is still listed. Otherwise it is cleared
    // first, so the list isn't told to select a row it no longer has.
    if (m_selectedStackId && !identifiers.contains(*m_selectedStackId)) m_selectedStackId.reset();
    m_list->setSelection(m_selectedStackId);
}

} // namespace quayline
