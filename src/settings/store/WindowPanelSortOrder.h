#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The order of the windows in a preview panel.
enum class WindowPanelSortOrder { recentlyUsed, creationTime, appName, windowTitle };

//: Window preview sort order
QUAYLINE_OPTION_ENUMERATION(WindowPanelSortOrder, rawValue,
                            {WindowPanelSortOrder::recentlyUsed, "recentlyUsed", "Recently Used"},
                            {WindowPanelSortOrder::creationTime, "creationTime", "Creation Time"},
                            {WindowPanelSortOrder::appName, "appName", "App Name"},
                            {WindowPanelSortOrder::windowTitle, "windowTitle", "Window Title"});

} // namespace quayline
