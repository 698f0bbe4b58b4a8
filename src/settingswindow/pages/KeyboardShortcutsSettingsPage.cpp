/*
 * Builds the page of keyboard shortcut controls and keeps it in step with the settings store and
 * the dock profiles. The constructor creates the fixed rows, whose toggles and pickers write
 * straight to the store. A change signal from the store or from the profile manager runs sync(),
 * which reads the values back and sets selections, texts and visibility. The rows for direct
 * profile shortcuts are created and deleted later, in rebuildDirectProfileRows(). The page
 * remembers the modifier, the modifier-dependent texts and the profile ids it last applied, so a
 * repeated sync() can skip that work.
 */
#include "settingswindow/pages/KeyboardShortcutsSettingsPage.h"

#include "dock/bar/InitializerShortcutDefinition.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/DockProfileManager.h"
#include "model/PreviewKeyboardActionBinding.h"
#include "platform/KeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SwitcherFeatureNames.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/controls/ResettableKeyboardShortcutRecorder.h"
#include "settingswindow/controls/SingleKeyRecorder.h"
#include "settingswindow/pages/PreviewNavigatorControlsSettings.h"
#include "settingswindow/pages/PreviewNavigatorKeyRecorders.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {
namespace {

using tunewell::SettingsNote;
namespace Recorders = PreviewNavigatorKeyRecorders;

constexpr int insetOfSubrows = 18;
constexpr int insetOfProfileRows = 24;

// Tags the widget with one id for both the settings search and the new badge, and returns the same
// widget so the call can wrap an expression. row() later finds widgets by this id.
QWidget* marked(QWidget* view, const QString& id) {
    tunewell::settingsSearchTarget(view, id);
    tunewell::settingsNewBadge(view, id);
    return view;
}

// Makes a plain container and hands its layout back through rows. The layout belongs to the
// returned view, so the pointer is good for as long as that view lives.
QWidget* column(QVBoxLayout*& rows) {
    auto* view = new QWidget;
    rows = new QVBoxLayout(view);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    return view;
}

// A labelled tool button that opens its menu at once. Qt draws the menu's arrow inside such a button, over the
// label's end, and leaves room for the arrow only on a split button: the arrow's width is added here, and the
// label is always counted, with or without an icon.
class MenuToolButton : public QToolButton {
public:
    MenuToolButton() { setToolButtonStyle(Qt::ToolButtonTextOnly); }
    QSize sizeHint() const override {
        QSize size = QToolButton::sizeHint();
        // Without a menu, or in another popup mode, the plain hint is returned unchanged.
        if (popupMode() != QToolButton::InstantPopup || !menu()) return size;
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // With a plain hint 40 wide and an indicator of 12, the button asks for 52.
        size.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
        return size;
    }
    // The minimum equals the full hint, so a layout short of room doesn't push the label under the
    // arrow.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

SettingsNote* note(const QString& text, const QString& symbol) {
    return new SettingsNote(text, symbol, SettingsNote::NoteStyle::info);
}

// Wires one direction only: a toggle writes the key, while the stored value reaches the toggle
// through sync(). The key is captured by reference and has to outlive the toggle. The toggle is
// also the connection's context, so the handler goes away with it.
tunewell::SettingsToggle* boundToggle(const SettingsKey<bool>& key, const QString& title, const QString& description) {
    auto* toggle = new tunewell::SettingsToggle(title, description);
    QObject::connect(toggle, &tunewell::SettingsToggle::toggled, toggle,
                     [&key](bool on) { SettingsStore::write(key, on); });
    return toggle;
}

template <typename E>
tunewell::SettingsPicker* boundPicker(const SettingsKey<E>& key, const QString& title, const QString& description) {
    // Offers one option per enum value and uses the value's integer as the tag, which the handler
    // casts back on a choice. sync() has to pass the same integer to setSelection(). As in
    // boundToggle(), the key is held by reference and must outlive the control.
    auto* picker = new tunewell::SettingsPicker(title, description, std::nullopt);
    for (const E value : OptionEnumeration<E>::allCases())
        picker->addOption(OptionEnumeration<E>::label(value), int(value));
    QObject::connect(picker, &tunewell::SettingsPicker::chosen, picker,
                     [&key](const QVariant& tag) { SettingsStore::write(key, E(tag.toInt())); });
    return picker;
}

// The texts that follow the initializer key are labels inside the kit's rows: found by what they read now.
void replaceLabelText(QWidget* view, QString& current, const QString& next) {
    // current has to be exactly the text on screen, because the label is found by comparing with
    // it. The first match gets the new text and the search stops. current then takes the new text,
    // so that the next call looks for what is shown now.
    if (current == next) return;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == current) {
            label->setText(next);
            break;
        }
    current = next;
}

// Gives the free functions and static helpers a fixed translation context. The comment defaults to
// the one for descriptions; callers with another kind of text pass their own, as the activation
// modes do.
QString text(const char* english, const char* comment = "Settings control description") {
    return QCoreApplication::translate("KeyboardShortcutsSettingsPage", english, comment);
}

} // namespace

