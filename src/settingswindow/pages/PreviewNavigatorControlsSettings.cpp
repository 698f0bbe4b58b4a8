/*
 * Lets the user give preview actions a key, an action and an on/off state, one row per default
 * binding. The stored list is the single source: a row reads its binding by id each time and
 * writes the whole list back through setBinding(). The settings' change signal then refreshes all
 * rows, as a key taken in one row can start or end a conflict in another. Each key is also
 * mirrored into the shortcut store under a name made from the binding's id. Showing the page
 * repairs the stored list first, then mirrors and refreshes.
 */
#include "settingswindow/pages/PreviewNavigatorControlsSettings.h"

#include "dock/bar/InitializerShortcutDefinition.h"
#include "model/PreviewKeyBindingKeys.h"
#include "model/WindowAction.h"
#include "model/WindowCycleKeyCodes.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/KeyboardShortcutStatusBadge.h"
#include "settingswindow/controls/SingleKeyRecorder.h"
#include "settingswindow/controls/SingleKeyRecorderButton.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {
namespace {

using Row = PreviewNavigatorControlsSettings::PreviewKeyboardActionBindingRow;

std::vector<PreviewKeyboardActionBinding> storedBindings() {
    return SettingsStore::read(SettingsKeys::previewKeyboardActionBindings());
}

// reconcile() returns a list only when the stored one needs repair. This function writes nothing;
// setBinding() and showEvent() do the storing.
std::vector<PreviewKeyboardActionBinding> mergedBindings() {
    std::vector<PreviewKeyboardActionBinding> bindings = storedBindings();
    if (auto repaired = PreviewKeyboardActionBinding::reconcile(bindings)) return std::move(*repaired);
    return bindings;
}

// Just the id and key code are taken from the binding, so a disabled binding is mirrored as well.
void mirrorBinding(const PreviewKeyboardActionBinding& binding) {
    InitializerShortcuts::storeShortcut(InitializerShortcuts::previewKeyboardActionShortcutName(int(binding.id)),
                                        binding.keyCode, 0, false);
}

} // namespace

Row::PreviewKeyboardActionBindingRow(platform::KeyTap* keyTap, std::int64_t id, QWidget* parent)
    : QWidget(parent)
    , m_id(id)
    , m_enabled(new tunewell::SettingsSwitch)
    , m_action(new QComboBox)
    , m_badge(new KeyboardShortcutStatusBadge(
          tr("Conflict", "Keyboard shortcut conflict status label"),
          tr("This key is already used by navigation, confirm, cancel, or another preview action.",
             "Keyboard shortcut conflict help"))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_enabled);
    for (const WindowAction& action : WindowAction::all())
        m_action->addItem(action.title(), int(action.action()));
    m_action->setFixedWidth(190);
    layout->addWidget(m_action);
    // The recorder gets callbacks, not values, so it works on the stored binding. Each setter
    // reads the binding afresh and changes one field, which keeps an edit made elsewhere to the
    // other fields.
    SingleKeyRecorder::Binding key;
    key.keyCode = [this] { return binding().keyCode; };
    key.setKeyCode = [this](std::uint16_t code) {
        PreviewKeyboardActionBinding changed = binding();
        changed.keyCode = code;
        setBinding(changed);
    };
    key.isEnabled = [this] { return binding().isEnabled; };
    key.setEnabled = [this](bool on) {
        PreviewKeyboardActionBinding changed = binding();
        changed.isEnabled = on;
        setBinding(changed);
    };
    m_key = new SingleKeyRecorder(keyTap, key, [this](std::uint16_t code) { return keyConflicts(code); });
    layout->addWidget(m_key);
    layout->addWidget(m_badge);
    // refresh() casts graphicsEffect() to this type without a check, so the effect must be set
    // before the first refresh and not be replaced by another kind.
    setGraphicsEffect(new QGraphicsOpacityEffect);

    connect(m_enabled, &QAbstractButton::toggled, this, [this](bool on) {
        PreviewKeyboardActionBinding changed = binding();
        // A state that is already stored causes no write.
        if (changed.isEnabled == on) return;
        changed.isEnabled = on;
        setBinding(changed);
    });
    // activated comes only from a user's choice, not from setCurrentIndex(), so refresh() can set
    // the index without a write.
    connect(m_action, &QComboBox::activated, this, [this](int index) {
        PreviewKeyboardActionBinding changed = binding();
        changed.action = PreviewAction(m_action->itemData(index).toInt());
        setBinding(changed);
    });
    refresh();
}

// Looks in the stored list first, then among the defaults, and ends with an empty binding, so
// callers get a value even when the id is unknown.
PreviewKeyboardActionBinding Row::binding() const {
    const std::vector<PreviewKeyboardActionBinding> stored = storedBindings();
    const auto found = std::find_if(stored.cbegin(), stored.cend(), [this](const auto& b) { return b.id == m_id; });
    if (found != stored.cend()) return *found;
    for (const PreviewKeyboardActionBinding& fallback : PreviewKeyboardActionBinding::defaultBindings())
        if (fallback.id == m_id) return fallback;
    return {};
}

