#pragma once

#include "dock/bar/InitializerShortcutDefinition.h"
#include "platform/KeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

class DockNavController;

// The global shortcuts that the dock navigation answers itself from its key handler (they are not system
// hot keys): the preview navigator, cycling the profile, hiding the docks, the control-panel drawer,
// hiding the active app's windows, and one direct shortcut per chosen profile.
namespace DockNavShortcutDispatch {

struct Shortcut {
    std::optional<InitializerShortcutDefinition> initializer; // set: follows the initializer modifier
    QString name;                                             // the registry name
};

struct Action {
    Shortcut shortcut;
    std::function<bool(const DockNavController& controller)> isEnabled;
    std::function<void(DockNavController& controller, const platform::KeyTapEvent& event)> perform;
};

// Built once, in table order.
const std::vector<Action>& shortcutActions();

// Direct profiles first, then the actions the controller can carry out now; none when nothing matches.
std::optional<Action> matchingAction(const platform::KeyTapEvent& event, const DockNavController& controller);

// Key code equal, Control, Option, Command and Shift as recorded (Shift may be added when allowed and the
// shortcut lacks it), and the side rule when the shortcut has Option.
bool matchesStandard(const KeyboardShortcut& shortcut, const platform::KeyTapEvent& event, bool extraShiftAllowed);
// Every recorded modifier held on the accepted side, no other one (Shift may be added for the navigator).
bool matchesInitializer(InitializerShortcutDefinition definition, const KeyboardShortcut& shortcut,
                        const platform::KeyTapEvent& event);
// Whether the flags hold one of the modifiers on the side the registry's modifier side asks for.
bool sideAccepts(quint64 eventFlags, quint64 modifiers);

// The key chords that the shortcuts in force may consume, for desktops that must grab them: a shortcut whose
// action the controller cannot carry out now is left to the other applications.
QList<platform::KeyChord> interceptedChords(const DockNavController& controller);

} // namespace DockNavShortcutDispatch

} // namespace quayline