// m_modifier starts from the stored value, so the sync() at the end of the constructor doesn't
// take it for a change and leaves the recorded shortcuts alone. The texts built below also depend
// on it.
KeyboardShortcutsSettingsPage::KeyboardShortcutsSettingsPage(platform::KeyTap* keyTap, bool offersReride,
                                                             bool offersWindowHiding, QWidget* parent)
    : QWidget(parent)
    , m_keyTap(keyTap)
    , m_page(new tunewell::SettingsScrollablePage(10, 8))
    , m_modifier(SettingsStore::read(SettingsKeys::keyboardInitializerModifier()))
    , m_offersReride(offersReride) {
    using IS = InitializerShortcutDefinition;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    // Keyboard Shortcuts
    auto* shortcuts = new tunewell::SettingsSection(tr("Keyboard Shortcuts", "Settings section title"));
    m_enable =
        boundToggle(SettingsKeys::enableKeyboardShortcuts(), tr("Enable Keyboard Shortcuts", "Settings control title"),
                    text("Enable Preview Navigator, letter navigation, and profile cycling shortcuts"));
    shortcuts->addRow(marked(m_enable, QStringLiteral("interactions.keyboardShortcuts")));
    shortcuts->addRow(marked(
        note(text("The window manager owns system shortcuts like Alt-Tab. Use Quayline Pro's Alt-Tab-style "
                  "shortcuts with a keybind it leaves free, or pick a custom combination if another app or system "
                  "setting already uses it."),
             QStringLiteral("exclamationmark.triangle")),
        QStringLiteral("interactions.shortcutConflicts")));
    // sync() shows this note while the switch is off, in place of the rows it hides.
    m_enableNote = note(text("Turn on Enable Keyboard Shortcuts to configure the window switcher, letter navigation, "
                             "and profile shortcuts."),
                        QStringLiteral("arrow.up"));
    shortcuts->addRow(m_enableNote);
    // The text is kept as well as shown: replaceLabelText() needs the exact string to find the
    // label again once the modifier changes. m_guidanceText and m_letterNavText are kept for the
    // same reason.
    m_initializerText = initializerKeyDescription(m_modifier);
    m_initializer = boundPicker(SettingsKeys::keyboardInitializerModifier(),
                                tr("Initializer Key", "Settings control title"), m_initializerText);
    shortcuts->addRow(marked(m_initializer, QStringLiteral("interactions.keyboardInitializer")));
    m_side = boundPicker(SettingsKeys::modifierKeySide(), tr("Modifier Key Side", "Settings control title"),
                         text("Which physical side of the initializer modifier triggers shortcuts."));
    shortcuts->addRow(marked(m_side, QStringLiteral("interactions.modifierKeySide")));
    auto* fieldsNote = note(text("Shortcut fields show the full key combination. To change one shortcut, click its "
                                 "field and press the keys you want. Initializer-based shortcuts marked Overridden "
                                 "ignore global initializer changes until they match again."),
                            QStringLiteral("keyboard.badge.ellipsis"));
    shortcuts->addRow(fieldsNote);
    m_page->addRow(shortcuts);

    QVBoxLayout* enabledRows = nullptr;
    // One container for the sections that depend on the main switch, so that sync() can hide them
    // with a single call.
    m_enabledRows = column(enabledRows);
    // The initializer rows and the fields note belong with the sections that need the switch on.
    m_initializer->setProperty("enabledOnly", true);
    m_side->setProperty("enabledOnly", true);
    fieldsNote->setProperty("enabledOnly", true);

    // Window Switching
    auto* switching = new tunewell::SettingsSection(tr("Window Switching", "Settings section title"));
    m_guidanceText = switcherInitializerGuidance(m_modifier);
    m_switcherGuidance = note(m_guidanceText, QStringLiteral("command"));
    switching->addRow(m_switcherGuidance);
    m_altTabRow = marked(
        new tunewell::SettingsRow(allWindowSwitcherFeatureName(), text("Open and cycle the all-windows switcher"),
                                  Recorders::initializerShortcutRecorder(keyTap, IS::altTabWindowSwitcher)),
        QStringLiteral("interactions.altTabWindowSwitcherShortcut"));
    switching->addRow(m_altTabRow);
    // The description starts empty because it depends on a setting; sync() fills it in. The member
    // points at the row itself and not at the indenting wrapper around it, since sync() also
    // changes the row's enabled state and description.
    m_currentAppRow =
        new tunewell::SettingsRow(currentAppSwitcherFeatureName(), QString(),
                                  Recorders::initializerShortcutRecorder(keyTap, IS::currentAppAltTabWindowSwitcher));
    switching->addRow(marked(tunewell::settingsIndent(m_currentAppRow, insetOfSubrows),
                             QStringLiteral("interactions.currentAppAltTabWindowSwitcherShortcut")));
    // Reports a key code as a conflict when the preview keyboard actions have reserved it. The
    // recorder for the cycle key further down passes a check that reports no conflicts.
    const auto searchConflict = [](std::uint16_t code) {
        return PreviewKeyboardActionBinding::reservedKeyCodes().contains(code);
    };
    auto* searchKey = new SingleKeyRecorder(
        keyTap, SingleKeyRecorder::settingsBinding(SettingsKeys::windowSwitcherSearchTriggerKey(), nullptr),
        searchConflict);
    // Unlike m_currentAppRow, this member holds the outer, indented widget, so hiding it takes the
    // inset along.
    m_searchTriggerRow =
        marked(tunewell::settingsIndent(new tunewell::SettingsRow(
                                            tr("Search Trigger Key", "Settings control title"),
                                            text("Press this key while the switcher is open to focus the search field"),
                                            searchKey),
                                        insetOfSubrows),
               QStringLiteral("interactions.windowSwitcherSearchTriggerKey"));
    switching->addRow(m_searchTriggerRow);
    switching->addRow(
        marked(new tunewell::SettingsRow(tr("Preview Navigator", "Settings control title"),
                                         text("Open window previews and cycle through them from the "
                                              "keyboard"),
                                         Recorders::initializerShortcutRecorder(keyTap, IS::previewNavigator)),
               QStringLiteral("interactions.previewNavigator")));
    // Filled by hand instead of through boundPicker(), with option labels given here. The tags are
    // still the enum's integers, which both the handler and sync() rely on.
    m_activation = new tunewell::SettingsPicker(tr("Window Activation", "Settings control title"),
                                                text("How window selection is confirmed"), std::nullopt);
    m_activation->addOption(text("On Key Release", "Window activation mode"),
                            int(WindowCycleActivationMode::onKeyRelease));
    m_activation->addOption(text("On Confirmation", "Window activation mode"),
                            int(WindowCycleActivationMode::onConfirmation));
    connect(m_activation, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(SettingsKeys::windowCycleActivationMode(), WindowCycleActivationMode(tag.toInt()));
    });
    switching->addRow(marked(m_activation, QStringLiteral("interactions.windowActivation")));
    // Shown by sync() only in the On Confirmation mode, where a key is needed to confirm the
    // selection.
    m_confirmRow = Recorders::confirmKeyRecorder(keyTap);
    switching->addRow(m_confirmRow);
    switching->addRow(marked(Recorders::backKeyRecorder(keyTap), QStringLiteral("interactions.windowCycleBackKey")));
    // This binding takes a second setting, the enabled flag, next to the key code; the search
    // key's binding above passes null there. Both settings are in the watched list below, so a
    // change to either refreshes the recorder.
    auto* rerideKey =
        new SingleKeyRecorder(keyTap,
                              SingleKeyRecorder::settingsBinding(SettingsKeys::rerideCycleWindowsKeyCode(),
                                                                 &SettingsKeys::rerideCycleWindowsEnabled()),
                              [](std::uint16_t) { return false; });
    m_rerideRow = marked(new tunewell::SettingsRow(tr("Reride Cycle Windows Key", "Settings control title"),
                                                   text("In the native \u2318-Tab switcher with Reride on, press this "
                                                        "key (\u2318 still held) to step through the highlighted "
                                                        "app's windows"),
                                                   rerideKey),
                         QStringLiteral("interactions.rerideCycleKey"));
    switching->addRow(m_rerideRow);
    switching->addRow(new PreviewNavigatorControlsSettings(keyTap));
    enabledRows->addWidget(switching);

    // Dock Controls
    auto* dock = new tunewell::SettingsSection(tr("Dock Controls", "Settings section title"));
    dock->addRow(marked(new tunewell::SettingsRow(tr("Cycle Dock Profiles", "Settings control title"),
                                                  text("Cycle through enabled dock profiles on the current screen"),
                                                  Recorders::initializerShortcutRecorder(keyTap, IS::cycleDockSet)),
                        QStringLiteral("interactions.cycleDockSet")));
    QVBoxLayout* directRows = nullptr;
    // Groups the header and the profile rows so that both disappear together when there is no
    // enabled profile to switch to.
    m_directBlock = column(directRows);
    auto* header = new QWidget;
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 0, 0, 0);
    headerLine->setSpacing(10);
    // The picker has no title or description of its own because the row around it carries them.
    m_target = new tunewell::SettingsPicker(QString(), std::nullopt, std::nullopt);
    for (const auto value : OptionEnumeration<DirectProfileShortcutTarget>::allCases())
        m_target->addOption(OptionEnumeration<DirectProfileShortcutTarget>::label(value), int(value));
    m_target->setFixedWidth(190);
    connect(m_target, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(SettingsKeys::directProfileShortcutTarget(), DirectProfileShortcutTarget(tag.toInt()));
    });
    headerLine->addWidget(m_target);
    m_addProfile = new MenuToolButton;
    m_addProfile->setText(tr("Add", "Settings control title"));
    m_addProfile->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu() doesn't take ownership, so the button is passed as the menu's parent
    // to have the menu deleted with it. The menu is empty here and gets its entries in
    // rebuildDirectProfileRows().
    m_addProfile->setMenu(new QMenu(m_addProfile));
    headerLine->addWidget(m_addProfile);
    directRows->addWidget(marked(new tunewell::SettingsRow(tr("Direct Profile Shortcuts", "Settings control title"),
                                                           text("Add shortcuts that switch straight to a chosen dock "
                                                                "profile"),
                                                           header),
                                 QStringLiteral("interactions.directProfileShortcuts")));
    // column() sets m_directRows to the layout of this container. The layout stays for the life of
    // the page, and only its rows are replaced.
    QWidget* profileRows = column(m_directRows);
    directRows->addWidget(profileRows);
    dock->addRow(m_directBlock);
    dock->addRow(marked(
        new tunewell::SettingsRow(
            tr("Open Control Center", "Settings control title"), text("Open the Control Center from the keyboard"),
            new ResettableKeyboardShortcutRecorder(keyTap, ResettableKeyboardShortcutKind::controlPanelDrawer())),
        QStringLiteral("interactions.openControlPanelDrawer")));
    dock->addRow(marked(new tunewell::SettingsRow(tr("Toggle Dock Hidden", "Settings control title"),
                                                  text("Manually hide or show Quayline Pro on all screens"),
                                                  Recorders::initializerShortcutRecorder(keyTap, IS::toggleDockHidden)),
                        QStringLiteral("interactions.toggleDockHidden")));
    m_letterNavText = letterNavigationDescription(m_modifier);
    m_letterNav = boundToggle(SettingsKeys::enableLetterNav(), tr("Letter Navigation", "Settings control title"),
                              m_letterNavText);
    dock->addRow(marked(m_letterNav, QStringLiteral("interactions.letterNavigation")));
    enabledRows->addWidget(dock);

    // Window Actions: its one shortcut hides a window into a space that only some desktops have.
    if (offersWindowHiding) {
        auto* actions = new tunewell::SettingsSection(tr("Window Actions", "Settings section title"));
        actions->addRow(marked(
            new tunewell::SettingsRow(
                tr("Hide Active Window", "Settings control title"),
                text("Hide only the focused window of the active app instead of hiding every "
                     "window. The window comes back the next time you switch to that app."),
                new ResettableKeyboardShortcutRecorder(keyTap, ResettableKeyboardShortcutKind::hideActiveWindow())),
            QStringLiteral("interactions.hideActiveWindow")));
        enabledRows->addWidget(actions);
    }
    m_page->addRow(m_enabledRows);

    // These are the settings that sync() and the functions it calls depend on, including the two
    // key codes shown by single key recorders. When sync() starts to use another setting, its key
    // has to be added here, or a change made elsewhere would not show until something else
    // triggers a sync.
    m_changes = SettingsStore::changes(
        {&SettingsKeys::windowCycleActivationMode(), &SettingsKeys::keyboardInitializerModifier(),
         &SettingsKeys::modifierKeySide(), &SettingsKeys::directProfileShortcutProfileIds(),
         &SettingsKeys::directProfileShortcutTarget(), &SettingsKeys::enableKeyboardShortcuts(),
         &SettingsKeys::enableAltTabWindowSwitcher(), &SettingsKeys::windowSwitcherLimitToFrontmostApp(),
         &SettingsKeys::windowSwitcherSearchEnabled(), &SettingsKeys::windowSwitcherSearchTriggerKey(),
         &SettingsKeys::enableLetterNav(), &SettingsKeys::enableReride(), &SettingsKeys::rerideCycleWindowsKeyCode(),
         &SettingsKeys::rerideCycleWindowsEnabled()},
        false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &KeyboardShortcutsSettingsPage::sync);
    // The Add menu and the direct rows also depend on which profiles are enabled, which the keys
    // above don't tell. With no shared manager there is nothing to connect, and sync() keeps the
    // direct block hidden.
    if (DockProfileManager* manager = DockProfileManager::shared())
        connect(manager, &DockProfileManager::profilesChanged, this, &KeyboardShortcutsSettingsPage::sync);
    // Has to come last, as it uses the widgets created above without checking them for null.
    sync();
}

