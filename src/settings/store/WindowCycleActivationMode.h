#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// When the window chosen in the keyboard window switcher is activated: on release of the held modifier key or only
// on an explicit confirm key.
enum class WindowCycleActivationMode { onKeyRelease, onConfirmation };

QUAYLINE_OPTION_ENUMERATION(WindowCycleActivationMode, rawValue,
                            {WindowCycleActivationMode::onKeyRelease, "onKeyRelease"},
                            {WindowCycleActivationMode::onConfirmation, "onConfirmation"});

} // namespace quayline
