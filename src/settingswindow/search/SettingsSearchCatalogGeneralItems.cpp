/*
 * Builds the settings search rows for the general dock options: start-up, displays, overlap,
 * auto-hide and the native dock. Each row ties an id and its texts to extra keywords and to the
 * page and section that hold the setting. The overload taking a flag builds a new list on every
 * call, while the one without arguments asks hasSystemDock() once and keeps that list for the rest
 * of the process. The flag changes the wording and keywords of one row, made by missionControlRow,
 * and leaves the ids, the order and the number of rows alone.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

namespace Page = SettingsSearchPage;
// settingsSearchRow has more than one signature, and the pointer's declared type picks the one
// used here. Default arguments do not carry over to calls through a function pointer, so each call
// has to pass all six values: id, title, description, keywords, page and section.
constexpr SettingsSearchRowFunction row = settingsSearchRow;

// The auto-hide reveal row names App Exposé only on systems whose Dock has one.
tunewell::SettingsSearchItem missionControlRow(bool newerSystem) {
    // These four terms belong to both variants. Qt converts the literals to QString as UTF-8, so
    // the accented terms below need the source to stay in that encoding.
    QStringList keywords{"mission control", "spaces overview", "auto hide reveal", "show dock mission control"};
    // The return has to come before the Exposé terms are appended, or a search for a feature this
    // system's Dock lacks could lead to the row. With false the row carries 4 keywords, with true
    // 8.
    if (!newerSystem)
        return row("general.autoHideRevealInMissionControl", "Show in Mission Control",
                   "Bring the auto-hidden dock on screen while Mission Control is open", keywords,
                   Page::placementAndHiding, "Auto-Hide");
    // Both spellings are listed, with and without the accent, so a match does not depend on the
    // search treating é as e.
    keywords << "expose"
             << "exposé"
             << "app expose"
             << "app exposé";
    // The id, page and section equal those of the shorter variant, so code that finds the row by
    // its id works with either one. Change them in both returns together.
    return row("general.autoHideRevealInMissionControl", "Show in Mission Control and App Exposé",
               "Bring the auto-hidden dock on screen while Mission Control or App Exposé is open", keywords,
               Page::placementAndHiding, "Auto-Hide");
}

} // namespace

// Makes the rows for either kind of system, whatever the running one is, because the choice comes
// in as an argument and nothing is cached here. Both values give 26 rows in the same order.
SettingsSearchCatalog::Items SettingsSearchCatalog::generalItems(bool newerSystem) {
    // The page is set row by row and does not follow from the neighbours: the settings button row
    // stands third and points to the appearance page, while the other 25 point to
    // placementAndHiding. Sections may be interrupted too, as Window Behavior stands between two
    // runs of Position & Display. When a setting moves in the window, its page and section have to
    // be changed here by hand.
    return Items{
        row("general.launchOnLogin", "Launch on Login", "Automatically start Quayline Pro when you log in",
            {"startup", "boot", "login items", "auto start"}, Page::placementAndHiding, "Startup"),
        row("general.menuBarIcon", "Menu Bar Icon", "Show Quayline Pro in the menu bar",
            {"tray", "status bar", "menu extra"}, Page::placementAndHiding, "Startup"),
        row("appearance.settingsIconInDock", "Show Settings Button",
            "Show a gear icon in the dock when the settings window is open",
            {"settings", "icon", "dock", "gear", "profile button"}, Page::appearance, "Style"),
        row("general.position", "Dock Orientation", "Default dock position used unless a display override is set",
            {"position", "global", "default", "bottom", "left", "right", "edge", "side"}, Page::placementAndHiding,
            "Position & Display"),
        row("general.displays", "Displays", "Configure per-display dock visibility, edge, and profile overrides",
            {"display", "monitor", "screen", "per display", "edge", "profile", "visibility"}, Page::placementAndHiding,
            "Position & Display"),
        row("general.displayPositions", "Display Positions", "Override the dock position for connected displays",
            {"display", "monitor", "screen", "per display", "orientation", "edge", "side"}, Page::placementAndHiding,
            "Position & Display"),
        row("general.displayPinOffset", "Per-Display Anchor Offset",
            "Give a display its own anchor offset so the dock lands the same way on every screen width",
            {"display", "monitor", "screen", "per display", "anchor", "offset", "pin", "ultrawide", "width",
             "distance"},
            Page::placementAndHiding, "Position & Display"),
        row("general.displayProfile", "Per-Display Profile",
            "Assign a different dock profile to each display, alongside its edge override",
            {"display", "monitor", "screen", "per display", "profile", "multi monitor", "external", "built-in",
             "assign"},
            Page::placementAndHiding, "Position & Display"),
        row("general.displayMode", "Show Dock On", "Show the dock on the main display only, or on every display",
            {"display", "monitor", "screen", "main", "primary", "all displays", "all screens", "main screen",
             "multi monitor", "external", "every display"},
            Page::placementAndHiding, "Position & Display"),
        row("general.displayEnabled", "Show Dock per Display", "Turn the dock on or off for each connected display",
            {"display", "monitor", "screen", "per display", "turn off", "disable", "enable", "hide", "show",
             "multi monitor", "external"},
            Page::placementAndHiding, "Position & Display"),
        row("general.hideInFullscreen", "Hide in Fullscreen", "Hide the dock when a fullscreen app is active",
            {"full screen"}, Page::placementAndHiding, "Position & Display"),
        row("general.hideInFullscreenMaximizedWindows", "Include Maximized Windows",
            "Treat windows covering the whole screen below the menu bar as fullscreen",
            {"maximize", "maximized", "zoom", "covering", "cover", "full screen", "vlc", "video", "borderless"},
            Page::placementAndHiding, "Position & Display"),
        row("general.preventSpaceSwitchFlicker", "Keep Dock Above System Overlays",
            "Stop the dock vanishing during desktop switches",
            {"flicker", "flash", "fade", "blink", "vanish", "disappear", "space", "spaces", "desktop", "switch",
             "swipe", "reduce motion", "instant space switcher", "layering", "on top", "notification center",
             "control center"},
            Page::placementAndHiding, "Window Behavior"),
        row("general.avoidDockOverlap", "Avoid Dock Overlap", "Shrink windows that overlap the dock",
            {"overlap", "window avoidance", "behind", "under", "hidden", "covered", "cover", "windows behind dock",
             "windows under dock"},
            Page::placementAndHiding, "Position & Display"),
        row("general.avoidDockOverlapFlush", "Flush to Dock",
            "Resize overlapping windows right up to the dock with no gap",
            {"flush", "no padding", "no gap", "no margin", "tight", "edge", "overlap"}, Page::placementAndHiding,
            "Position & Display"),
        row("general.avoidDockOverlapExcludedApps", "Never Resize These Apps",
            "Skip overlap avoidance for apps that force their own window size",
            {"overlap", "avoid", "exclude", "excluded", "ignore", "skip", "resize", "resized", "shrink", "fight",
             "force size", "window size"},
            Page::placementAndHiding, "Position & Display"),
        row("general.autoHide", "Auto-Hide", "Slide the dock offscreen when not in use",
            {"hide", "show", "reveal", "slide", "autohide"}, Page::placementAndHiding, "Auto-Hide"),
        row("general.autoHideMode", "Hide",
            "Hide the dock whenever it's not in use, or only while a window overlaps the dock area",
            {"intellihide", "dodge windows", "window overlap", "smart hide", "gnome", "auto hide mode"},
            Page::placementAndHiding, "Auto-Hide"),
        row("general.autoHideRevealOnlyInDockArea", "Reveal Only at Dock Area",
            "Choose whether auto-hide reveals only under the dock or from the full display edge",
            {"auto hide reveal", "dock area", "dock zone", "display edge", "edge strip", "full width"},
            Page::placementAndHiding, "Auto-Hide"),
        missionControlRow(newerSystem),
        row("general.autoHideShowDelay", "Show Delay", "Delay before the dock appears when hovering the edge",
            {"auto hide delay", "reveal delay"}, Page::placementAndHiding, "Auto-Hide"),
        row("general.autoHideAnimationSpeed", "Animation Speed", "Speed of the auto-hide slide animation",
            {"auto hide animation", "slide speed"}, Page::placementAndHiding, "Auto-Hide"),
        row("general.hideNativeDock", "Hide Native Dock", "Replace the system dock with Quayline Pro",
            {"system dock", "apple dock", "disable dock", "native dock"}, Page::placementAndHiding, "Native Dock"),
        row("general.nativeDockPosition", "Native Dock Position", "Pin the native dock to a different edge",
            {"system dock position"}, Page::placementAndHiding, "Native Dock"),
        row("general.hideNativeDockInMissionControl", "Hide Native Dock in Mission Control",
            "Keep the system dock out of Mission Control and App Exposé",
            {"mission control", "expose", "exposé", "system dock", "native dock", "hide dock"},
            Page::placementAndHiding, "Native Dock"),
        row("general.restoreNativeDockOnQuit", "Restore Native Dock on Quit",
            "Re-enable the native dock when Quayline Pro exits", {"restore dock"}, Page::placementAndHiding,
            "Native Dock"),
    };
}

const SettingsSearchCatalog::Items& SettingsSearchCatalog::generalItems() {
    // A local static is initialized on the first call, and C++ makes other threads wait until that
    // is done. A different answer from hasSystemDock() later would not alter the rows. The
    // argument also selects the bool overload; calling the overload without arguments here would
    // re-enter its own initialization, which is undefined.
    static const Items rows = generalItems(hasSystemDock());
    return rows;
}

} // namespace quayline
