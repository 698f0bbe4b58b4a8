/*
 * Keeps a selectable list of slots and a detail area in step with the stored configuration.
 * Adding, deleting and moving each read the stored slots, change a copy and pass it to store,
 * which writes it back and refreshes; changes made elsewhere reach the same refresh through an
 * observation. The slot being edited is remembered by id instead of index, so it stays the same
 * slot when the order changes.
 */
#include "settingswindow/pages/ActionButtonSettingsSection.h"

#include "model/ActionButtonKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/ActionButtonListRow.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsList.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsViewMarks.h"

#include <QUuid>
#include <QVBoxLayout>

namespace quayline {

namespace {

ActionButtonConfiguration configuration() {
    return SettingsStore::read(SettingsKeys::actionButtonConfiguration());
}

ActionButtonItem newSlot() {
    ActionButtonItem item;
    // Ids are compared as plain strings, so the form matters: no braces, capital letters.
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    item.action = ActionButtonAction::none();
    item.showsInControlPanel = true;
    item.confirmsDestructiveAction = true;
    return item;
}

} // namespace

ActionButtonSettingsSection::ActionButtonSettingsSection(SlotEditor slotEditor, QWidget* parent)
    : QWidget(parent)
    , m_slotEditorFactory(std::move(slotEditor)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    //: Quick Actions settings note
    m_note = new tunewell::SettingsNote(
        translatedText("Quick Actions fill a single row at the foot of the Control Center; past eight, the last cell "
                       "opens a page with the rest. To put them on the dock itself, add a Quick Actions widget to a "
                       "widget stack."),
        QStringLiteral("info.circle"), tunewell::SettingsNote::NoteStyle::info);
    tunewell::settingsSearchTarget(m_note, QStringLiteral("controlCenter.quickActions"));
    tunewell::settingsNewBadge(m_note, QStringLiteral("controlCenter.quickActions"));
    layout->addWidget(m_note);

    m_list = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fill,
        [this](const std::set<int>& offsets, int destination) { moveSlots(offsets, destination); },
        [](const QString& identifier) -> QWidget* {
            // The list knows just the ids, so the row looks its item up in the configuration as
            // stored now. An id that is no longer there gets an empty widget instead of a null
            // pointer.
            for (const ActionButtonItem& item : configuration().buttons)
                if (item.id == identifier) return new ActionButtonListRow(item, true);
            return new QWidget;
        });
    m_list->setSelectionEnabled(true);
    m_list->setDeleteHandler([this](const std::set<int>& offsets) { deleteSlots(offsets); });
    m_list->setAddControl(new tunewell::SettingsListAddButton(translatedText("Add Slot"), [this] { addSlot(); }));
    connect(m_list, &tunewell::SettingsItemList::selectionChanged, this,
            [this](const std::optional<QString>& identifier) {
                // The list already shows this selection, so only the id and the detail need to
                // follow.
                m_editingSlotId = identifier;
                showDetail();
            });
    m_detail = new QWidget;
    // The layout installs itself on m_detail; showDetail later fetches it with layout() and relies
    // on it being there.
    new QVBoxLayout(m_detail);
    layout->addWidget(new tunewell::SettingsListDetailPanel(220, {std::nullopt, 300}, m_list, m_detail));

    m_observation = SettingsStore::observe(SettingsKeys::actionButtonConfiguration(), {}, [this](const auto& change) {
        // Runs the refresh in this widget's thread, posted if the notice comes from another one;
        // notices marked isPrior are skipped.
        if (!change.isPrior) QMetaObject::invokeMethod(this, [this] { refresh(); });
    });
    refresh();
}

ActionButtonSettingsSection::~ActionButtonSettingsSection() = default;

void ActionButtonSettingsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A slot chosen before is kept when the section is shown again; the first slot is opened only
    // if none is being edited.
    if (m_editingSlotId) return;
    const ActionButtonConfiguration config = configuration();
    if (!config.buttons.empty()) edit(config.buttons.front().id);
}

void ActionButtonSettingsSection::addSlot() {
    std::vector<ActionButtonItem> buttons = configuration().buttons;
    buttons.push_back(newSlot());
    store(std::move(buttons));
}

void ActionButtonSettingsSection::deleteSlots(const std::set<int>& offsets) {
    const std::vector<ActionButtonItem> buttons = configuration().buttons;
    // The edited id has to be cleared before store, whose refresh would otherwise select the
    // deleted slot again. Offsets outside the list are ignored in this loop.
    for (const int offset : offsets)
        if (offset >= 0 && offset < int(buttons.size()) && m_editingSlotId == buttons[offset].id)
            m_editingSlotId.reset();
    store(withoutElements(buttons, offsets));
}

void ActionButtonSettingsSection::moveSlots(const std::set<int>& offsets, int destination) {
    store(movedElements(configuration().buttons, offsets, destination));
}

void ActionButtonSettingsSection::edit(const std::optional<QString>& slotId) {
    // Set before the selection, so that a selectionChanged raised by setSelection would find the
    // same id already in place.
    m_editingSlotId = slotId;
    m_list->setSelection(slotId);
    showDetail();
}

std::optional<int> ActionButtonSettingsSection::selectedSlotIndex() const {
    if (!m_editingSlotId) return std::nullopt;
    const std::vector<ActionButtonItem> buttons = configuration().buttons;
    for (int index = 0; index < int(buttons.size()); ++index)
        if (buttons[index].id == *m_editingSlotId) return index;
    // Reached when the edited slot has been removed from the configuration by someone else;
    // showDetail then falls back to the placeholder.
    return std::nullopt;
}

void ActionButtonSettingsSection::store(std::vector<ActionButtonItem> buttons) {
    ActionButtonConfiguration config = configuration(); // slimLayout goes back as it was read
    config.buttons = std::move(buttons);
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), config);
    refresh();
}

void ActionButtonSettingsSection::refresh() {
    QStringList identifiers;
    for (const ActionButtonItem& item : configuration().buttons)
        identifiers << item.id;
    // Compares ids in order: an added, removed or moved slot resets the list, a change inside a
    // slot does not.
    if (identifiers != m_list->items()) m_list->setItems(identifiers);
    m_list->setSelection(m_editingSlotId);
    showDetail();
}

void ActionButtonSettingsSection::showDetail() {
    const std::optional<int> index = selectedSlotIndex();
    const std::optional<QString> wanted = index ? m_editingSlotId : std::nullopt;
    // The editor belongs to its slot: another slot gets a fresh one, a moved slot keeps its own.
    if (wanted && wanted == m_shownEditorId && m_editor) return;
    QLayout* layout = m_detail->layout();
    // takeAt hands over only the layout item, which is deleted at once. Its widget goes through
    // deleteLater, because the editor being replaced may still be on the call stack.
    while (QLayoutItem* child = layout->takeAt(0)) {
        if (QWidget* view = child->widget()) view->deleteLater();
        delete child;
    }
    m_editor = nullptr;
    m_shownEditorId = wanted;
    if (wanted) {
        // The index is right at this moment and may be out of date after a later move, so an
        // editor that lives on has to find its slot by other means.
        m_editor = m_slotEditorFactory ? m_slotEditorFactory(*index) : new QWidget;
        layout->addWidget(m_editor);
        return;
    }
    auto* placeholder =
        new tunewell::SettingsTintedLabel(translatedText("Select a slot to edit"), tunewell::SettingsTint::secondary);
    placeholder->setAlignment(Qt::AlignCenter);
    layout->addWidget(placeholder);
}

} // namespace quayline
