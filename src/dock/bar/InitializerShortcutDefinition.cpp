/*
 * Reads, records and resets the dock's named shortcuts, each addressed by its registry name.
 * Changes go through store(), which writes the registry and then calls shortcutsDidChange() so
 * that the key router can react. A set of override names in the settings marks the shortcuts
 * recorded with a modifier of their own; the others are moved along when the initializer modifier
 * changes. The defaults depend on a process-wide flag that KeyboardInputRouter's constructor sets,
 * so code that declares or resets shortcuts should run after it.
 */
#include "dock/bar/InitializerShortcutDefinition.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "model/WindowCycleKeyCodes.h"
#include "platform/KeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline::InitializerShortcuts {
namespace {

namespace Modifier = platform::KeyTapModifier;

constexpr std::uint16_t keyCodeC = 8;
const KeyboardShortcut optionC{keyCodeC, Modifier::option};
// Shared by the whole process and read on each call for a default, so a change affects later
// declarations and resets but leaves stored shortcuts alone.
bool unrecordedDefaults = true;

// Every stored change may add or remove a single-key shortcut, which the key router must hear of.
void store(const QString& name, const std::optional<KeyboardShortcut>& shortcut) {
    // The write comes first because a hook that looks up the registry, as bareKeyShortcutLive()
    // does, would otherwise decide on the old shortcut.
    KeyboardShortcutRegistry::setShortcut(name, shortcut);
    shortcutsDidChange();
}

// Stores unless the recorded shortcut is already this one.
void storeUnlessEqual(const QString& name, const KeyboardShortcut& shortcut) {
    // An empty optional differs from every shortcut, so a name with nothing recorded is written as
    // well.
    if (KeyboardShortcutRegistry::shortcut(name) != shortcut) store(name, shortcut);
}

} // namespace

const std::array<InitializerShortcutDefinition, 5>& allDefinitions() {
    static constexpr std::array<InitializerShortcutDefinition, 5> definitions{
        InitializerShortcutDefinition::altTabWindowSwitcher,
        InitializerShortcutDefinition::currentAppAltTabWindowSwitcher,
        InitializerShortcutDefinition::previewNavigator,
        InitializerShortcutDefinition::cycleDockSet,
        InitializerShortcutDefinition::toggleDockHidden,
    };
    return definitions;
}

// These strings are both the registry names and the members of the override set. Changing one
// would cut a user's stored shortcut and its override off from the definition.
QString name(InitializerShortcutDefinition definition) {
    switch (definition) {
    case InitializerShortcutDefinition::altTabWindowSwitcher:
        return QStringLiteral("altTabWindowSwitcher");
    case InitializerShortcutDefinition::currentAppAltTabWindowSwitcher:
        return QStringLiteral("currentAppAltTabWindowSwitcher");
    case InitializerShortcutDefinition::previewNavigator:
        return QStringLiteral("previewNavigator");
    case InitializerShortcutDefinition::cycleDockSet:
        return QStringLiteral("cycleDockSet");
    case InitializerShortcutDefinition::toggleDockHidden:
        return QStringLiteral("toggleDockHidden");
    }
    return {};
}

void setUnrecordedDefaults(bool defaults) {
    unrecordedDefaults = defaults;
}

bool hasUnrecordedDefaults() {
    return unrecordedDefaults;
}

std::optional<KeyboardShortcut> controlPanelDrawerDefault() {
    if (!unrecordedDefaults) return std::nullopt;
    return optionC;
}

std::optional<std::uint16_t> defaultKeyCode(InitializerShortcutDefinition definition) {
    // The switcher is exempt from the flag: with the flag off, previewNavigator yields nothing
    // instead of 13, while altTabWindowSwitcher still yields 48.
    if (!unrecordedDefaults && definition != InitializerShortcutDefinition::altTabWindowSwitcher) return std::nullopt;
    switch (definition) {
    case InitializerShortcutDefinition::altTabWindowSwitcher:
        return 48;
    case InitializerShortcutDefinition::currentAppAltTabWindowSwitcher:
        // Without a default key the name is not declared, and a reset empties it.
        return std::nullopt;
    case InitializerShortcutDefinition::previewNavigator:
        return 13;
    case InitializerShortcutDefinition::cycleDockSet:
        return 35;
    case InitializerShortcutDefinition::toggleDockHidden:
        return 4;
    }
    return std::nullopt;
}

quint64 modifierFlag(KeyboardInitializerModifier modifier) {
    switch (modifier) {
    case KeyboardInitializerModifier::option:
        return Modifier::option;
    case KeyboardInitializerModifier::control:
        return Modifier::control;
    case KeyboardInitializerModifier::command:
        return Modifier::command;
    case KeyboardInitializerModifier::shift:
        return Modifier::shift;
    }
    return Modifier::option;
}

