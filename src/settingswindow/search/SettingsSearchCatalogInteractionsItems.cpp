/*
 * Turns constant text tables for clicks, gestures, folders, menus, panels and shortcuts into
 * settings search rows. buildInteractionsItems goes through the tables in a fixed order and gives
 * each group its page and section, and interactionsItems keeps the result after the first call.
 * The tables hold only source strings; section names, feature names and the other display texts
 * are fetched while the list is built, so what was found then stays in the cached rows. The two
 * switcher rows and the row for hiding the dock are pushed one by one between the tables.
 */
#include "settings/store/SwitcherFeatureNames.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

// Every entry gives id, title, description and keywords in that order, with the keywords in one
// string separated by bars: Click Active App has eight terms, from click to disable. Swapping two
// fields still compiles, since all of them are plain strings, so check the order when adding a
// row. The table names no page or section; those come from the append call in
// buildInteractionsItems.
constexpr SettingsSearchRowText clickBehaviorRows[] = {
    {"interactions.clickActiveApp", "Click Active App", "What happens when you click a focused app's dock icon",
     "click|show|hide|minimize|cycle|nothing|off|disable"},
    {"interactions.singleWindowFallback", "Single Window Fallback",
     "Action when cycling a focused app with only one window", "single|window|fallback|cycle|minimize|hide"},
    {"interactions.middleClickAction", "Middle Click Action", "What happens when you middle-click a running app's icon",
     "middle|click|quit|new window|hide|minimize|mouse|wheel"},
    {"interactions.confirmDockItemRemoval", "Confirm Before Removing Items",
     "Ask for confirmation before removing dock items or ungrouping app groups",
     "confirm|remove|unpin|ungroup|accidental|delete"},
};

constexpr SettingsSearchRowText menuCommandRows[] = {
    {"interactions.showCommandMenuTitles", "Show Menu Names",
     "Show the source menu (File, Edit) next to recent and pinned commands",
     "menu|name|recent commands|pinned commands|file|edit|truncate|hide"},
    {"interactions.showCommandShortcuts", "Show Keyboard Shortcuts",
     "Show shortcut hints next to menu commands in dock panels",
     "shortcut|keyboard|hotkey|recent commands|pinned commands|hide"},
    {"interactions.showNativeDockMenuItems", "Show Dock Menu Items",
     "Add the app's own Dock menu items, like New Window or playback controls, to the right-click menu",
     "dock menu|right click|context menu|new window|incognito|playback|native|app menu"},
};

// A single entry is still an array so that it can go through the same append call as the other
// tables. Standard C++ has no arrays of length zero, so removing the last entry means removing the
// table and its append call as well.
constexpr SettingsSearchRowText fileManagerRows[] = {
    {"interactions.fileManager", "Open Folders With", "App used to open folders, reveal files, and open the Trash",
     "finder|bloom|forklift|path finder|file manager|file viewer|folder|trash|reveal|show in finder"},
};

// Adjacent literals are joined with nothing put between them, so a space at the end of a piece
// counts. In the first entry the break falls inside a keyword: "native " followed by
// "dock|mineffect" gives native dock, and without that space the term would be nativedock.
constexpr SettingsSearchRowText windowActionRows[] = {
    {"interactions.minimizeIntoDock", "Minimize Into Dock",
     "Minimized windows genie into their app's icon in this dock and back out when restored, instead of the hidden "
     "macOS Dock",
     "minimize|minimise|genie|animation|effect|yellow button|command m|restore|unminimize|window|native "
     "dock|mineffect|application icon|app icon|experimental"},
    {"interactions.quitAfterLastWindowCloses", "Quit After Last Window Closes",
     "Quit an app when its last tracked window closes", "quit|close|window|last window|app"},
    {"interactions.quitAfterLastWindowClosesScope", "Quit Scope",
     "Apply last-window quitting to all apps, selected apps only, or all apps except selected ones",
     "quit|close|window|last window|scope|selected apps|except|exclude|exclusion"},
    {"interactions.quitAfterLastWindowClosesApps", "Quit Apps",
     "Choose apps that quit when their last tracked window closes",
     "quit|close|window|last window|selected apps|application picker|except|exclude|exclusion"},
};