KeyboardShortcutsSettingsPage::~KeyboardShortcutsSettingsPage() = default;

// Walks the page's descendants and returns the first one tagged with this identifier, or null. The
// result is the widget given to marked(), which for an indented row is the wrapper and not the
// SettingsRow inside it.
QWidget* KeyboardShortcutsSettingsPage::row(const QString& entryIdentifier) const {
    for (QWidget* view : findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == entryIdentifier) return view;
    return nullptr;
}

// Checks the hidden state of the row and of each parent below the page. The page itself is left
// out, so the answer doesn't depend on whether the window is open. With the main switch off, a row
// inside m_enabledRows counts as not shown because its container is hidden. A null row gives
// false.
bool KeyboardShortcutsSettingsPage::showsRow(const QWidget* row) const {
    for (const QWidget* view = row; view && view != this; view = view->parentWidget())
        if (view->isHidden()) return false;
    return row != nullptr;
}

// Each layout item is the indenting wrapper made in rebuildDirectProfileRows(), so the row has to
// be looked up inside it. The order is that of the rows on screen.
std::vector<tunewell::SettingsRow*> KeyboardShortcutsSettingsPage::directProfileRows() const {
    std::vector<tunewell::SettingsRow*> rows;
    for (int index = 0; index < m_directRows->count(); ++index)
        if (auto* row = m_directRows->itemAt(index)->widget()->findChild<tunewell::SettingsRow*>()) rows.push_back(row);
    return rows;
}

