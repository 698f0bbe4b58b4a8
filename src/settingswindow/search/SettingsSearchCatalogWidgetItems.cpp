/*
 * Builds the settings-search rows for widgets and keeps them in one list for the life of the
 * program. The first call to widgetItems() starts from the fixed rows written out here, adds the
 * option rows of three built-in widgets from their own tables, then adds the rows
 * widgetOptionRows() supplies. Later calls hand back the same finished list, so a source that
 * changes after the first call has no effect on it. Nothing called during that first build may
 * call widgetItems() again, because the list is still being initialized.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "settingswindow/pages/ClockWidgetOptions.h"
#include "settingswindow/pages/NowPlayingWidgetOptions.h"
#include "settingswindow/pages/WeatherWidgetOptions.h"
#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

namespace Page = SettingsSearchPage;
// Short local name that keeps the long table below readable. Its calls there pass six values in
// the same order: id, title, description, keywords, page and section heading. The title and
// description sit side by side as plain text, so swapping them would still compile.
constexpr SettingsSearchRowFunction row = settingsSearchRow;

// Extends a row's own keywords with the shared widget search terms, so those terms are kept in one
// place rather than typed into the table. In this table only the "widgets.widgetStacks" row uses
// it.
QStringList withWidgetTerms(QStringList keywords) {
    // The row's own words come first and the shared terms follow. Joining lists does not remove
    // duplicates, so a term present in both, such as "clock" if the shared list has it too,
    // appears twice in the result.
    return keywords + SettingsSearchCatalog::widgetSearchTerms();
}

} // namespace

// Returns the complete widget list by reference to a function-local static. Callers can keep the
// reference without copying, and it stays valid until static objects are destroyed at exit.
const SettingsSearchCatalog::Items& SettingsSearchCatalog::widgetItems() {
    // The lambda is called on the spot, so several steps can fill a list that is const once
    // stored. The language runs this initialization once even if threads arrive together: the
    // others wait for it to finish. If a step throws, nothing is stored and the next call builds
    // again.
    static const Items rows = [] {
        Items built = fixedWidgetItems();
        // The options of the older built-in widgets, from the tables beside their controls, then the modules'.
        const std::pair<const char*, std::span<const SettingsSearchRowText>> views[] = {
            {"Weather", WeatherWidgetOptions::searchRows()},
            {"Clock", ClockWidgetOptions::searchRows()},
            {"Now Playing", NowPlayingWidgetOptions::searchRows()},
        };
        // Rows are appended in table order, so Weather options come before Clock and Now Playing,
        // all after the fixed rows. All three groups are filed under the stacks page, and only the
        // section tells them apart. The spans do not own their rows, so the tables behind them
        // must outlive this loop.
        for (const auto& [section, run] : views)
            appendSettingsSearchRows(built, Page::stacks, settingsSearchSection(section), run);
        // The non-const reference lets std::move take each row's strings instead of copying them.
        // This leaves the source elements moved-from, so the container being looped over must not
        // be relied on afterwards.
        for (tunewell::SettingsSearchItem& option : widgetOptionRows())
            built.push_back(std::move(option));
        // Returning the local by name moves or elides it, so the assembled rows are not copied
        // into the static.
        return built;
    }();
    return rows;
}

// Returns a fresh list by value on each call, which lets widgetItems() append to its own copy. The
// id prefix does not settle the page: "appearance." rows all go to the appearance page, but
// "widgets." rows are spread over stacks, trash, marketplace and installed. A new row therefore
// needs its page and section set to match where its control is shown.
SettingsSearchCatalog::Items SettingsSearchCatalog::fixedWidgetItems() {
    // Each id appears once in this table. Keywords are written in lower case and add words the
    // visible text may lack: "Button Spacing" carries "gap", "Compact Widget" carries "slim", and
    // each trash-page row carries "bin". The two opacity rows cover different things:
    // "appearance.widgetCardOpacity" describes the glass, while
    // "appearance.widgetCardCustomOpacity" describes the custom color or image.
    return Items{
        row("widgets.showWidgets", "Show Widgets", "Display widget stacks in the dock", {"widget stacks"}, Page::stacks,
            "Widget Stacks"),
        row("widgets.widgetStacks", "Widget Stacks",
            "Create reusable widget stacks, then add them to dock profiles from Apps & Profiles.",
            withWidgetTerms(
                {"widget",       "widgets",     "stack",       "stacks",           "add widget", "remove widget",
                 "clock",        "weather",     "battery",     "now playing",      "trash",      "inline",
                 "dock element", "native dock", "minimal",     "library",          "calendar",   "calendars",
                 "events",       "agenda",      "fantastical", "default calendar", "size",       "small",
                 "medium",       "large",       "show in",     "profile",          "dock",       "reorder",
                 "preview"}),
            Page::stacks, "Widget Stacks"),
        row("widgets.trashContentScale", "Trash Size",
            "Make the trash icon bigger or smaller in its dock slot. Every widget has this scale in its options.",
            {"trash", "bin", "size", "scale", "bigger", "larger", "smaller", "trash size", "icon size", "content scale",
             "widget size"},
            Page::trash, "Trash"),
        row("widgets.trashClickShowsMenu", "Click Opens Trash Menu",
            "Click the Trash to show its actions menu instead of opening the Trash folder in Finder",
            {"trash", "bin", "click", "menu", "actions", "empty", "finder", "open"}, Page::trash, "Trash"),
        row("widgets.confirmEmptyTrash", "Confirm Before Emptying Trash",
            "Ask for confirmation before permanently deleting all items in the Trash",
            {"confirm", "empty", "trash", "bin", "delete", "warning", "permanently", "confirmation", "dialog"},
            Page::trash, "Trash"),
        row("widgets.openUnifiedTrash", "Open Trash for All Volumes",
            "Click the Trash to open Finder's Trash, which also shows items trashed from external drives and other "
            "volumes.",
            {"trash", "bin", "volumes", "external", "drives", "unified", "finder", "system", "open trash", "network"},
            Page::trash, "Trash"),
        row("widgets.trashIcon", "Trash Icon", "Set custom empty and full icons for the dock-end Trash.",
            {"trash", "bin", "garbage", "recycle", "custom icon", "empty icon", "full icon", "trash icon"}, Page::trash,
            "Trash"),
        row("appearance.widgetStyle", "Widget Style", "Choose whether widgets render as cards or dots",
            {"widget", "style", "card", "dot", "appearance"}, Page::appearance, "Widgets"),
        row("appearance.widgetGlassFlavor", "Widget Glass Style", "Which Liquid Glass variant backs widgets",
            {"widget", "glass", "liquid", "flavor", "style", "variant", "clear", "frosted", "material", "slider"},
            Page::appearance, "Widgets"),
        row("appearance.widgetRefraction", "Widget Refraction",
            "Give widgets the dock's refracting glass with a bright rim",
            {"widget", "refraction", "refracting", "glass", "liquid", "rim", "control center", "clear", "frosted",
             "native"},
            Page::appearance, "Widgets"),
        row("appearance.widgetCardOpacity", "Widget Glass Opacity",
            "Adjust how strongly the glass reads behind widgets",
            {"widget", "card", "dot", "background", "glass", "material", "opacity", "transparent", "backing"},
            Page::appearance, "Widgets"),
        row("appearance.widgetCardStroke", "Widget Outline", "Draws a thin outline around widget backgrounds",
            {"widget", "outline", "stroke", "border", "edge", "line", "borderless"}, Page::appearance, "Widgets"),
        row("appearance.widgetCardGlimmer", "Widget Glimmer", "Adds a subtle angled shine along widget edges",
            {"widget", "glimmer", "shine", "shiny", "gloss", "glossy", "specular", "highlight", "rim"},
            Page::appearance, "Widgets"),
        row("appearance.widgetCardFill", "Widget Background",
            "Back widgets with glass, a solid color, or a custom image",
            {"widget", "card", "dot", "background", "backing", "glass", "material", "fill", "color", "image", "custom",
             "solid", "opaque"},
            Page::appearance, "Widgets"),
        row("appearance.widgetCardColor", "Widget Color", "Choose the solid fill color behind widgets",
            {"widget", "card", "color", "solid", "background"}, Page::appearance, "Widgets"),
        row("appearance.widgetCardImage", "Widget Image", "Set a custom image behind widgets",
            {"widget", "card", "image", "picture", "wallpaper", "background"}, Page::appearance, "Widgets"),
        row("appearance.widgetCardImageScale", "Widget Image Scale",
            "Adjust the zoom of the custom image behind widgets", {"widget", "card", "image", "scale", "zoom", "size"},
            Page::appearance, "Widgets"),
        row("appearance.widgetCardCustomOpacity", "Widget Background Opacity",
            "Adjust how visible the custom color or image is behind widgets, up to fully opaque",
            {"widget", "card", "opacity", "opaque", "transparent", "custom"}, Page::appearance, "Widgets"),
        row("widgets.autoReturn", "Auto-Return Delay", "Seconds before switching back to the starred widget",
            {"auto", "return", "main", "primary", "star", "timer", "countdown", "delay"}, Page::stacks, "Behavior"),
        row("widgets.quickActionsCompact", "Compact Widget",
            "Use a compact appearance when 2 or fewer buttons are configured", {"slim", "small"}, Page::stacks,
            "Quick Actions"),
        row("widgets.quickActionsBackgrounds", "Button Backgrounds", "Show background fill behind action buttons",
            {"button fill"}, Page::stacks, "Quick Actions"),
        row("widgets.quickActionsSpacing", "Button Spacing", "Space between action buttons", {"gap"}, Page::stacks,
            "Quick Actions"),
        row("widgets.marketplace", "Widget Marketplace", "Browse, install, and manage community widgets",
            {"install", "download", "community", "third party", "browse"}, Page::marketplace, "Marketplace"),
        row("widgets.marketplaceFilter", "Marketplace Filter", "Filter marketplace widgets by supported orientation",
            {"horizontal", "vertical", "orientation", "layout", "filter"}, Page::marketplace, "Marketplace"),
        row("widgets.marketplaceBuildGuide", "Build Your Own Widget",
            "Contribution guide, prerequisites, and the widgets folder for developing your own widget",
            {"contribute", "develop", "developer", "sdk", "guide", "create", "build", "make", "template", "c++",
             "xcode", "python", "prerequisites", "widget folder"},
            Page::marketplace, "Marketplace"),
        row("widgets.marketplaceSubmit", "Submit a Widget",
            "Publish your widget to the marketplace with a pull request",
            {"submit", "publish", "pull request", "contribute", "share", "upload", "github"}, Page::marketplace,
            "Marketplace"),
        row("widgets.installed", "Installed Widgets", "Manage installed marketplace and local widget bundles",
            {"installed", "local", "bundle", "remove", "delete", "sideload", "manage"}, Page::installed, "Installed"),
    };
}

} // namespace quayline