// These rows open the Gestures section, and panelAnimationRows adds to it at the very end of the
// list. Animation Speed here covers the whole app and is a different setting from Panel Animation
// Speed in that later table.
constexpr SettingsSearchRowText gestureRows[] = {
    {"interactions.longPressDelay", "Long Press Delay", "How long to hold before triggering long press", "press|hold"},
    {"interactions.scrollSensitivity", "Scroll Sensitivity",
     "Multiplier for scroll gestures used by volume control and profile cycling", "scroll|sensitivity|volume|trackpad"},
    {"interactions.hapticFeedback", "Haptic Feedback", "Trackpad haptic intensity for dock interactions",
     "haptic|vibration|trackpad|force touch"},
    {"interactions.hoverHaptics", "Hover Haptics", "Play haptic feedback when hovering over each icon",
     "haptic|hover vibration"},
    {"interactions.animationSpeed", "Animation Speed",
     "Speed up every animation in the app. At the maximum, animations are skipped entirely.",
     "animation|speed|instant|fast|faster|slow|disable animations|reduce motion|transition|duration"},
    {"interactions.bounceAnimation", "Bounce Animation", "Bounce icons while launching and when new windows open",
     "bounce|animation|launch"},
    {"interactions.tooltips", "Tooltips", "Show app names when hovering over dock icons", "tooltip|label|app name"},
    {"interactions.externalDropBehavior", "Dropping Files on the Dock",
     "Choose whether dragging a file onto the dock opens the file tray, opens it with an app, spring-loads App "
     "Exposé for the app, or pins it to the dock",
     "drag|drop|file|open with|app|file tray|pin|add to dock|native dock|inject|expose|exposé|app exposé"},
};

// This is the one table here whose rows go to the appearance page. The page comes from the append
// call and not from the id, as the entry whose id starts with folders shows: it lands on the same
// page as its neighbours.
constexpr SettingsSearchRowText folderRows[] = {
    {"appearance.folderViewStyle", "Folder View Style",
     "Display a pinned folder's contents as a list, a scrollable icon grid, or an accordion of fanned-out icons",
     "folder|grid|list|accordion|fan|stack|arc|view|icon|scroll"},
    {"appearance.folderFanOut", "Folder Fan-Out",
     "Long-press a pinned folder to browse its contents in a panel, or open it in Finder",
     "folder|fan out|panel|browse|popover|contents|finder"},
    {"folders.clickShowsContents", "Click Opens Folder Contents",
     "Click a pinned folder to browse it in a panel instead of opening it in Finder",
     "folder|click|contents|browse|panel|finder|open|fan out"},
    {"appearance.folderHoverPreview", "Folder Hover Preview",
     "Show a thumbnail preview when hovering over files in a folder fan-out", "folder|preview|thumbnail|fan out|hover"},
    {"appearance.fanOutIconSize", "Fan-Out Icon Size", "Size of the icons in folder grid and app group fan-out panels",
     "fan out|folder|grid|app group|group|icon|size|panel"},
};

constexpr SettingsSearchRowText iconGestureRows[] = {
    {"interactions.iconGestures", "Enable Icon Gestures", "Pinch or swipe on running app icons to trigger actions",
     "trackpad|pinch|swipe|gesture"},
    {"interactions.gesturePinchIn", "Pinch In", "Action when pinching inward on a running app icon",
     "pinch|squeeze|gesture|trackpad"},
    {"interactions.gesturePinchOut", "Pinch Out", "Action when pinching outward on a running app icon",
     "pinch|spread|gesture|trackpad"},
    {"interactions.gestureSwipeToward", "Swipe Toward Dock",
     "Action when swiping toward the dock edge on a running app icon", "swipe|gesture|trackpad"},
};

// Keywords need not be unique across rows. The terms alt tab, option tab, command tab and cmd tab
// stand both here and in the all-windows switcher row, so they can lead to the explanation of
// conflicts as well as to the shortcut itself.
constexpr SettingsSearchRowText keyboardShortcutRows[] = {
    {"interactions.keyboardShortcuts", "Enable Keyboard Shortcuts",
     "Enable Preview Navigator, letter navigation, and profile cycling shortcuts", "keyboard|shortcut|hotkey"},
    {"interactions.shortcutConflicts", "Shortcut Conflicts and Alt-Tab",
     "Understand the window manager's reserved shortcuts and what to do when a Quayline Pro shortcut does not fire",
     "command tab|cmd tab|command space|conflict|reserved|shortcut|hotkey|alt tab|option tab"},
};

