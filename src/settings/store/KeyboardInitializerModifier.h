#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The one modifier key held to start the window switchers, the preview navigator, profile cycling and hiding the
// dock.
enum class KeyboardInitializerModifier { option, control, command, shift };

//: Keyboard initializer modifier key
QUAYLINE_OPTION_ENUMERATION(KeyboardInitializerModifier, rawValue,
                            {KeyboardInitializerModifier::option, "option", "Option"},
                            {KeyboardInitializerModifier::control, "control", "Control"},
                            {KeyboardInitializerModifier::command, "command", "Command"},
                            {KeyboardInitializerModifier::shift, "shift", "Shift"});

} // namespace quayline