// Resolves the stored ids to enabled profiles, in the order of the ids. With ids A, B, C and only
// C and A enabled, the result is A, C. The id of a disabled or deleted profile is passed over but
// stays stored, so its row returns to its old place once the profile is enabled again.
std::vector<DockProfile> KeyboardShortcutsSettingsPage::directShortcutProfiles() const {
    std::vector<DockProfile> profiles;
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return profiles;
    const std::vector<DockProfile> enabled = manager->enabledProfiles();
    for (const QString& id : SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds())) {
        const auto found =
            std::find_if(enabled.cbegin(), enabled.cend(), [&id](const DockProfile& p) { return p.id == id; });
        if (found != enabled.cend()) profiles.push_back(*found);
    }
    return profiles;
}

// The counterpart of directShortcutProfiles(): enabled profiles whose id is not stored yet, in the
// manager's order. With A, B, C enabled and B stored, the result is A, C.
std::vector<DockProfile> KeyboardShortcutsSettingsPage::addableDirectShortcutProfiles() const {
    std::vector<DockProfile> profiles;
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return profiles;
    const std::vector<QString> ids = SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds());
    for (const DockProfile& profile : manager->enabledProfiles())
        if (std::find(ids.cbegin(), ids.cend(), profile.id) == ids.cend()) profiles.push_back(profile);
    return profiles;
}

