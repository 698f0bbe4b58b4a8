// The switcher's keys and clicks: the shortcut that begins a session, every key while one runs, the release of
// the shortcut's modifiers, window actions bound to keys, hover selection and the click outside the panel.

#include "panels/switcher/WindowSwitcherController.h"

#include "core/DebugLogger.h"
#include "dock/bar/DockNavShortcutDispatch.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSwitcherSearchPanel.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QPointer>

namespace quayline {

namespace {

namespace Modifier = platform::KeyTapModifier;
// Used to strip side bits and other flags, so that modifier sets can be compared whichever side of
// the keyboard was pressed.
constexpr quint64 fourModifiers = KeyboardShortcut::modifierMask; // shift, control, option, command
constexpr quint32 keyCodeEscape = 53;

std::optional<KeyboardShortcut> recordedShortcut(InitializerShortcutDefinition definition) {
    return KeyboardShortcutRegistry::shortcut(InitializerShortcuts::name(definition));
}

// Maps a modifier's key code to the flag bit of that one physical key. Other keys give 0, which
// never tests as set, so `backKeyModifierPressed` ignores them.
quint64 sideBitOfModifierKey(std::uint16_t keyCode) {
    switch (keyCode) {
    case 54:
        return Modifier::rightCommand;
    case 55:
        return Modifier::leftCommand;
    case 56:
        return Modifier::leftShift;
    case 60:
        return Modifier::rightShift;
    case 58:
        return Modifier::leftOption;
    case 61:
        return Modifier::rightOption;
    case 59:
        return Modifier::leftControl;
    case 62:
        return Modifier::rightControl;
    default:
        return 0;
    }
}

// While a back key is recorded, it takes over going backward from Shift, both at the start of a
// session and during it.
bool backKeyRecorded() {
    return KeyboardShortcutRegistry::shortcut(QStringLiteral("windowCycleBackKey")).has_value();
}

} // namespace

// Order matters: `matchInitializerShortcut` returns the first match, so if both shortcuts are
// recorded with the same keys, altTabWindowSwitcher wins.
QList<InitializerShortcutDefinition> WindowSwitcherController::switcherShortcutDefinitions() {
    if (SettingsStore::read(SettingsKeys::windowSwitcherLimitToFrontmostApp()))
        return {InitializerShortcutDefinition::altTabWindowSwitcher};
    return {InitializerShortcutDefinition::altTabWindowSwitcher,
            InitializerShortcutDefinition::currentAppAltTabWindowSwitcher};
}

QList<platform::KeyChord> WindowSwitcherController::switcherChords() {
    QList<platform::KeyChord> chords;
    for (const InitializerShortcutDefinition definition : switcherShortcutDefinitions()) {
        const auto shortcut = recordedShortcut(definition);
        // A shortcut without modifiers is skipped here, just as `matchInitializerShortcut` rejects
        // it: there would be no modifier whose release could end the session.
        if (!shortcut || !(shortcut->modifiers & fourModifiers)) continue;
        const quint64 modifiers = shortcut->modifiers & fourModifiers;
        // Option+Tab yields Option+Tab and Option+Shift+Tab, the two forms that
        // `matchInitializerShortcut` accepts. If the shortcut already contains Shift, both entries
        // are equal.
        chords << platform::KeyChord{shortcut->keyCode, modifiers}
               << platform::KeyChord{shortcut->keyCode, modifiers | Modifier::shift};
    }
    return chords;
}

// The desktop must let us take the shortcut from the application in front; what another client holds stays its.
void WindowSwitcherController::publishSwitcherChords() {
    if (!isRegistered() || !SettingsStore::read(SettingsKeys::enableAltTabWindowSwitcher()) ||
        !SettingsStore::read(SettingsKeys::enableKeyboardShortcuts())) {
        // An empty list replaces the chords set earlier, so a switched-off switcher no longer
        // claims its shortcut.
        m_keyboardInputRouter.setInterceptedKeys(this, {});
        return;
    }
    m_keyboardInputRouter.setInterceptedKeys(this, switcherChords());
}

bool WindowSwitcherController::isShortcutInUse(InitializerShortcutDefinition definition) const {
    const auto shortcut = recordedShortcut(definition);
    if (!shortcut) return false;
    // Masked the same way as in `switcherChords`, so that the chord compares equal to the one
    // handed to the router. Only the recorded chord is looked up, not its Shift form.
    const platform::KeyChord chord{shortcut->keyCode, shortcut->modifiers & fourModifiers};
    return m_platform.keyTap().refusedKeys().contains(chord);
}

void WindowSwitcherController::noteShortcutInUse(InitializerShortcutDefinition definition) {
    // Repeated presses of a refused shortcut arrive here each time; the set keeps them from being
    // logged again.
    if (m_shortcutsInUse.contains(definition)) return;
    m_shortcutsInUse.insert(definition);
    DebugLogger::log(QStringLiteral("[Switcher] shortcut in use"),
                     QStringLiteral("name=") + InitializerShortcuts::name(definition));
}

// Returns true only for key presses the switcher takes for itself. Modifier changes are acted on
// but always return false.
bool WindowSwitcherController::handleKeyEvent(const platform::KeyTapEvent& event) {
    // While a shortcut is being recorded, keys must pass through untouched, or pressing the
    // present shortcut would open the switcher.
    if (KeyboardShortcutRegistry::isRecording()) return false;
    if (!SettingsStore::read(SettingsKeys::enableKeyboardShortcuts()) ||
        !SettingsStore::read(SettingsKeys::enableAltTabWindowSwitcher())) {
        // The settings are read on every event, so a session still running when one is turned off
        // ends at the next key.
        if (m_isActive) finish(false);
        return false;
    }
    if (event.type == platform::KeyTapEventType::keyDown) {
        // Checked before matching: during a session, another press of the shortcut has to cycle
        // and not begin a new session.
        if (m_isActive) return handleActiveKeyDown(event);
        const auto definition = matchInitializerShortcut(event);
        if (!definition) return false;
        // Another client holds the chord and acts on it; a session of ours would fight it.
        if (isShortcutInUse(*definition)) {
            noteShortcutInUse(*definition);
            return false;
        }
        // With a back key recorded, Shift has no direction of its own, and Shift plus the shortcut
        // begins forward.
        const bool reverse = (event.modifierFlags & Modifier::shift) && !backKeyRecorded();
        begin(reverse, *definition == InitializerShortcutDefinition::currentAppAltTabWindowSwitcher, *definition);
        return true;
    }
    if (event.type == platform::KeyTapEventType::flagsChanged) {
        // A shortcut recorded anew is the one to take from the application in front.
        if (!m_isActive) publishSwitcherChords();
        if (m_isActive) {
            // Must come first on every modifier change in a session, because it also records the
            // flags that the next change is compared with.
            if (backKeyModifierPressed(event)) return false;
            if (!initializerModifiersHeld(event.modifierFlags, m_sessionShortcutDefinition) &&
                !isSearchHoldingSession())
                commitOnModifierRelease();
            return false;
        }
        // The list is still being fetched, so there is nothing to commit yet. The release is
        // remembered for when the fetch completes.
        if (m_lifecycle.activationTask && m_pendingShortcutDefinition &&
            !initializerModifiersHeld(event.modifierFlags, *m_pendingShortcutDefinition))
            notePendingModifierRelease();
        return false;
    }
    return false;
}

std::optional<InitializerShortcutDefinition>
WindowSwitcherController::matchInitializerShortcut(const platform::KeyTapEvent& event) const {
    const quint64 held = event.modifierFlags & fourModifiers;
    for (const InitializerShortcutDefinition definition : switcherShortcutDefinitions()) {
        const auto shortcut = recordedShortcut(definition);
        if (!shortcut || shortcut->keyCode != event.keyCode) continue;
        const quint64 required = shortcut->modifiers & fourModifiers;
        // All required modifiers must be down. With none required, the plain key would match
        // during ordinary typing.
        if (required == 0 || (held & required) != required) continue;
        // Takes the raw flags and not `held`, since the mask has already removed the left and
        // right bits.
        if (!DockNavShortcutDispatch::sideAccepts(event.modifierFlags, required)) continue;
        // Only Shift may be held in addition. For Option+Tab, Option+Shift+Tab leaves nothing over
        // and matches, while Control+Option+Tab leaves Control and is passed by.
        if ((held & ~(required | Modifier::shift)) != 0) continue;
        return definition;
    }
    return std::nullopt;
}

// Looser than the matching at the start: extra modifiers are ignored, so pressing Control in an
// Option+Tab session is no release. With Control+Option required, letting go of either one is. A
// shortcut that is no longer recorded counts as released.
bool WindowSwitcherController::initializerModifiersHeld(quint64 flags, InitializerShortcutDefinition definition) {
    const auto shortcut = recordedShortcut(definition);
    if (!shortcut) return false;
    const quint64 required = shortcut->modifiers & fourModifiers;
    return required != 0 && (flags & required) == required && DockNavShortcutDispatch::sideAccepts(flags, required);
}

void WindowSwitcherController::notePendingModifierRelease() {
    // With no pending mode the optional is empty and compares unequal, so nothing is noted.
    if (m_pendingActivationMode == WindowCycleActivationMode::onKeyRelease) m_shouldActivateWhenReady = true;
}

bool WindowSwitcherController::isSearchHoldingSession() const {
    return m_searchHoldsSession || isSearchFieldBeingEdited();
}

// Raw modifier changes name no key: the key's own side bit, newly set, tells that the back key went down.
bool WindowSwitcherController::backKeyModifierPressed(const platform::KeyTapEvent& event) {
    // Exchanged before any early return, so the stored flags stay current even while the search
    // field is being edited or no back key is set.
    const quint64 previous = std::exchange(m_lastModifierFlags, event.modifierFlags);
    const auto back = m_previewKeyboardConfig.backKeyCode;
    if (!back || event.type != platform::KeyTapEventType::flagsChanged || isSearchFieldBeingEdited()) return false;
    const auto flag = modifierFlagForKeyCode(*back);
    const quint64 side = sideBitOfModifierKey(*back);
    // Requires the side bit to go from clear to set. With left Shift (56) as back key, pressing it
    // cycles even if right Shift is already down; releasing it, or pressing Control while it stays
    // down, does not.
    if (!flag || !(event.modifierFlags & *flag) || !(event.modifierFlags & side) || (previous & side)) return false;
    cycleBackward();
    return true;
}

// Tests run in order of precedence: search field, cycle key, back key, search keys, then
// navigation and window actions. Outside the search field every key returns true, even one without
// a meaning here.
bool WindowSwitcherController::handleActiveKeyDown(const platform::KeyTapEvent& event) {
    const quint32 keyCode = event.keyCode;
    const std::uint16_t cycleKey = InitializerShortcuts::keyCode(m_sessionShortcutDefinition);
    // Reread on each press so that changed settings apply within the session. The stored copy also
    // serves `backKeyModifierPressed` and `performWindowActionBinding`.
    m_previewKeyboardConfig = WindowPreviewKeyboardConfig::current(PreviewContext::altTabWindowSwitcher);
    const auto back = m_previewKeyboardConfig.backKeyCode;
    closeSearchPanelIfDisabled();
    if (isSearchFieldBeingEdited()) return handleSearchFieldKey(event, cycleKey);
    if (keyCode == cycleKey) {
        if (!back && (event.modifierFlags & Modifier::shift))
            cycleBackward();
        else
            cycleForward();
        return true;
    }
    if (back && keyCode == *back) {
        cycleBackward();
        return true;
    }
    const PreviewNavigationCommand command = WindowPreviewKeyboardConfig::navigationCommand(
        std::uint16_t(keyCode), m_previewKeyboardConfig.confirmKeyCode, back);
    if (SettingsStore::read(SettingsKeys::windowSwitcherSearchEnabled())) {
        // The trigger key opens search only if it has no navigation meaning, so it cannot take the
        // place of the confirm or arrow keys.
        if (keyCode == SettingsStore::read(SettingsKeys::windowSwitcherSearchTriggerKey()) &&
            command == PreviewNavigationCommand::other) {
            focusSearch();
            return true;
        }
        // Before the switch, so that Escape can first empty a query and does not dismiss the
        // session at once.
        if (handleSearchEditingKey(event)) return true;
    }
    switch (command) {
    case PreviewNavigationCommand::previous:
        cycleBackward();
        break;
    case PreviewNavigationCommand::next:
        cycleForward();
        break;
    case PreviewNavigationCommand::up:
        moveSelectionVertically(-1);
        break;
    case PreviewNavigationCommand::down:
        moveSelectionVertically(1);
        break;
    case PreviewNavigationCommand::confirm:
        commitSelection();
        break;
    case PreviewNavigationCommand::dismiss:
        finish(false);
        break;
    case PreviewNavigationCommand::other:
        performWindowActionBinding(event);
        break;
    }
    return true;
}

void WindowSwitcherController::performWindowActionBinding(const platform::KeyTapEvent& event) {
    if (event.type != platform::KeyTapEventType::keyDown || !m_previewKeyboardConfig.shortcutsEnabled ||
        !m_previewKeyboardConfig.previewsEnabled)
        return;
    const auto& bindings = m_previewKeyboardConfig.actionBindings;
    const auto binding = std::find_if(bindings.cbegin(), bindings.cend(), [&](const PreviewKeyboardActionBinding& b) {
        return b.keyCode == event.keyCode;
    });
    if (binding == bindings.cend()) return;
    const PreviewAction action = binding->action;
    // Copied before the cards are removed, because the removal can change which window is
    // selected.
    const std::optional<qint64> id = selectedWindowID();
    if (!id) return;
    removeCardsAfterAction(action, *id);
    // Only positive IDs reach the service; for others just the card handling and the follow-up
    // below take place.
    if (*id > 0) m_quaylineService.performPreviewAction(action, *id);
    // Only actions that take a window away lead to a refresh or the end of the session. Others
    // leave it running as it is.
    switch (action) {
    case PreviewAction::close:
    case PreviewAction::quit:
    case PreviewAction::forceQuit:
        takeWindowActionChoice();
        return;
    default:
        return;
    }
}

void WindowSwitcherController::takeWindowActionChoice() {
    if (SettingsStore::read(SettingsKeys::windowSwitcherKeepOpenAfterWindowAction()))
        refreshAfterWindowAction();
    else
        finish(false);
}

void WindowSwitcherController::hoverSelect(qint64 windowID) {
    if (!SettingsStore::read(SettingsKeys::windowSwitcherEnableMouseHoverSelection())) return;
    const qsizetype index = m_sessionWindowIDs.indexOf(windowID);
    // The index is -1 for a card that has left the list. Hovering the selected card also stops
    // here, before pointer movement is considered.
    if (index < 0 || index == m_selectedIndex) return;
    if (!acceptMouseHoverSelection()) return;
    setSelectedIndex(int(index));
    publishSelection();
}

void WindowSwitcherController::installOutsideClickMonitor() {
    // A second call keeps the existing monitor, so one click is not reported twice.
    if (m_lifecycle.outsideClickMonitor) return;
    m_lifecycle.outsideClickMonitor = m_platform.input().addGlobalMouseDownMonitor();
    QPointer<WindowSwitcherController> self(this);
    connect(m_lifecycle.outsideClickMonitor.get(), &platform::GlobalMouseDownMonitor::mouseDown, this, [self] {
        // After the event that reported it: the monitor may go with the session meanwhile.
        QMetaObject::invokeMethod(
            self,
            [self] {
                // The session may have ended while the call was queued; `handleOutsideClick`
                // therefore checks the state again.
                if (self) self->handleOutsideClick();
            },
            Qt::QueuedConnection);
    });
}

void WindowSwitcherController::handleOutsideClick() {
    if (!m_isActive || !isSwitcherPanelDisplayed()) return;
    PanelCoordinator* host = PanelCoordinator::shared();
    // This is the pointer's position now, not one carried by the click. It has a bottom-left
    // origin, and without it the session stays open.
    const std::optional<QPointF> point = mouseLocation();
    if (!point) return;
    if (host->frame().contains(*point)) return;
    if (const auto children = host->visibleChildPanelsFrame(); children && children->contains(*point)) return;
    // The search panel stands beside the switcher and is tested separately; its frame counts only
    // while it is visible.
    if (m_searchPanel && m_searchPanel->isVisible() && m_searchPanel->frame().contains(*point)) return;
    finish(false);
}

} // namespace quayline
