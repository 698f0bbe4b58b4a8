#pragma once

#include "model/CommandUsageEntry.h"
#include "model/PinnedCommandEntry.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace quayline {

// The recent and pinned menu-bar commands of each application, kept in the settings. Each call reads
// and writes the whole dictionary.
class MenuCommandUsage {
public:
    MenuCommandUsage() = delete;

    // The first `count` entries of the app by falling run count; equal counts keep their stored order.
    static std::vector<CommandUsageEntry> recentCommands(const QString& bundleIdentifier, std::size_t count);
    // Adds one run to the entry with the same title and menu title, or appends one with count 1.
    static void recordCommandRun(const QString& bundleIdentifier, const QString& title, const QString& menuTitle);

    static std::vector<PinnedCommandEntry> pinnedCommands(const QString& bundleIdentifier);
    // Pins the command at the end of the app's list, or unpins it when it is there; an app whose list
    // becomes empty loses its entry. An empty bundle identifier changes nothing.
    static void togglePin(const QString& title, const QString& menuTitle, const QString& bundleIdentifier);
};

} // namespace quayline