// Appends the id and leaves the rows alone; the store's change signal brings the new row through
// sync(). A profile already in the list is ignored, so an id isn't added twice.
void KeyboardShortcutsSettingsPage::addDirectProfileShortcut(const DockProfile& profile) {
    std::vector<QString> ids = SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds());
    if (std::find(ids.cbegin(), ids.cend(), profile.id) != ids.cend()) return;
    ids.push_back(profile.id);
    SettingsStore::write(SettingsKeys::directProfileShortcutProfileIds(), ids);
}

// Takes the id out of the list and also drops the key combination recorded for it. Without the
// second step the combination would stay in the registry with no row left to change or remove it.
void KeyboardShortcutsSettingsPage::removeDirectProfileShortcut(const QString& profileId) {
    std::vector<QString> ids = SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds());
    std::erase(ids, profileId);
    SettingsStore::write(SettingsKeys::directProfileShortcutProfileIds(), ids);
    KeyboardShortcutRegistry::removeShortcut(InitializerShortcuts::directDockProfileName(profileId));
    shortcutsDidChange();
}

// Goes through the modifier's flag so that the page's texts use the key tap's own display names.
QString KeyboardShortcutsSettingsPage::modifierSymbol(KeyboardInitializerModifier modifier) {
    return platform::KeyTap::modifierDisplayName(InitializerShortcuts::modifierFlag(modifier));
}