// Stored shortcuts carry their own modifier bits, so after the setting changes they keep the old
// ones until applyInitializerModifier() rewrites them.
quint64 currentModifierFlag() {
    return modifierFlag(SettingsStore::read(SettingsKeys::keyboardInitializerModifier()));
}

// Declares with Option whatever the setting says; applyInitializerModifierToAll() then moves the
// shortcuts to the current modifier.
void declareShortcutNames() {
    for (const InitializerShortcutDefinition definition : allDefinitions())
        if (const auto key = defaultKeyCode(definition))
            KeyboardShortcutRegistry::declare(name(definition), KeyboardShortcut{*key, Modifier::option});
    KeyboardShortcutRegistry::declare(openControlPanelDrawerName(), controlPanelDrawerDefault());
}

void setInitializerShortcutOverride(bool overridden, const QString& name) {
    std::set<QString> overrides = SettingsStore::read(SettingsKeys::keyboardInitializerShortcutOverrides());
    // Both branches yield true only if the set really changed: adding a name that is already
    // there, or removing an absent one, writes nothing.
    const bool changed = overridden ? overrides.insert(name).second : overrides.erase(name) > 0;
    if (changed) SettingsStore::write(SettingsKeys::keyboardInitializerShortcutOverrides(), overrides);
}

// Three cases: nothing recorded, an override, or a shortcut that follows the setting. With key 35
// on Option and the setting changed to Control, a following shortcut becomes 35 on Control. An
// override of 35 on Command stays as it is until the setting becomes Command too.
void applyInitializerModifier(const QString& name, std::optional<std::uint16_t> defaultKeyCode) {
    const quint64 modifier = currentModifierFlag();
    const std::optional<KeyboardShortcut> recorded = KeyboardShortcutRegistry::shortcut(name);
    if (!recorded) {
        setInitializerShortcutOverride(false, name);
        // An emptied entry is the user's choice and stays empty.
        if (!defaultKeyCode || KeyboardShortcutRegistry::hasStoredEntry(name)) return;
        store(name, KeyboardShortcut{*defaultKeyCode, modifier});
        return;
    }
    if (SettingsStore::read(SettingsKeys::keyboardInitializerShortcutOverrides()).contains(name)) {
        // Once the setting has caught up with the override, the two can't be told apart, so the
        // name is released and follows later changes again.
        if (recorded->modifiers == modifier) setInitializerShortcutOverride(false, name);
        return;
    }
    // Keeps the recorded key and replaces its modifiers as a whole.
    storeUnlessEqual(name, KeyboardShortcut{recorded->keyCode, modifier});
}

void applyInitializerModifierToAll() {
    declareShortcutNames();
    for (const InitializerShortcutDefinition definition : allDefinitions())
        applyInitializerModifier(name(definition), defaultKeyCode(definition));
}

void recordInitializerShortcut(const QString& name, std::uint16_t keyCode, quint64 modifierFlags, bool clear) {
    if (clear) {
        setInitializerShortcutOverride(false, name);
        store(name, std::nullopt);
        return;
    }
    const quint64 initializer = currentModifierFlag();
    // Bits outside the mask must go before the comparison below, or they would turn an ordinary
    // shortcut into an override.
    quint64 modifiers = modifierFlags & KeyboardShortcut::modifierMask;
    if (!modifiers) modifiers = initializer;
    // With Option as the initializer, a bare P is stored as Option-P and is no override;
    // Option-Shift-P differs from plain Option and becomes one. The override is settled before the
    // store, so the change hook sees both in agreement.
    setInitializerShortcutOverride(modifiers != initializer, name);
    storeUnlessEqual(name, KeyboardShortcut{keyCode, modifiers});
}

void resetInitializerShortcut(const QString& name, std::optional<std::uint16_t> defaultKeyCode) {
    setInitializerShortcutOverride(false, name);
    if (!defaultKeyCode) {
        store(name, std::nullopt);
        return;
    }
    storeUnlessEqual(name, KeyboardShortcut{*defaultKeyCode, currentModifierFlag()});
}

bool isInitializerShortcutAtDefault(const QString& name, std::optional<std::uint16_t> defaultKeyCode) {
    const std::optional<KeyboardShortcut> recorded = KeyboardShortcutRegistry::shortcut(name);
    if (!defaultKeyCode) return !recorded;
    // Compares with the default key on the current modifier, so the same key on another modifier
    // is not at its default; neither is an emptied shortcut.
    return recorded == KeyboardShortcut{*defaultKeyCode, currentModifierFlag()};
}

