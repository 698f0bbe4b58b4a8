#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What a drop of files dragged from outside onto the dock does.
enum class DockExternalDropBehavior { fileTray, dragToApp, dragToAppExpose, injectIntoDock };

//: External drop behavior
QUAYLINE_OPTION_ENUMERATION(DockExternalDropBehavior, rawValue,
                            {DockExternalDropBehavior::fileTray, "fileTray", "Open File Tray"},
                            {DockExternalDropBehavior::dragToApp, "dragToApp", "Open With App"},
                            {DockExternalDropBehavior::dragToAppExpose, "dragToAppExpose", "Show App Exposé"},
                            {DockExternalDropBehavior::injectIntoDock, "injectIntoDock", "Add to Dock"});

} // namespace quayline
