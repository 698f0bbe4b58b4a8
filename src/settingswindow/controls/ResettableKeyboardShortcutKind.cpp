/*
 * Gives several kinds of resettable shortcut one interface, so a control can record, reset,
 * compare and explain a shortcut without knowing its kind. The factories fix the case and its
 * data, and the methods switch on that case. shortcutName() yields the registry name the other
 * methods work with. Values live in the registry and, for the confirm key, in settings as well, so
 * an object holds no shortcut itself and reads the current state at each call.
 */
#include "settingswindow/controls/ResettableKeyboardShortcutKind.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "model/PreviewKeyBindingKeys.h"
#include "model/PreviewKeyboardActionBinding.h"
#include "model/WindowCycleKeyCodes.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QCoreApplication>

namespace quayline {
namespace {

namespace IS = InitializerShortcuts;

constexpr std::uint16_t returnKey = 36;

QString text(const char* english) {
    return QCoreApplication::translate("ResettableKeyboardShortcutRecorder", english, "Settings control description");
}

} // namespace

// The definition is set for this case alone; code that dereferences it must stay inside the
// initializer branches.
ResettableKeyboardShortcutKind ResettableKeyboardShortcutKind::initializer(InitializerShortcutDefinition definition) {
    ResettableKeyboardShortcutKind kind(Case::initializer);
    kind.m_definition = definition;
    return kind;
}

ResettableKeyboardShortcutKind ResettableKeyboardShortcutKind::directProfile(const QString& profileId) {
    ResettableKeyboardShortcutKind kind(Case::directProfile);
    kind.m_profileId = profileId;
    return kind;
}

ResettableKeyboardShortcutKind ResettableKeyboardShortcutKind::confirmKey() {
    return ResettableKeyboardShortcutKind(Case::confirmKey);
}

ResettableKeyboardShortcutKind ResettableKeyboardShortcutKind::backKey() {
    return ResettableKeyboardShortcutKind(Case::backKey);
}

ResettableKeyboardShortcutKind ResettableKeyboardShortcutKind::controlPanelDrawer() {
    return ResettableKeyboardShortcutKind(Case::controlPanelDrawer);
}

ResettableKeyboardShortcutKind ResettableKeyboardShortcutKind::hideActiveWindow() {
    return ResettableKeyboardShortcutKind(Case::hideActiveWindow);
}

QString ResettableKeyboardShortcutKind::shortcutName() const {
    switch (m_case) {
    case Case::initializer:
        return IS::name(*m_definition);
    case Case::directProfile:
        return IS::directDockProfileName(m_profileId);
    case Case::confirmKey:
        return windowCycleConfirmKeyName();
    case Case::backKey:
        return windowCycleBackKeyName();
    case Case::controlPanelDrawer:
        return IS::openControlPanelDrawerName();
    case Case::hideActiveWindow:
        return IS::hideActiveWindowName();
    }
    return {};
}

void ResettableKeyboardShortcutKind::applyRecordedShortcut(const std::optional<KeyboardShortcut>& shortcut) const {
    // The zeros just fill the arguments when the shortcut was cleared. The last argument of each
    // setter carries the clearing, so a key code of 0 is not mistaken for an empty shortcut.
    const std::uint16_t key = shortcut ? shortcut->keyCode : 0;
    const quint64 modifiers = shortcut ? shortcut->modifiers : 0;
    switch (m_case) {
    case Case::initializer:
        IS::recordInitializerShortcut(shortcutName(), key, modifiers, !shortcut);
        return;
    // The confirm and back keys are single keys: recorded modifiers are dropped here.
    case Case::confirmKey:
        IS::setWindowCycleConfirmKey(key, !shortcut);
        return;
    case Case::backKey:
        IS::setWindowCycleBackKey(key, !shortcut);
        return;
    case Case::controlPanelDrawer:
        IS::setControlPanelDrawerShortcut(key, modifiers, !shortcut);
        return;
    case Case::directProfile:
    case Case::hideActiveWindow:
        IS::storeShortcut(shortcutName(), key, modifiers, !shortcut);
        return;
    }
}

void ResettableKeyboardShortcutKind::resetToDefault() const {
    switch (m_case) {
    case Case::initializer:
        IS::resetInitializerShortcut(shortcutName(), IS::defaultKeyCode(*m_definition));
        return;
    // Passing false also lifts the disabled state, so a reset brings back a confirm key that had
    // been cleared.
    case Case::confirmKey:
        IS::setWindowCycleConfirmKey(returnKey, false);
        return;
    case Case::controlPanelDrawer:
        IS::resetControlPanelDrawerShortcut();
        return;
    case Case::backKey:
    case Case::directProfile:
    case Case::hideActiveWindow:
        // No default: the entry goes.
        KeyboardShortcutRegistry::removeShortcut(shortcutName());
        shortcutsDidChange();
        return;
    }
}

// Brings the stored forms of a shortcut into line without a user's input. Kinds with nothing to
// reconcile return untouched.
void ResettableKeyboardShortcutKind::synchronizeStoredShortcut() const {
    switch (m_case) {
    case Case::initializer:
        IS::applyInitializerModifier(shortcutName(), IS::defaultKeyCode(*m_definition));
        return;
    case Case::confirmKey:
        // The disabled setting wins over a key still in the registry, whose entry is then emptied.
        // Otherwise the registry's key is used, and the key code in settings serves when the
        // registry has none.
        if (SettingsStore::read(SettingsKeys::windowCycleConfirmKeyDisabled())) {
            KeyboardShortcutRegistry::setShortcut(shortcutName(), std::nullopt);
            shortcutsDidChange();
            return;
        }
        if (const auto stored = KeyboardShortcutRegistry::shortcut(shortcutName()))
            IS::setWindowCycleConfirmKey(stored->keyCode, false);
        else
            IS::setWindowCycleConfirmKey(SettingsStore::read(SettingsKeys::windowCycleConfirmKeyCode()), false);
        return;
    case Case::backKey:
        // With no stored back key there is nothing to write, since this kind has no default to
        // fall back on.
        if (const auto stored = KeyboardShortcutRegistry::shortcut(shortcutName()))
            IS::setWindowCycleBackKey(stored->keyCode, false);
        return;
    case Case::controlPanelDrawer:
        IS::ensureControlPanelDrawerShortcut();
        return;
    case Case::directProfile:
    case Case::hideActiveWindow:
        return;
    }
}

bool ResettableKeyboardShortcutKind::isAtDefault() const {
    const auto stored = KeyboardShortcutRegistry::shortcut(shortcutName());
    switch (m_case) {
    case Case::initializer:
        return IS::isInitializerShortcutAtDefault(shortcutName(), IS::defaultKeyCode(*m_definition));
    case Case::confirmKey:
        // Both places have to agree: the key must not be disabled, and the registry must hold
        // Return without modifiers. An empty entry counts as changed.
        return !SettingsStore::read(SettingsKeys::windowCycleConfirmKeyDisabled()) &&
               stored == KeyboardShortcut{returnKey, 0};
    case Case::controlPanelDrawer:
        return IS::isControlPanelDrawerShortcutAtDefault();
    case Case::backKey:
    case Case::directProfile:
    case Case::hideActiveWindow:
        // These kinds have no default, so having nothing stored is their default state.
        return !stored;
    }
    return true;
}

// Collects the key codes that a recorded key must not take. The fixed codes apply to all kinds;
// the rest depends on the kind and on the settings at the time of the call, so the result should
// not be kept. Duplicates merge in the set.
std::set<std::uint16_t> ResettableKeyboardShortcutKind::conflictingKeyCodes() const {
    std::set<std::uint16_t> codes{53, 123, 124, 51, 48};
    // The back key may itself be a modifier, so it must also avoid the modifiers held for the
    // initializer shortcuts: the current global one, and those of shortcuts that use their own.
    if (m_case == Case::backKey) {
        codes.insert({36, 76});
        if (const auto confirm = currentWindowCycleConfirmKeyCode()) codes.insert(*confirm);
        codes.merge(IS::modifierKeyCodes(IS::currentModifierFlag()));
        for (const InitializerShortcutDefinition definition : IS::allDefinitions()) {
            std::optional<KeyboardShortcut> shortcut = KeyboardShortcutRegistry::shortcut(IS::name(definition));
            // A definition without a shortcut still counts with its default key and the current
            // modifier, unless it has a stored entry, which means it is empty on purpose, or has
            // no default key.
            if (!shortcut) {
                const auto fallback = IS::defaultKeyCode(definition);
                if (IS::hasStoredEntry(definition) || !fallback) continue;
                shortcut = KeyboardShortcut{*fallback, IS::currentModifierFlag()};
            }
            codes.merge(IS::modifierKeyCodes(shortcut->modifiers));
        }
    }
    // The counterpart of the confirm key test above: the confirm and back keys exclude each other,
    // whichever is recorded second.
    if (m_case == Case::confirmKey)
        if (const auto back = KeyboardShortcutRegistry::shortcut(windowCycleBackKeyName())) codes.insert(back->keyCode);
    // The search key is reserved just while switcher search is on.
    if (SettingsStore::read(SettingsKeys::windowSwitcherSearchEnabled()))
        codes.insert(SettingsStore::read(SettingsKeys::windowSwitcherSearchTriggerKey()));
    std::vector<PreviewKeyboardActionBinding> bindings =
        SettingsStore::read(SettingsKeys::previewKeyboardActionBindings());
    // A repaired list replaces the local copy for this check; the stored setting is not written.
    if (auto repaired = PreviewKeyboardActionBinding::reconcile(bindings)) bindings = std::move(*repaired);
    for (const PreviewKeyboardActionBinding& binding : bindings)
        if (binding.isEnabled) codes.insert(binding.keyCode);
    return codes;
}

std::optional<QString> ResettableKeyboardShortcutKind::overriddenHelp(const std::set<QString>& overriddenNames) const {
    // Other kinds don't follow the global initializer key, so they have no override to explain,
    // even if their name is in the set.
    if (m_case != Case::initializer || !overriddenNames.contains(shortcutName())) return std::nullopt;
    return text("This shortcut uses its own initializer key and will not follow the global Initializer Key until "
                "they match again.");
}

QString ResettableKeyboardShortcutKind::disabledHelp() const {
    switch (m_case) {
    case Case::directProfile:
        return text("Record a shortcut to enable this direct profile switch, or remove this row.");
    case Case::backKey:
        return text("Record a key or modifier to cycle backward. Until one is set, Shift with the switcher key cycles "
                    "backward.");
    case Case::hideActiveWindow:
        return text("Record a shortcut to enable hiding the active window.");
    // The remaining kinds have a default, so their text can point to the reset.
    default:
        return text("This shortcut is disabled. Reset it to restore the default keybind.");
    }
}

// The wording follows resetToDefault(): the kinds listed here lose their entry on reset, the
// others get a default back. A new kind has to be placed alike in both.
QString ResettableKeyboardShortcutKind::resetHelp() const {
    switch (m_case) {
    case Case::directProfile:
    case Case::backKey:
    case Case::hideActiveWindow:
        return text("Clear shortcut");
    default:
        return text("Reset to default");
    }
}

} // namespace quayline