// With command chosen, the text says that its Tab combination is active. For another modifier it
// explains how to get there: %1 is the chosen modifier's symbol, %2 the symbol for command and %3
// the picker's label for command. The arguments go in with one arg() call, which replaces them in
// a single pass, so a percent sign inside an argument isn't expanded again.
QString KeyboardShortcutsSettingsPage::initializerKeyDescription(KeyboardInitializerModifier modifier) {
    const QString command = modifierSymbol(KeyboardInitializerModifier::command);
    if (modifier == KeyboardInitializerModifier::command)
        return text("The modifier that triggers the Alt-Tab window switcher, letter navigation, and initializer-based "
                    "dock shortcuts. %1-Tab is active; the shortcut fields below can't record %1-Tab directly "
                    "where the window manager binds it.")
            .arg(command);
    // The choice to pick is named as the picker above names it.
    return text("The modifier that triggers the Alt-Tab window switcher, letter navigation, and initializer-based "
                "dock shortcuts. Set it to %3 to switch with %2-Tab instead of %1-Tab; the shortcut fields "
                "below can't record %2-Tab directly where the window manager binds it.")
        .arg(modifierSymbol(modifier), command,
             OptionEnumeration<KeyboardInitializerModifier>::label(KeyboardInitializerModifier::command));
}

