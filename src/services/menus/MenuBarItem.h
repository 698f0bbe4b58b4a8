#pragma once

#include "platform/AppMenus.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

#include <sys/types.h>

namespace quayline {

// One item of another app's menu bar, as read. The id is made at each reading and each pruning: it names
// a row, never a command (a command is its title and its top-level menu's title).
struct MenuBarItem {
    QUuid id{};
    QString title{}; // "" for a separator
    bool isEnabled = true;
    bool isSeparator = false;
    std::optional<QString> checkmark{};
    // The key as the app names it ("s", "F5", "+"), and the mask of MenuShortcut.
    std::optional<QString> shortcutChar{};
    std::optional<unsigned> shortcutModifiers{};
    std::vector<MenuBarItem> children{};
    // The exported item to press; none for separators.
    std::optional<platform::AppMenuCommand> axElement{};

    // In the desktop's own key text ("Ctrl+Shift+S"); none without a key.
    std::optional<QString> shortcutDisplay() const;

    bool operator==(const MenuBarItem&) const = default;
};

struct MenuBarSnapshot {
    pid_t pid = 0;
    double timestamp = 0; // monotonic seconds of the platform clock
    std::vector<MenuBarItem> topLevelMenus{};

    bool operator==(const MenuBarSnapshot&) const = default;
};

} // namespace quayline
