#pragma once

#include "settings/store/PreviewAction.h"
#include "tunewell/SettingsSearch.h"

namespace quayline {

// The Window Previews row of one window action's on/off control: its id is the action's settings-search id, its
// keywords the action's own followed by "window", "action", "control", "preview".
tunewell::SettingsSearchItem settingsSearchPreviewActionItem(PreviewAction action);

} // namespace quayline
