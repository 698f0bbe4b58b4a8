#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What a click on the icon of the app that is already frontmost does.
enum class DockClickAction { minimize, hide, cycleWindows, doNothing };

//: Dock click action option
QUAYLINE_OPTION_ENUMERATION(DockClickAction, rawValue, {DockClickAction::minimize, "minimize", "Minimize Windows"},
                            {DockClickAction::hide, "hide", "Hide Application"},
                            {DockClickAction::cycleWindows, "cycleWindows", "Cycle Windows"},
                            {DockClickAction::doNothing, "doNothing", "Do Nothing"});

} // namespace quayline
