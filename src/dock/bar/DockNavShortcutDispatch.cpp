#include "dock/bar/DockNavShortcutDispatch.h"

#include "dock/bar/DockNavController.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/DockProfileManager.h"
#include "model/WindowCycleKeyCodes.h"
#include "services/window/ActiveWindowHider.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline::DockNavShortcutDispatch {
namespace {

using platform::KeyTapModifier::command;
using platform::KeyTapModifier::control;
using platform::KeyTapModifier::option;
using platform::KeyTapModifier::shift;

// Device bits of the left and right modifier keys.
struct SideBits {
    quint64 modifier;
    quint64 left;
    quint64 right;
};
constexpr SideBits sideBits[] = {
    {control, 0x1, 0x2000},
    {shift, 0x2, 0x4},
    {command, 0x8, 0x10},
    {option, 0x20, 0x40},
};

std::vector<DockProfile> enabledProfiles() {
    DockProfileManager* manager = DockProfileManager::shared();
    return manager ? manager->enabledProfiles() : std::vector<DockProfile>{};
}

// The enabled profiles named in `directProfileShortcutProfileIds`, in stored order.
std::vector<QString> directProfileIds() {
    std::vector<QString> ids;
    const std::vector<DockProfile> enabled = enabledProfiles();
    for (const QString& id : SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds()))
        for (const DockProfile& profile : enabled)
            if (profile.id == id) {
                ids.push_back(id);
                break;
            }
    return ids;
}

Action directProfileAction(const QString& profileId) {
    Action action;
    action.shortcut = {std::nullopt, InitializerShortcuts::directDockProfileName(profileId)};
    action.isEnabled = [](const DockNavController&) { return true; };
    action.perform = [profileId](DockNavController&, const platform::KeyTapEvent&) {
        if (DockProfileManager* manager = DockProfileManager::shared())
            manager->switchProfile(profileId, SettingsStore::read(SettingsKeys::directProfileShortcutTarget()));
    };
    return action;
}

bool held(const platform::KeyTapEvent& event, quint64 modifier) {
    return (event.modifierFlags & modifier) != 0;
}

} // namespace

bool sideAccepts(quint64 eventFlags, quint64 modifiers) {
    const ModifierKeySide side = KeyboardShortcutRegistry::modifierSide();
    if (side == ModifierKeySide::both) return true;
    for (const SideBits& bits : sideBits) {
        if (!(modifiers & bits.modifier)) continue;
        if (eventFlags & (side == ModifierKeySide::leftOnly ? bits.left : bits.right)) return true;
    }
    return false;
}

bool matchesStandard(const KeyboardShortcut& shortcut, const platform::KeyTapEvent& event, bool extraShiftAllowed) {
    if (event.keyCode != shortcut.keyCode) return false;
    for (const quint64 modifier : {control, option, command})
        if (held(event, modifier) != bool(shortcut.modifiers & modifier)) return false;
    const bool shiftExtra = extraShiftAllowed && !(shortcut.modifiers & shift) && held(event, shift);
    if (!shiftExtra && held(event, shift) != bool(shortcut.modifiers & shift)) return false;
    if ((shortcut.modifiers & option) && !sideAccepts(event.modifierFlags, shortcut.modifiers)) return false;
    return true;
}

bool matchesInitializer(InitializerShortcutDefinition definition, const KeyboardShortcut& shortcut,
                        const platform::KeyTapEvent& event) {
    if (event.keyCode != shortcut.keyCode) return false;
    const quint64 set = shortcut.modifiers & KeyboardShortcut::modifierMask;
    if (!set) return false;
    if ((event.modifierFlags & set) != set) return false;
    if (!sideAccepts(event.modifierFlags, set)) return false;
    quint64 others = KeyboardShortcut::modifierMask & ~set;
    if (definition == InitializerShortcutDefinition::previewNavigator) others &= ~shift;
    return (event.modifierFlags & others) == 0;
}

