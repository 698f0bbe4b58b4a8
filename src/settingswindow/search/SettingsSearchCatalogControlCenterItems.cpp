/*
 * Supplies the search rows for the Control Center page: its quick actions, the sections it can
 * show, its layout and its pinned items. Every row carries the same page, and the section name
 * tells rows apart within it. The rows are fixed text that becomes one shared vector on first use,
 * which the catalog joins with its other blocks. A setting that changes during the run therefore
 * never alters this table.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

namespace Page = SettingsSearchPage;
// A short local name for the shared row builder. The unnamed namespace gives it internal linkage,
// so other source files can define their own "row" without a clash at link time.
constexpr SettingsSearchRowFunction row = settingsSearchRow;

} // namespace

// Initialization of the local static is thread-safe, which matters because the first build may
// happen off the main thread. If building a row throws, the static stays uninitialized and the
// next call tries again from the start.
const SettingsSearchCatalog::Items& SettingsSearchCatalog::controlCenterItems() {
    // Two ids end in quickActions and must stay distinct: controlCenter.quickActions is for
    // configuring the buttons, while controlCenter.section.quickActions is for showing their
    // strip. The six "controlCenter.section." rows share the keywords "section" and "hide". The
    // pinnedStyle row sits among them but names the Layout section, so position does not tell the
    // section. Long descriptions are split into adjacent literals that the compiler joins, so the
    // space before a closing quote counts: "Quick Actions " and "widget" become "Quick Actions
    // widget".
    static const Items rows{
        row("controlCenter.quickActions", "Quick Actions",
            "Configure action buttons with custom shortcuts and launch items",
            {"action button", "shortcut", "launch", "quit", "restart"}, Page::controlCenter, "Quick Actions"),
        row("controlCenter.quickActionsPanelVisibility", "Show in Control Center",
            "Choose which Quick Actions appear in the Control Center strip, separate from the dock's Quick Actions "
            "widget",
            {"quick actions", "control panel", "control center", "hide", "duplicate", "visibility", "drawer"},
            Page::controlCenter, "Quick Actions"),
        row("controlCenter.quickActionsName", "Action Name", "Give a Quick Action a shorter custom label",
            {"rename", "name", "title", "label", "custom", "quick actions"}, Page::controlCenter, "Quick Actions"),
        row("controlCenter.quickActionsConfirmation", "Confirm Before Running",
            "Ask before quitting or restarting Quayline Pro from Quick Actions",
            {"quick actions", "confirmation", "quit", "restart", "power"}, Page::controlCenter, "Quick Actions"),
        row("controlCenter.overview", "Control Center", "How the panel opens, and searching it by typing",
            {"control center", "control panel", "drawer", "profile button", "search", "spotlight"}, Page::controlCenter,
            "Sections"),
        row("controlCenter.section.apps", "Pinned Apps", "Show the paged grid of pinned items in the Control Center",
            {"pinned", "apps", "grid", "launcher", "section", "hide"}, Page::controlCenter, "Sections"),
        row("controlCenter.pinnedStyle", "Show Pinned Items As",
            "Show pinned items as an icon grid or a list in a narrower panel",
            {"pinned", "grid", "list", "compact", "narrow", "wide", "classic", "layout", "size"}, Page::controlCenter,
            "Layout"),
        row("controlCenter.section.system", "System Controls",
            "Show volume and audio device controls in the Control Center",
            {"volume", "audio", "output", "input", "speaker", "microphone", "section", "hide"}, Page::controlCenter,
            "Sections"),
        row("controlCenter.section.running", "Running Apps",
            "Show the running apps column with each app's windows and actions",
            {"running", "open apps", "windows", "column", "section", "hide"}, Page::controlCenter, "Sections"),
        row("controlCenter.section.profiles", "Dock Profiles", "Show the dock profile switcher in the Control Center",
            {"profile", "switch", "section", "hide"}, Page::controlCenter, "Sections"),
        row("controlCenter.section.power", "Power",
            "Show the row of sleep, restart and shut down buttons in the Control Center",
            {"power", "sleep", "restart", "shut down", "log out", "section", "hide"}, Page::controlCenter, "Sections"),
        row("controlCenter.section.quickActions", "Quick Actions Strip",
            "Show the row of action buttons in the Control Center's left column",
            {"quick actions", "strip", "buttons", "row", "section", "hide"}, Page::controlCenter, "Sections"),
        row("controlCenter.leadingWidth", "Left Column Width", "Set how wide the Control Center's left column is",
            {"width", "size", "resize", "wider", "narrower", "panel", "column", "leading"}, Page::controlCenter,
            "Layout"),
        row("controlCenter.trailingWidth", "Running Apps Width",
            "Set how wide the Control Center's running apps column is",
            {"width", "size", "resize", "wider", "narrower", "panel", "column", "trailing", "running"},
            Page::controlCenter, "Layout"),
        row("controlCenter.layout", "Left Column Order",
            "Drag to set the order of the pinned grid, system controls and the quick actions strip",
            {"reorder", "sections", "order", "layout", "panel"}, Page::controlCenter, "Layout"),
        row("controlCenter.drawerApps", "Pinned Items",
            "Choose the apps, folders and files the Control Center's pinned grid launches",
            {"app drawer", "quick launch", "folder", "pinned", "grid", "sort order"}, Page::controlCenter,
            "Pinned Items"),
    };
    // Returned by const reference: callers share this one vector and cannot reorder or edit it,
    // which keeps the row order the same for the whole run.
    return rows;
}

} // namespace quayline
