#pragma once

#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

// Which parts of a command row's trailing detail show: the title of the command's top-level menu, its shortcut.
struct CommandRowStyle {
    bool showsMenuTitle = true;
    bool showsShortcut = true;

    // From `showCommandMenuTitles` and `showCommandShortcuts`, read when a panel is built.
    static CommandRowStyle current() {
        return {SettingsStore::read(SettingsKeys::showCommandMenuTitles()),
                SettingsStore::read(SettingsKeys::showCommandShortcuts())};
    }

    bool operator==(const CommandRowStyle&) const = default;
};

} // namespace quayline
