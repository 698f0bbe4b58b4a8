#include "model/MenuCommandUsage.h"

#include "model/MenuCommandKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>
#include <limits>

namespace quayline {

std::vector<CommandUsageEntry> MenuCommandUsage::recentCommands(const QString& bundleIdentifier, std::size_t count) {
    const auto usage = SettingsStore::read(SettingsKeys::menuBarCommandUsage());
    const auto found = usage.find(bundleIdentifier);
    if (found == usage.end()) return {};
    std::vector<CommandUsageEntry> entries = found->second;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CommandUsageEntry& a, const CommandUsageEntry& b) { return a.count > b.count; });
    if (entries.size() > count) entries.resize(count);
    return entries;
}

void MenuCommandUsage::recordCommandRun(const QString& bundleIdentifier, const QString& title,
                                        const QString& menuTitle) {
    auto usage = SettingsStore::read(SettingsKeys::menuBarCommandUsage());
    std::vector<CommandUsageEntry>& entries = usage[bundleIdentifier];
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const CommandUsageEntry& candidate) {
        return candidate.title == title && candidate.menuTitle == menuTitle;
    });
    if (entry == entries.end())
        entries.push_back({title, menuTitle, 1});
    else if (entry->count < std::numeric_limits<int>::max())
        ++entry->count;
    SettingsStore::write(SettingsKeys::menuBarCommandUsage(), usage);
}

std::vector<PinnedCommandEntry> MenuCommandUsage::pinnedCommands(const QString& bundleIdentifier) {
    const auto pinned = SettingsStore::read(SettingsKeys::menuBarPinnedCommands());
    const auto found = pinned.find(bundleIdentifier);
    return found == pinned.end() ? std::vector<PinnedCommandEntry>{} : found->second;
}

void MenuCommandUsage::togglePin(const QString& title, const QString& menuTitle, const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty()) return;
    auto pinned = SettingsStore::read(SettingsKeys::menuBarPinnedCommands());
    std::vector<PinnedCommandEntry>& entries = pinned[bundleIdentifier];
    const PinnedCommandEntry command{title, menuTitle};
    const auto existing = std::find(entries.begin(), entries.end(), command);
    if (existing == entries.end())
        entries.push_back(command);
    else
        entries.erase(existing);
    if (entries.empty()) pinned.erase(bundleIdentifier);
    SettingsStore::write(SettingsKeys::menuBarPinnedCommands(), pinned);
}

} // namespace quayline