const std::vector<Action>& shortcutActions() {
    static const std::vector<Action> actions = [] {
        const auto always = [](const DockNavController&) { return true; };
        std::vector<Action> table;
        table.push_back({{InitializerShortcutDefinition::previewNavigator, QStringLiteral("previewNavigator")},
                         always,
                         [](DockNavController& controller, const platform::KeyTapEvent& event) {
                             // With a back key set, Shift does not reverse: the back key does.
                             const bool backward = (event.modifierFlags & shift) &&
                                                   !KeyboardShortcutRegistry::shortcut(windowCycleBackKeyName());
                             controller.previewNavigatorStep(!backward);
                         }});
        table.push_back({{InitializerShortcutDefinition::cycleDockSet, QStringLiteral("cycleDockSet")},
                         always,
                         [](DockNavController& controller, const platform::KeyTapEvent&) {
                             controller.incrementProfileCycleGeneration();
                         }});
        table.push_back({{InitializerShortcutDefinition::toggleDockHidden, QStringLiteral("toggleDockHidden")},
                         always,
                         [](DockNavController& controller, const platform::KeyTapEvent&) {
                             controller.toggleDockManuallyHidden();
                         }});
        table.push_back({{std::nullopt, InitializerShortcuts::openControlPanelDrawerName()},
                         [](const DockNavController& controller) { return controller.canOpenControlPanelDrawer(); },
                         [](DockNavController& controller, const platform::KeyTapEvent&) {
                             controller.openControlPanelDrawerUnderMouse();
                         }});
        table.push_back({{std::nullopt, InitializerShortcuts::hideActiveWindowName()},
                         [](const DockNavController& controller) { return controller.canHideActiveWindow(); },
                         [](DockNavController& controller, const platform::KeyTapEvent&) {
                             try {
                                 controller.activeWindowHider().hideActiveWindows();
                             } catch (const HideFailure&) {
                                 // The shortcut has nobody to tell; the hider logged what it could.
                             }
                         }});
        return table;
    }();
    return actions;
}

std::optional<Action> matchingAction(const platform::KeyTapEvent& event, const DockNavController& controller) {
    for (const QString& id : directProfileIds())
        if (shortcutMatchesEvent(event, InitializerShortcuts::directDockProfileName(id)))
            return directProfileAction(id);
    for (const Action& action : shortcutActions()) {
        if (!action.isEnabled(controller)) continue;
        const auto shortcut = KeyboardShortcutRegistry::shortcut(action.shortcut.name);
        if (!shortcut) continue;
        const bool matches = action.shortcut.initializer
                                 ? matchesInitializer(*action.shortcut.initializer, *shortcut, event)
                                 : matchesStandard(*shortcut, event, false);
        if (matches) return action;
    }
    return std::nullopt;
}

QList<platform::KeyChord> interceptedChords(const DockNavController& controller) {
    QList<platform::KeyChord> chords;
    const auto add = [&chords](const platform::KeyChord& chord) {
        if (!chords.contains(chord)) chords.append(chord);
    };
    for (const QString& id : directProfileIds())
        if (const auto shortcut = KeyboardShortcutRegistry::shortcut(InitializerShortcuts::directDockProfileName(id)))
            add({shortcut->keyCode, shortcut->modifiers});
    for (const Action& action : shortcutActions()) {
        if (!action.isEnabled(controller)) continue;
        const auto shortcut = KeyboardShortcutRegistry::shortcut(action.shortcut.name);
        if (!shortcut) continue;
        add({shortcut->keyCode, shortcut->modifiers});
        if (action.shortcut.initializer == InitializerShortcutDefinition::previewNavigator &&
            !(shortcut->modifiers & shift))
            add({shortcut->keyCode, shortcut->modifiers | shift});
    }
    return chords;
}

} // namespace quayline::DockNavShortcutDispatch