bool hasStoredEntry(InitializerShortcutDefinition definition) {
    return KeyboardShortcutRegistry::hasStoredEntry(name(definition));
}

// An emptied shortcut also reads as its default key here, so the result doesn't tell whether the
// shortcut is live.
std::uint16_t keyCode(InitializerShortcutDefinition definition) {
    if (const auto recorded = KeyboardShortcutRegistry::shortcut(name(definition))) return recorded->keyCode;
    return defaultKeyCode(definition).value_or(0);
}

QString previewKeyboardActionShortcutName(int number) {
    return QStringLiteral("previewKeyboardAction") + QString::number(number);
}

void ensureControlPanelDrawerShortcut() {
    const QString drawer = openControlPanelDrawerName();
    if (SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled())) {
        // Already emptied: nothing to write.
        if (KeyboardShortcutRegistry::shortcut(drawer) || !KeyboardShortcutRegistry::hasStoredEntry(drawer))
            store(drawer, std::nullopt);
        return;
    }
    const auto fallback = controlPanelDrawerDefault();
    // Unlike the initializer shortcuts, an emptied drawer entry is filled again here, because the
    // setting alone says whether the drawer shortcut is off.
    if (fallback && !KeyboardShortcutRegistry::shortcut(drawer)) store(drawer, *fallback);
}

// No initializer modifier is added: a key without modifiers is stored bare, which
// bareKeyShortcutLive() then reports.
void setControlPanelDrawerShortcut(std::uint16_t keyCode, quint64 modifierFlags, bool clear) {
    SettingsStore::write(SettingsKeys::controlPanelDrawerShortcutDisabled(), clear);
    if (clear) {
        store(openControlPanelDrawerName(), std::nullopt);
        return;
    }
    storeUnlessEqual(openControlPanelDrawerName(),
                     KeyboardShortcut{keyCode, modifierFlags & KeyboardShortcut::modifierMask});
}

void resetControlPanelDrawerShortcut() {
    SettingsStore::write(SettingsKeys::controlPanelDrawerShortcutDisabled(), false);
    if (const auto fallback = controlPanelDrawerDefault())
        storeUnlessEqual(openControlPanelDrawerName(), *fallback);
    else
        store(openControlPanelDrawerName(), std::nullopt);
}

bool isControlPanelDrawerShortcutAtDefault() {
    // Needed when there is no default: the cleared shortcut would equal the empty default below
    // and a switched-off drawer would count as unchanged.
    if (SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled())) return false;
    return KeyboardShortcutRegistry::shortcut(openControlPanelDrawerName()) == controlPanelDrawerDefault();
}

// The confirm key lives in two settings and the registry. Clearing leaves the stored key code
// setting untouched and only marks it disabled.
void setWindowCycleConfirmKey(std::uint16_t keyCode, bool clear) {
    if (clear) {
        SettingsStore::write(SettingsKeys::windowCycleConfirmKeyDisabled(), true);
        store(windowCycleConfirmKeyName(), std::nullopt);
        return;
    }
    SettingsStore::write(SettingsKeys::windowCycleConfirmKeyDisabled(), false);
    SettingsStore::write(SettingsKeys::windowCycleConfirmKeyCode(), keyCode);
    storeUnlessEqual(windowCycleConfirmKeyName(), KeyboardShortcut{keyCode, 0});
}

void setWindowCycleBackKey(std::uint16_t keyCode, bool clear) {
    storeShortcut(windowCycleBackKeyName(), keyCode, 0, clear);
}

void storeShortcut(const QString& name, std::uint16_t keyCode, quint64 modifierFlags, bool clear) {
    if (clear) {
        store(name, std::nullopt);
        return;
    }
    storeUnlessEqual(name, KeyboardShortcut{keyCode, modifierFlags & KeyboardShortcut::modifierMask});
}

// The reverse of modifierFlagForKeyCode() in the router, so the two tables must agree. Option with
// Shift gives 56, 58, 60 and 61; no flags give an empty set.
std::set<std::uint16_t> modifierKeyCodes(quint64 modifierFlags) {
    std::set<std::uint16_t> codes;
    if (modifierFlags & Modifier::option) codes.insert({58, 61});
    if (modifierFlags & Modifier::control) codes.insert({59, 62});
    if (modifierFlags & Modifier::command) codes.insert({55, 54});
    if (modifierFlags & Modifier::shift) codes.insert({56, 60});
    return codes;
}

quint32 carbonModifierFlags(quint64 modifierFlags) {
    return KeyboardShortcut::carbonModifiers(modifierFlags);
}

} // namespace quayline::InitializerShortcuts