constexpr SettingsSearchRowText navigatorRows[] = {
    {"interactions.previewNavigator", "Preview Navigator",
     "Open window previews and cycle through them from the keyboard",
     "window preview|navigator|keyboard shortcut|option w|window cycle"},
    {"interactions.previewNavigatorActions", "Preview Navigator Actions",
     "Assign keyboard actions for the selected preview",
     "window preview|navigator|action|keyboard|close|minimize|fullscreen"},
    {"interactions.windowActivation", "Window Activation", "How window selection is confirmed",
     "key release|confirmation|window cycle"},
    {"interactions.windowCycleBackKey", "Back Key",
     "Cycle backward while the window switcher or preview navigator is open",
     "back|backward|reverse|previous|shift tab|window switcher|cycle"},
};

// Kept apart from keyboardShortcutRows, although both go to the Keyboard Shortcuts section,
// because six window switching rows come between them. Merging the tables would move these two
// rows from positions 38 and 39 to 32 and 33.
constexpr SettingsSearchRowText initializerRows[] = {
    {"interactions.keyboardInitializer", "Initializer Key",
     "Choose the shared modifier used for initializer-based shortcuts",
     "initializer|modifier|letter navigation|shortcut|option|control|command|shift"},
    {"interactions.modifierKeySide", "Modifier Key Side",
     "Which physical side of the initializer modifier triggers shortcuts",
     "left|right|option|control|command|shift|AltGr|international|modifier side"},
};

// Holds three of the five rows in Dock Controls. The other two, for hiding the dock and for letter
// navigation, are added after it, with a Window Actions row between them.
constexpr SettingsSearchRowText dockControlRows[] = {
    {"interactions.cycleDockSet", "Cycle Dock Profiles", "Cycle through enabled dock profiles on the current screen",
     "profile cycle|switch profile|next profile|dock set|keyboard shortcut"},
    {"interactions.directProfileShortcuts", "Direct Profile Shortcuts",
     "Add shortcuts that switch straight to a chosen dock profile",
     "profile|dock profile|direct|shortcut|keybind|hotkey|display|screen"},
    {"interactions.openControlPanelDrawer", "Open Control Center", "Open the Control Center from the keyboard",
     "control center|control panel|drawer|shortcut|keybind|hotkey"},
};

// Its texts carry comments of their own for the translators.
constexpr SettingsSearchRowText toggleDockHiddenRow{"interactions.toggleDockHidden",
                                                    "Toggle Dock Hidden",
                                                    "Manually hide or show Quayline Pro on all screens",
                                                    "hide|hidden|fullscreen|auto-hide|shortcut|keyboard shortcut",
                                                    "Settings search title for manually hiding or showing the dock",
                                                    "Settings search description for toggling the dock hidden state"};

// windowActionRows uses the same section name, Window Actions, on the interactions page. The page
// passed with the append call is what tells the two groups apart.
constexpr SettingsSearchRowText shortcutWindowActionRows[] = {
    {"interactions.hideActiveWindow", "Hide Active Window",
     "Shortcut that hides only the focused window of the active app",
     "hide|window|command h|cmd h|minimize|shortcut|keybind|hotkey"},
};

constexpr SettingsSearchRowText letterNavigationRows[] = {
    {"interactions.letterNavigation", "Letter Navigation",
     "Hold the initializer key and press a letter to jump to matching running apps",
     "letter|jump|initializer key|dock controls|keyboard"},
};

// The last title says hide where its id says dismiss; both words are among the keywords, so either
// one can find the row.
constexpr SettingsSearchRowText panelAnimationRows[] = {
    {"interactions.panelAnimationStyle", "Panel Animation Style", "How right-click menus and panels animate in",
     "panel|animation|style|fade|slide|scale|instant|transition|menu|preview"},
    {"interactions.panelAnimationSpeed", "Panel Animation Speed", "How quickly right-click menus and panels appear",
     "panel|animation|speed|menu|right click|context menu"},
    {"interactions.panelDismissDelay", "Panel Hide Delay",
     "How long a preview or menu panel waits after the pointer leaves it before closing",
     "dismiss|hide|delay|preview|panel|menu|instant|close"},
};

