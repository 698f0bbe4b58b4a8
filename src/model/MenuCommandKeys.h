#pragma once

#include "model/CommandUsageEntry.h"
#include "model/PinnedCommandEntry.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <map>
#include <vector>

// Per application, keyed by bundle identifier.
namespace quayline::SettingsKeys {

using CommandUsageByApp = std::map<QString, std::vector<CommandUsageEntry>>;
using PinnedCommandsByApp = std::map<QString, std::vector<PinnedCommandEntry>>;

QUAYLINE_SETTINGS_KEY(CommandUsageByApp, menuBarCommandUsage, {})
// In pinning order.
QUAYLINE_SETTINGS_KEY(PinnedCommandsByApp, menuBarPinnedCommands, {})

} // namespace quayline::SettingsKeys