// Follows the same split as initializerKeyDescription(): one text for command, and one for the
// other modifiers that names both combinations and points to the picker above. Here %1 is the
// chosen modifier and %2 is command.
QString KeyboardShortcutsSettingsPage::switcherInitializerGuidance(KeyboardInitializerModifier modifier) {
    const QString command = modifierSymbol(KeyboardInitializerModifier::command);
    if (modifier == KeyboardInitializerModifier::command)
        return text("You're using %1-Tab for the window switcher. These fields hold the trailing key (for example "
                    "Tab), and the initializer modifier is added automatically.")
            .arg(command);
    return text("Want %2-Tab instead of %1-Tab? Change the Initializer Key above; these fields hold the trailing "
                "key (for example Tab), and the initializer modifier is added automatically.")
        .arg(modifierSymbol(modifier), command);
}

QString KeyboardShortcutsSettingsPage::letterNavigationDescription(KeyboardInitializerModifier modifier) {
    return text("Hold %1 and press a letter to jump to matching running apps. Press the same letter to cycle through "
                "matches.")
        .arg(modifierSymbol(modifier));
}

// When the row is disabled, its description gives the reason instead of what the shortcut does.
QString KeyboardShortcutsSettingsPage::currentAppSwitcherDescription(bool limitedToFrontmostApp) {
    if (limitedToFrontmostApp) return text("Disabled because Alt-Tab is already limited to the active app");
    return text("Open and cycle Alt-Tab windows for the active app only");
}

// Brings the page in line with the store. The order matters at the start: the modifier is settled
// first, because the shortcuts and the three texts follow from it.
void KeyboardShortcutsSettingsPage::sync() {
    const KeyboardInitializerModifier modifier = SettingsStore::read(SettingsKeys::keyboardInitializerModifier());
    // Shortcuts are rewritten only on a real change of modifier, not on each sync. m_modifier is
    // updated before the call, so a sync() set off by that rewriting would find nothing left to do
    // here.
    if (modifier != m_modifier) {
        m_modifier = modifier;
        InitializerShortcuts::applyInitializerModifierToAll();
    }
    // Passed on at each sync, since the page keeps no copy of the side to compare with.
    KeyboardShortcutRegistry::setModifierSide(SettingsStore::read(SettingsKeys::modifierKeySide()));

    const bool enabled = SettingsStore::read(SettingsKeys::enableKeyboardShortcuts());
    const bool switcher = SettingsStore::read(SettingsKeys::enableAltTabWindowSwitcher());
    const bool limited = SettingsStore::read(SettingsKeys::windowSwitcherLimitToFrontmostApp());
    m_enable->setChecked(enabled);
    m_enableNote->setVisible(!enabled);
    m_initializer->setVisible(enabled);
    m_side->setVisible(enabled);
    // Finds the widgets that the constructor marked with the property, wherever they sit in the
    // page. This is how the fields note, which has no member of its own, follows the switch.
    for (QWidget* view : findChildren<QWidget*>())
        if (view->property("enabledOnly").toBool()) view->setVisible(enabled);
    m_enabledRows->setVisible(enabled);
    m_initializer->setSelection(int(modifier));
    m_side->setSelection(int(SettingsStore::read(SettingsKeys::modifierKeySide())));
    replaceLabelText(m_initializer, m_initializerText, initializerKeyDescription(modifier));
    replaceLabelText(m_switcherGuidance, m_guidanceText, switcherInitializerGuidance(modifier));
    replaceLabelText(m_letterNav, m_letterNavText, letterNavigationDescription(modifier));

    m_switcherGuidance->setVisible(switcher);
    m_altTabRow->setVisible(switcher);
    // The parent is the indenting wrapper. Hiding just the row would leave the empty wrapper in
    // the section.
    m_currentAppRow->parentWidget()->setVisible(switcher);
    // With Alt-Tab already limited to the active app this shortcut would add nothing, so the row
    // stays visible but disabled, and its description and tooltip say why.
    m_currentAppRow->setEnabled(!limited);
    m_currentAppRow->setDescription(currentAppSwitcherDescription(limited));
    m_currentAppRow->setToolTip(currentAppSwitcherDescription(limited));
    // Needs both the switcher and its search to be on, as the key has no field to focus otherwise.
    m_searchTriggerRow->setVisible(switcher && SettingsStore::read(SettingsKeys::windowSwitcherSearchEnabled()));
    m_activation->setSelection(int(SettingsStore::read(SettingsKeys::windowCycleActivationMode())));
    m_confirmRow->setVisible(SettingsStore::read(SettingsKeys::windowCycleActivationMode()) ==
                             WindowCycleActivationMode::onConfirmation);
    // Two conditions: the creator of the page has to offer the feature, and the user has to have
    // it turned on.
    m_rerideRow->setVisible(m_offersReride && SettingsStore::read(SettingsKeys::enableReride()));
    // The recorders are looked up here instead of being kept in members, so one added to the page
    // later is refreshed without further wiring.
    for (auto* recorder : findChildren<SingleKeyRecorder*>())
        recorder->refresh();

    m_target->setSelection(int(SettingsStore::read(SettingsKeys::directProfileShortcutTarget())));
    rebuildDirectProfileRows();
    m_letterNav->setChecked(SettingsStore::read(SettingsKeys::enableLetterNav()));
}