// The two switcher rows are titled with the feature names the rest of the settings use.
tunewell::SettingsSearchItem switcherShortcutRow(const char* id, const QString& featureName, const char* description,
                                                 const char* keywords, const QString& section) {
    // The id goes through fromLatin1, so it has to stay plain ASCII: a character stored as several
    // UTF-8 bytes would come out as several wrong ones. featureName arrives ready for display and
    // is passed on as it is, while the description is a source string that settingsSearchText
    // looks up. The page is fixed to shortcuts, so the helper does not suit a row of another page.
    return settingsSearchRow(QString::fromLatin1(id), featureName,
                             settingsSearchText(description, "Settings search description"),
                             settingsSearchKeywords(keywords), SettingsSearchPage::shortcuts, section);
}

// Sets the order of the whole list: rows stand in the order of the calls and are not sorted by
// page or section. Moving a call moves its rows for every reader of the list, and a table without
// a call here would add nothing to it. Rows share a section when the same name is passed, even if
// other groups lie between them.
SettingsSearchCatalog::Items buildInteractionsItems() {
    SettingsSearchCatalog::Items rows;
    // Equals the present total: 29 rows up to the icon gestures, then 2 + 2 + 4 + 2 + 3 + 1 + 1 +
    // 1 + 3. It only sets the capacity, so adding a row without raising it costs a reallocation
    // and breaks nothing.
    rows.reserve(48);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Click Behavior"),
                             clickBehaviorRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Menu Commands"),
                             menuCommandRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("File Manager"),
                             fileManagerRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Window Actions"),
                             windowActionRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Gestures"), gestureRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::appearance, settingsSearchSection("Folders"), folderRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Icon Gestures"),
                             iconGestureRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Keyboard Shortcuts"),
                             keyboardShortcutRows);

    // Fetched once and passed to both switcher rows and the navigator table, which keeps these six
    // rows under one identical section name.
    const QString windowSwitching = settingsSearchSection("Window Switching");
    // The title comes from the same function that names the switcher in the preview rows, so a
    // renamed feature changes in both lists. The description is written out here and has to be
    // kept in step by hand.
    rows.push_back(switcherShortcutRow("interactions.altTabWindowSwitcherShortcut", allWindowSwitcherFeatureName(),
                                       "Open and cycle the all-windows switcher",
                                       "alt tab|option tab|command tab|cmd tab|hotkey|window switcher",
                                       windowSwitching));
    rows.push_back(
        switcherShortcutRow("interactions.currentAppAltTabWindowSwitcherShortcut", currentAppSwitcherFeatureName(),
                            "Open and cycle Alt-Tab windows for the active app only",
                            "alt tab|option backtick|current app|frontmost|hotkey|window switcher", windowSwitching));
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, windowSwitching, navigatorRows);

    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Keyboard Shortcuts"),
                             initializerRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Dock Controls"),
                             dockControlRows);
    // Pushed on its own because its section is requested with a comment, unlike in the
    // dockControlRows call above. The overload for one SettingsSearchRowText takes the entry
    // whole, along with its two extra comment strings.
    rows.push_back(
        settingsSearchRow(toggleDockHiddenRow, SettingsSearchPage::shortcuts,
                          settingsSearchSection("Dock Controls", "Settings section for keyboard shortcut recorders")));
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Window Actions"),
                             shortcutWindowActionRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Dock Controls"),
                             letterNavigationRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Gestures"),
                             panelAnimationRows);
    return rows;
}

} // namespace

const SettingsSearchCatalog::Items& SettingsSearchCatalog::interactionsItems() {
    // Filled on the first call and shared by all later ones, with C++ guarding the initialization
    // against concurrent callers. buildInteractionsItems must not call this function, since
    // entering a static's initialization again from inside itself is undefined. A change of
    // language later in the process does not reach the stored rows.
    static const Items rows = buildInteractionsItems();
    return rows;
}

} // namespace quayline
