#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// In which dock styles widget stacks take part in magnification.
enum class DockWidgetMagnificationScope { allStyles, floatingOnly, taskbarOnly };

//: Widget magnification scope
QUAYLINE_OPTION_ENUMERATION(DockWidgetMagnificationScope, rawValue,
                            {DockWidgetMagnificationScope::allStyles, "allStyles", "All Styles"},
                            {DockWidgetMagnificationScope::floatingOnly, "floatingOnly", "Floating Only"},
                            {DockWidgetMagnificationScope::taskbarOnly, "taskbarOnly", "Taskbar Only"});

} // namespace quayline