// Replaces the entry with the same id or adds it, then sorts by id: ids 0 and 2 stored plus a new
// 1 are written as 0, 1, 2. The rows are not refreshed here; that is left to the change signal.
void Row::setBinding(const PreviewKeyboardActionBinding& binding) {
    std::vector<PreviewKeyboardActionBinding> bindings = mergedBindings();
    const auto found =
        std::find_if(bindings.begin(), bindings.end(), [&binding](const auto& b) { return b.id == binding.id; });
    if (found != bindings.end())
        *found = binding;
    else
        bindings.push_back(binding);
    std::stable_sort(bindings.begin(), bindings.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    SettingsStore::write(SettingsKeys::previewKeyboardActionBindings(), bindings);
}

// Reserved keys conflict whatever the rows hold. Otherwise only other, enabled rows count: key 40
// here conflicts with an enabled row on 40, but not once that row is switched off.
bool Row::keyConflicts(std::uint16_t keyCode) const {
    if (PreviewNavigatorControlsSettings::reservedKeyCodes().contains(keyCode)) return true;
    const std::vector<PreviewKeyboardActionBinding> all = storedBindings();
    return std::any_of(all.cbegin(), all.cend(), [&](const auto& other) {
        return other.id != m_id && other.isEnabled && other.keyCode == keyCode;
    });
}

// A disabled row shows no conflict, so two rows sharing a key both show the badge only while both
// are on.
bool Row::showsConflict() const {
    const PreviewKeyboardActionBinding current = binding();
    return current.isEnabled && keyConflicts(current.keyCode);
}

void Row::mirror() const {
    mirrorBinding(binding());
}

void Row::refresh() {
    const PreviewKeyboardActionBinding current = binding();
    // Keeps setChecked() from running the toggled handler for a value that was just read from the
    // settings.
    const QSignalBlocker blockSwitch(m_enabled);
    m_enabled->setChecked(current.isEnabled);
    // findData() gives -1 for an action the list does not offer, which leaves the box without a
    // selection.
    m_action->setCurrentIndex(m_action->findData(int(current.action)));
    m_key->refresh();
    m_badge->setVisible(showsConflict());
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(current.isEnabled ? 1.0 : 0.6);
    // Mirrors only when the key differs from the last one mirrored, so a change of action or state
    // does not write the shortcut again.
    if (current.keyCode != m_mirroredKey) {
        m_mirroredKey = current.keyCode;
        mirror();
    }
}

PreviewNavigatorControlsSettings::PreviewNavigatorControlsSettings(platform::KeyTap* keyTap, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // The rows are fixed by the default ids at construction; a stored binding with another id gets
    // no row.
    for (const PreviewKeyboardActionBinding& binding : PreviewKeyboardActionBinding::defaultBindings()) {
        auto* row = new Row(keyTap, binding.id);
        rows->addWidget(row, 0, Qt::AlignRight);
        m_rows.push_back(row);
    }
    auto* settingsRow = new tunewell::SettingsRow(
        tr("Preview Navigator Actions", "Settings control title"),
        tr("Assign up to three keys for actions while previews are open", "Settings control description"), column);
    const QString id = QStringLiteral("interactions.previewNavigatorActions");
    tunewell::settingsSearchTarget(settingsRow, id);
    tunewell::settingsNewBadge(settingsRow, id);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsRow);

    // The member owns the signal's sender, so the rows follow the setting for as long as it lives.
    m_changes = SettingsStore::changes({&SettingsKeys::previewKeyboardActionBindings()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, [this] {
        for (Row* row : m_rows)
            row->refresh();
    });
}

PreviewNavigatorControlsSettings::~PreviewNavigatorControlsSettings() = default;

// The three fixed codes are in the set at all times. The confirm and back keys are read at each
// call and left out when unset.
std::set<std::uint16_t> PreviewNavigatorControlsSettings::reservedKeyCodes() {
    std::set<std::uint16_t> codes{53, 123, 124};
    if (const auto confirm = currentWindowCycleConfirmKeyCode()) codes.insert(*confirm);
    if (const auto back = KeyboardShortcutRegistry::shortcut(windowCycleBackKeyName())) codes.insert(back->keyCode);
    return codes;
}

void PreviewNavigatorControlsSettings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const std::vector<PreviewKeyboardActionBinding> stored = storedBindings();
    // The repaired list is stored before mirroring and refreshing, since the rows read the stored
    // list directly.
    if (auto repaired = PreviewKeyboardActionBinding::reconcile(stored))
        SettingsStore::write(SettingsKeys::previewKeyboardActionBindings(), *repaired);
    // Mirrors every binding without comparing with the last mirrored key, so the shortcut store
    // matches the list even where no row has seen a change.
    for (const PreviewKeyboardActionBinding& binding : mergedBindings())
        mirrorBinding(binding);
    for (Row* row : m_rows)
        row->refresh();
}

} // namespace quayline
