/*
 * Keeps the shared-modifier shortcuts in the registry in step with the user's initializer
 * modifier, and the drawer shortcut in step with its own disable setting. Changes to the registry
 * go through store(), which also notifies the key router. A set of override names in the settings
 * marks the shortcuts whose recorded modifier must be left alone.
 */
#include "dock/InitializerShortcutDefinition.h"

#include "dock/KeyboardInputRouter.h"
#include "platform/KeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline::InitializerShortcuts {
namespace {

constexpr InitializerShortcutDefinition allDefinitions[] = {
    InitializerShortcutDefinition::altTabWindowSwitcher, InitializerShortcutDefinition::currentAppAltTabWindowSwitcher,
    InitializerShortcutDefinition::previewNavigator, InitializerShortcutDefinition::cycleDockSet,
    InitializerShortcutDefinition::toggleDockHidden};

constexpr std::uint16_t keyCodeC = 8;

// Every stored change may add or remove a single-key shortcut, which the key router must hear of.
void store(const QString& name, const std::optional<KeyboardShortcut>& shortcut) {
    KeyboardShortcutRegistry::setShortcut(name, shortcut);
    notifyBareKeyShortcutsChanged();
}

} // namespace

// These strings key both the stored shortcuts and the override set, so changing one would detach
// what is already saved under it.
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

std::optional<std::uint16_t> defaultKeyCode(InitializerShortcutDefinition definition) {
    switch (definition) {
    case InitializerShortcutDefinition::altTabWindowSwitcher:
        return 48;
    case InitializerShortcutDefinition::currentAppAltTabWindowSwitcher:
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
        return platform::KeyTapModifier::option;
    case KeyboardInitializerModifier::control:
        return platform::KeyTapModifier::control;
    case KeyboardInitializerModifier::command:
        return platform::KeyTapModifier::command;
    case KeyboardInitializerModifier::shift:
        return platform::KeyTapModifier::shift;
    }
    return platform::KeyTapModifier::option;
}

quint64 currentModifierFlag() {
    return modifierFlag(SettingsStore::read(SettingsKeys::keyboardInitializerModifier()));
}

// Has three outcomes: without a recorded shortcut it may store the default, an overridden one is
// left as recorded, and any other keeps its key but takes the current modifier. Running it again
// with unchanged settings stores nothing new.
void applyInitializerModifier(const QString& name, std::optional<std::uint16_t> defaultKeyCode) {
    const quint64 modifier = currentModifierFlag();
    std::set<QString> overrides = SettingsStore::read(SettingsKeys::keyboardInitializerShortcutOverrides());
    const auto writeOverrides = [&] {
        // Compared with the stored set first, so an unchanged set causes no settings write.
        if (overrides != SettingsStore::read(SettingsKeys::keyboardInitializerShortcutOverrides()))
            SettingsStore::write(SettingsKeys::keyboardInitializerShortcutOverrides(), overrides);
    };
    const std::optional<KeyboardShortcut> recorded = KeyboardShortcutRegistry::shortcut(name);
    if (!recorded) {
        // An override describes a recorded shortcut; with none left, its name must go, or a later
        // one would be wrongly held back from the shared modifier.
        overrides.erase(name);
        writeOverrides();
        // An emptied entry is the user's choice and stays empty.
        if (!defaultKeyCode || KeyboardShortcutRegistry::hasStoredEntry(name)) return;
        store(name, KeyboardShortcut{*defaultKeyCode, modifier});
        return;
    }
    if (overrides.contains(name)) {
        // Once the shared modifier matches the recorded one, the exception ends. A shortcut
        // overridden with Control loses its mark when the setting becomes Control, and follows the
        // next change to Command.
        if (recorded->modifiers == modifier) {
            overrides.erase(name);
            writeOverrides();
        }
        return;
    }
    // The modifiers are replaced as a whole, not merged: key 48 with Option becomes key 48 with
    // Command after the setting changes to Command. An equal result is not stored, which also
    // spares the router a notification.
    const KeyboardShortcut moved{recorded->keyCode, modifier};
    if (moved != *recorded) store(name, moved);
}

void applyInitializerModifierToAll() {
    for (const InitializerShortcutDefinition definition : allDefinitions)
        applyInitializerModifier(name(definition), defaultKeyCode(definition));
}

void ensureControlPanelDrawerShortcut() {
    if (SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled())) {
        // Cleared only when something is recorded, so repeated calls while disabled do not notify
        // the router again.
        if (KeyboardShortcutRegistry::shortcut(openControlPanelDrawerName())) store(openControlPanelDrawerName(), {});
        return;
    }
    // Unlike the shared-modifier shortcuts, an emptied entry is filled again here, and always with
    // Option, whatever the initializer modifier is.
    if (!KeyboardShortcutRegistry::shortcut(openControlPanelDrawerName()))
        store(openControlPanelDrawerName(), KeyboardShortcut{keyCodeC, platform::KeyTapModifier::option});
}

} // namespace quayline::InitializerShortcuts
