/*
 * Builds the search rows for updates, support, backup, diagnostics and legal information, plus the
 * setup tour, as one constant table. Each row pairs an id with its display text, extra search
 * words, a page and a section name. The table takes no input, so checks against the current
 * settings belong to the catalog's filter and not here.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

namespace Page = SettingsSearchPage;
// Being constexpr, it is set before any dynamic initialization runs, so even an early caller of
// the table finds it ready.
constexpr SettingsSearchRowFunction row = settingsSearchRow;

} // namespace

// The first call fills the local static and later calls return the same object. If several threads
// arrive first together, the language lets one build and makes the others wait for the finished
// table.
const SettingsSearchCatalog::Items& SettingsSearchCatalog::aboutItems() {
    // Eleven ids start with "about." and carry Page::about; setup.tour alone carries Page::setup,
    // so the page has to be read from the row, not assumed from the block. Rows of one section
    // need not be adjacent: the two Diagnostics rows stand ninth and last.
    static const Items rows{
        row("about.updates", "Updates", "Check for updates and configure automatic updates",
            {"update", "check", "automatic", "version"}, Page::about, "Updates"),
        row("about.updateChannel", "Update Channel", "Receive beta builds before stable releases",
            {"beta", "channel", "prerelease", "updates", "stable"}, Page::about, "Updates"),
        row("about.support", "Support", "Write to the Quayline Pro support team by email",
            {"support", "help", "email", "contact"}, Page::about, "Support"),
        row("about.appIcon", "App Icon", "Choose the current or alpha Quayline Pro app icon",
            {"app icon", "icon", "alpha icon", "quayline icon"}, Page::about, "Support"),
        row("about.translations", "Help Translate Quayline Pro",
            "Translate Quayline Pro into your language on the online translation service",
            {"translate", "translation", "localization", "language"}, Page::about, "Support"),
        row("about.backup", "Backup & Restore", "Export or import all Quayline Pro settings and profiles",
            {"backup", "restore", "export", "import", "sync", "transfer", "migrate", "settings"}, Page::about,
            "Backup & Restore"),
        row("about.automaticBackups", "Automatic Backups",
            "Back up all settings once a day, keeping the most recent copies",
            {"backup", "automatic", "daily", "schedule", "restore", "history", "snapshot"}, Page::about,
            "Backup & Restore"),
        row("about.resetDefaults", "Reset Defaults", "Reset all settings to factory defaults",
            {"reset", "factory", "defaults", "start over", "erase", "clear", "restore defaults", "fresh"}, Page::about,
            "Backup & Restore"),
        row("about.diagnostics", "Diagnostics", "Enable logging and export diagnostic logs",
            {"logging", "debug", "export logs", "diagnostics"}, Page::about, "Diagnostics"),
        row("about.legal", "Legal", "View the Quayline Pro legal, privacy, and terms information",
            {"legal", "privacy", "privacy policy", "terms", "eula", "license agreement"}, Page::about, "About"),
        row("setup.tour", "Watch the Setup Tour", "Video walkthrough of every setting on YouTube",
            {"video", "tutorial", "youtube", "guide", "walkthrough", "help", "how to", "tour"}, Page::setup, "Setup"),
        row("about.markSettingsSeen", "Mark Settings as Seen", "Clear all new-setting badges",
            {"new", "badge", "seen", "read", "red dot", "settings"}, Page::about, "Diagnostics"),
    };
    // The reference stays valid until static destruction at exit, so callers need no copy.
    return rows;
}

} // namespace quayline