// Does two jobs on different terms: the Add menu is refilled on each call, while the rows are
// rebuilt only when the list of shown ids differs from the last one.
void KeyboardShortcutsSettingsPage::rebuildDirectProfileRows() {
    DockProfileManager* manager = DockProfileManager::shared();
    m_directBlock->setVisible(manager && !manager->enabledProfiles().empty());

    QMenu* menu = m_addProfile->menu();
    // Without clearing, each sync would append the same entries again.
    menu->clear();
    const std::vector<DockProfile> addable = addableDirectShortcutProfiles();
    // The handler keeps its own copy of the profile, because the vector is gone by the time an
    // entry is chosen.
    for (const DockProfile& profile : addable)
        menu->addAction(tunewell::shownText(profile.name), this,
                        [this, profile] { addDirectProfileShortcut(profile); });
    if (addable.empty())
        menu->addAction(text("All enabled profiles added", "Settings control title"))->setEnabled(false);
    // The button is disabled as well when nothing is left to add, along with the placeholder entry
    // in its menu.
    m_addProfile->setEnabled(!addable.empty());

    const std::vector<DockProfile> profiles = directShortcutProfiles();
    std::vector<QString> ids;
    for (const DockProfile& profile : profiles)
        ids.push_back(profile.id);
    // Leaving here keeps the existing recorders alive when some other setting changes; rebuilding
    // them would interrupt a recording in progress. With A, B shown and A, B wanted nothing
    // happens, while B, A or A alone leads to a rebuild, since order counts in the comparison.
    if (ids == m_shownProfileIds) return;
    m_shownProfileIds = ids;
    // takeAt() hands over the layout item, and deleting the item doesn't delete its widget, so
    // both are deleted. The loop ends when the layout is empty and takeAt() returns null.
    while (QLayoutItem* item = m_directRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DockProfile& profile : profiles) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // The recorder is bound to the profile's id, the same id that
        // removeDirectProfileShortcut() uses to find the combination to drop.
        line->addWidget(new ResettableKeyboardShortcutRecorder(
            m_keyTap, ResettableKeyboardShortcutKind::directProfile(profile.id)));
        auto* remove = new QToolButton;
        remove->setText(QStringLiteral("\u2212"));
        // The button shows just a minus sign, so a screen reader needs a name that says what it
        // removes.
        remove->setAccessibleName(tr("Remove Direct Profile Shortcut", "Settings control title"));
        remove->setToolTip(tr("Remove shortcut row", "Settings control description"));
        remove->setAutoRaise(true);
        // Copied because profile refers to an element of a local vector, which no longer exists
        // when the button is clicked.
        const QString id = profile.id;
        connect(remove, &QToolButton::clicked, this, [this, id] { removeDirectProfileShortcut(id); });
        line->addWidget(remove);
        auto* row = new tunewell::SettingsRow(profile.name, text("Switch directly to this dock profile"), content);
        // The indented wrapper is what goes into the layout, so deleting it in the next rebuild
        // takes the row, recorder and button with it.
        m_directRows->addWidget(tunewell::settingsIndent(row, insetOfProfileRows));
    }
}

} // namespace quayline
