/*
 * Builds the settings search rows for window previews, the window switcher, Reride and the style
 * options they share. buildPreviewItems joins constant text tables in a fixed order with three
 * rows that put the switcher's name into their description and with one row for each WindowAction.
 * previewItems builds that list on first use and returns the same one afterwards.
 * settingsSearchPreviewActionItem makes a single action row and is visible outside, so other code
 * can get a row equal to the one in the list. The position numbers in the block comments hold only
 * while the order of the append calls and the table sizes stay as they are.
 */
#include "core/SafeLocalizedFormat.h"
#include "model/WindowAction.h"
#include "settings/store/SwitcherFeatureNames.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/search/SettingsSearchCatalogPreviewRows.h"
#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

// Block A: positions 1 to 72.

constexpr SettingsSearchRowText windowPreviewRows[] = {
    {"previews.enableWindowPreviews", "Window Previews",
     "Show open windows for running apps, with an optional Dock Icon Hover setting on the same page",
     "preview|thumbnail|window|live preview|alt tab|window switcher|hover|long press"},
};

// Though they deal with previews, these seven rows lead to the Gestures section of the
// interactions page. The first is the dock-wide switch; the entries for apps, folders, Trash and
// widgets are the exceptions by category that its description mentions, so a new category needs a
// row here as well. They take positions 2 to 8.
constexpr SettingsSearchRowText hoverRows[] = {
    {"interactions.hoverToActivate", "Activate on Hover",
     "Hover a dock item to trigger it, including window previews, folder fan-outs, and widgets. Applies dock-wide, "
     "with per-category exceptions.",
     "hover|activate|window previews|preview hover|long press|dock icon|fan out|widget"},
    {"interactions.hoverActivateApps", "Activate Apps on Hover", "Hover app icons to show their window previews",
     "hover|app|window previews|activate"},
    {"interactions.hoverActivateFolders", "Activate Folders and Files on Hover",
     "Hover pinned folders and files to open their fan-out", "hover|folder|file|fan out|activate"},
    {"interactions.hoverActivateTrash", "Activate Trash on Hover", "Hover the Trash to show its contents",
     "hover|trash|bin|activate"},
    {"interactions.hoverActivateWidgets", "Activate Widgets on Hover", "Hover dock widgets to open their panels",
     "hover|widget|panel|activate"},
    {"interactions.hoverDelay", "Hover Delay", "How long to hover before a dock item activates",
     "hover|delay|wait|timing|activate"},
    {"interactions.instantHoverWhenPanelOpen", "Instant Hover When Panel Open",
     "Switch panels at once while another dock panel is already open", "hover|instant|panel|delay|switch"},
};

// Stands for the advanced dock options as a whole. Single options, such as hidden windows or the
// maximum number of rows, have entries of their own in dockPreviewRows, so the keywords here stay
// general.
constexpr SettingsSearchRowText advancedDockPreviewRows[] = {
    {"previews.advancedDockPreviewSettings", "Advanced Dock Preview Settings",
     "Window filters, ordering, layout, hover actions, app header, and compact list behavior for dock previews",
     "advanced|dock|preview|filter|order|layout"},
};

// The counterpart for the switcher, at position 12. It has its own table because it follows two
// rows pushed one by one, while the next switcher table begins only at position 32.
constexpr SettingsSearchRowText advancedSwitcherRows[] = {
    {"previews.advancedAltTabSettings", "Advanced Alt-Tab Settings",
     "Window filters, ordering, placement, layout, app header, appearance, and compact list behavior",
     "alt tab|advanced|switcher|filter|order|placement|layout"},
};

// The fifth string is the lookup comment for the title and the sixth the one for the description.
// Entries with only four strings leave these two members at their defaults. Since all six are
// plain strings, a missing one in the middle would shift the rest without a compile error.
constexpr SettingsSearchRowText previewOrderRows[] = {
    {"previews.windowPreviewSort", "Dock Preview Order", "Choose how windows are ordered in dock previews",
     "preview|panel|dock|sort|mru|recent|creation|created|window order", "Dock preview sort order search result title",
     "Dock preview sort order search result description"},
    {"previews.windowPreviewSortReversed", "Reverse Dock Preview Order",
     "Show dock preview windows in the opposite order",
     "preview|panel|dock|sort|reverse|ascending|descending|oldest|newest",
     "Reverse dock preview order search result title", "Reverse dock preview order search result description"},
    {"previews.windowPreviewKeepFocusedFirst", "Keep Focused Window First",
     "Show the focused window first, then use the selected order for the rest.",
     "preview|dock|focused|first|sort|order|active window", "Keep focused window first search result title",
     "Keep focused window first search result description"},
};

// Five of these options have a twin in switcherFilterRows: current space, current monitor, hidden
// windows, minimized badge and single-window apps. The ids differ in their prefix, as in
// previews.dockPreviewCurrentSpace and previews.windowSwitcherCurrentSpace. Each twin describes
// its own setting, so a change to the texts of one has to be weighed for the other. The rows take
// positions 16 to 30.
constexpr SettingsSearchRowText dockPreviewRows[] = {
    {"previews.centerMouseInFocusedWindow", "Center Mouse in Focused Window",
     "Move the pointer to the middle of a window chosen from a dock preview",
     "mouse|pointer|cursor|center|focus|preview"},
    {"previews.dockPreviewCurrentSpace", "Dock Preview Current Space",
     "Only show dock preview windows from the current virtual desktop",
     "space|desktop|workspace|current|preview|filter"},
    {"previews.dockPreviewCurrentMonitor", "Dock Preview Current Monitor",
     "Only show dock preview windows on the display under the pointer",
     "monitor|display|screen|current|preview|filter"},
    {"previews.dockPreviewHiddenWindows", "Dock Preview Hidden Windows",
     "Include minimized and hidden windows in dock previews", "hidden|minimized|windows|preview|filter"},
    {"previews.dockPreviewMinimizedHiddenLabels", "Dock Preview Minimized Badge",
     "Dim and badge minimized or hidden windows in dock previews", "minimized|hidden|badge|dim|label|preview"},
    {"previews.dockPreviewIgnoreSingleWindow", "Ignore Single-Window Apps",
     "Skip the dock preview when an app has only one window", "single|window|ignore|skip|preview"},
    {"previews.dockPreviewHideOnIconClick", "Close Preview on Icon Click",
     "Close the dock preview when you click the app's icon", "close|click|icon|dismiss|preview"},
    {"previews.dockPreviewGroupInstances", "Group App Instances",
     "Show the windows of every running copy of an app in one preview", "group|instances|copies|app|preview"},
    {"previews.dockPreviewKeepOnTerminate", "Keep Preview Open After App Closes",
     "Keep the preview panel open when a previewed app quits or closes its last window",
     "keep|open|quit|terminate|close|preview"},
    {"previews.dockPreviewMaxRows", "Max Preview Rows",
     "Wrap dock window previews into multiple rows to keep the panel on screen", "rows|wrap|max|layout|preview|panel"},
    {"previews.hoverAction", "Preview Hover Action",
     "Show a full-size window preview after hovering over a dock preview thumbnail",
     "hover|action|full size|preview|thumbnail"},
    {"previews.hoverActionDelay", "Hover Action Delay",
     "How long to hover over a thumbnail before the hover action runs", "hover|delay|action|preview|timing"},
    {"previews.fullSizeDimPanel", "Dim Preview Panel", "Dim the preview panel while a full-size preview is shown",
     "dim|panel|full size|preview|opacity"},
    {"previews.scrollUpAction", "Scroll Up Action",
     "Perform a window action when you scroll up over a preview thumbnail",
     "scroll|wheel|gesture|swipe|up|minimize|maximize|preview"},
    {"previews.scrollDownAction", "Scroll Down Action",
     "Perform a window action when you scroll down over a preview thumbnail",
     "scroll|wheel|gesture|swipe|down|minimize|maximize|preview"},
};

// Each entry has alt tab and switcher among its keywords. Some titles, such as Frontmost App Only
// or Pinned Apps, name neither, so a new row should carry both terms too. Only the pinned apps
// entry gives lookup comments for its texts; the others rely on the four basic strings. The rows
// take positions 32 to 44.
constexpr SettingsSearchRowText switcherFilterRows[] = {
    {"previews.windowSwitcherPinnedApps", "Pinned Apps",
     "Always show these apps first in the switcher, in the order you choose",
     "alt tab|switcher|pin|pinned|first|always|priority|finder|order",
     "Window switcher pinned apps search result title", "Window switcher pinned apps search result description"},
    {"previews.windowSwitcherCurrentSpace", "Switcher Current Space",
     "Only show windows from the current virtual desktop in Alt-Tab",
     "alt tab|switcher|space|desktop|workspace|current|filter"},
    {"previews.windowSwitcherCurrentMonitor", "Switcher Current Monitor",
     "Only show windows on the display under the pointer in Alt-Tab",
     "alt tab|switcher|monitor|display|screen|current|filter"},
    {"previews.windowSwitcherHiddenWindows", "Switcher Hidden Windows",
     "Include minimized and hidden windows in Alt-Tab", "alt tab|switcher|hidden|minimized|windows|filter"},
    {"previews.windowSwitcherMinimizedHiddenLabels", "Switcher Minimized Badge",
     "Dim and badge minimized or hidden windows in Alt-Tab", "alt tab|switcher|minimized|hidden|badge|dim|label"},
    {"previews.windowSwitcherWindowlessApps", "Switcher Apps With No Windows",
     "Show apps with no open windows at the end of Alt-Tab", "alt tab|switcher|windowless|no windows|apps|empty"},
    {"previews.windowSwitcherShowLastFocused", "Switcher Last Focused Time",
     "Show how long ago each window was last focused in Alt-Tab", "alt tab|switcher|last focused|time|recent|ago"},
    {"previews.windowSwitcherFrontmostOnly", "Frontmost App Only", "Limit Alt-Tab to the active app",
     "alt tab|switcher|frontmost|active app|current app|only"},
    {"previews.windowSwitcherIgnoreSingleWindow", "Switcher Ignore Single-Window Apps",
     "Leave out apps that have only one window in Alt-Tab", "alt tab|switcher|single|window|ignore|skip"},
    {"previews.windowSwitcherStartOnSecond", "Start on Second Window", "Highlight the next window when Alt-Tab opens",
     "alt tab|switcher|second|next|start|highlight"},
    {"previews.windowSwitcherMouseHoverSelection", "Enable Mouse Hover Selection",
     "Select a window in Alt-Tab by hovering over it with the pointer",
     "alt tab|switcher|mouse|hover|pointer|selection"},
    {"previews.windowSwitcherSearchEnabled", "Switcher Search",
     "Type while Alt-Tab is open to filter windows by app name or window title",
     "alt tab|switcher|search|filter|type|find|type-ahead"},
    {"previews.windowSwitcherSearchFuzziness", "Search Fuzziness",
     "How leniently Alt-Tab search matches app names and window titles",
     "alt tab|switcher|search|fuzzy|fuzziness|match|lenient"},
};

// Stands between two switcher tables in the list but leads to the shortcuts page. One append call
// gives all rows of a table the same page and section, so a row that belongs elsewhere cannot be
// an entry of its neighbours' table and needs a table and a call of its own.
constexpr SettingsSearchRowText switcherSearchKeyRows[] = {
    {"interactions.windowSwitcherSearchTriggerKey", "Search Trigger Key",
     "The key that focuses the Alt-Tab search field while the switcher is open",
     "alt tab|switcher|search|trigger|key|slash|focus|keybind|shortcut"},
};

// Two titles, Center Mouse in Focused Window and Show App Header, also appear word for word on
// rows for dock previews. The ids and the sections keep the pairs apart, so code that looks for a
// row should go by id and not by title. The rows take positions 46 to 56.
constexpr SettingsSearchRowText switcherLayoutRows[] = {
    {"previews.windowSwitcherFocusSearchOnOpen", "Focus Search on Open",
     "Put the keyboard in the Alt-Tab search field as soon as the switcher opens",
     "alt tab|switcher|search|focus|open|keyboard"},
    {"previews.windowSwitcherPlacement", "Switcher Placement", "Choose which display shows the Alt-Tab panel",
     "alt tab|switcher|placement|display|screen|monitor"},
    {"previews.windowSwitcherOffset", "Switcher Offset", "Move the Alt-Tab panel away from the middle of the screen",
     "alt tab|switcher|offset|position|vertical|move"},
    {"previews.windowSwitcherKeepOpenAfterAction", "Keep Open After Window Action",
     "Keep Alt-Tab visible after triggering an action on a window", "alt tab|switcher|keep open|action|close|minimize"},
    {"previews.windowSwitcherCenterMouseInFocusedWindow", "Center Mouse in Focused Window",
     "Move the pointer to the middle of a window chosen in Alt-Tab",
     "alt tab|switcher|mouse|pointer|cursor|center|focus"},
    {"previews.windowSwitcherShowAppHeader", "Show App Header",
     "Show each window's app icon and app name in Alt-Tab previews",
     "alt tab|switcher|app header|app name|icon|header"},
    {"previews.windowSwitcherAppIconSize", "App Icon Size", "Size of the app icon in the Alt-Tab app header",
     "alt tab|switcher|app icon|icon size|header|size"},
    {"previews.windowSwitcherScrollDirection", "Switcher Scroll Direction",
     "Lay out Alt-Tab previews in rows or in columns", "alt tab|switcher|scroll|direction|horizontal|vertical|layout"},
    {"previews.windowSwitcherMaxGridTracks", "Switcher Max Rows or Columns",
     "Limit how many rows or columns Alt-Tab uses", "alt tab|switcher|rows|columns|grid|max|layout"},
    {"previews.windowSwitcherIgnoreScreenLimit", "Ignore Screen Size Limit",
     "Let the Alt-Tab panel grow past the size of the screen", "alt tab|switcher|screen|size|limit|ignore|overflow"},
    {"previews.windowSwitcherSortReversed", "Reverse Switcher Order", "Show Alt-Tab windows in the opposite order",
     "alt tab|switcher|sort|reverse|ascending|descending|oldest|newest",
     "Reverse window switcher order search result title", "Reverse window switcher order search result description"},
};

// Dynamic sizing has three separate rows: this one for dock previews, one in
// switcherImageSizingRows and one in rerideAppearanceRows. The width limit that all three
// descriptions mention is the Preview Width / Width Limit entry in sharedStyleRows.
constexpr SettingsSearchRowText dynamicImageSizingRows[] = {
    {"previews.dynamicImageSizing", "Dynamic Image Sizing",
     "Size each dock preview to its window's shape, up to the width limit",
     "dynamic|image|size|aspect ratio|width|preview"},
};

// The width entry covers one value with two meanings, which is why its title has two parts. If the
// value were 300, a preview would be 300 wide with dynamic sizing off, and at most 300 wide with
// it on. Its text must go on naming both cases, as the dynamic sizing rows refer to it as the
// limit.
constexpr SettingsSearchRowText sharedStyleRows[] = {
    {"previews.previewWidth", "Preview Width / Width Limit",
     "Shared fixed preview width, or the maximum width when dynamic image sizing is enabled",
     "card width|size|max preview width|preview width|width limit|alt tab|switcher"},
    {"previews.selectionOpacity", "Selection Opacity", "Shared opacity of the hover and keyboard selection highlight",
     "selection|opacity|highlight|hover|keyboard|alt tab|switcher"},
    {"previews.showBackground", "Show Background", "Draw a background behind previews in every preview panel",
     "background|panel|card|preview|alt tab|switcher"},
    {"previews.animations", "Animations", "Animate preview panels as they open, close, and change",
     "animation|motion|transition|preview|alt tab|switcher"},
};

// Capture Quality and Image Resolution Scale both change the resolution of thumbnails, and blurry
// is a keyword of each, so that complaint can lead to either setting.
constexpr SettingsSearchRowText performanceRows[] = {
    {"previews.thumbnailCacheDuration", "Thumbnail Cache Duration",
     "How long captured window thumbnails stay cached before they are recaptured",
     "cache|thumbnail|refresh|freshness|performance|cpu|lifespan|ttl|alt tab|switcher"},
    {"previews.captureQuality", "Capture Quality", "Capture window thumbnails at nominal or full Retina resolution",
     "quality|resolution|retina|sharp|blurry|pixelated|capture|thumbnail|memory|performance"},
    {"previews.imageResolutionScale", "Image Resolution Scale", "Divide captured thumbnail resolution to save memory",
     "resolution|scale|downscale|quality|memory|performance|thumbnail|blurry"},
};

// Shares the page and section of sharedStyleRows but comes after the performance rows: the three
// tables take positions 58 to 61, 62 to 64 and 65. Joining this entry to sharedStyleRows would
// give it position 62 and push the performance rows back by one.
constexpr SettingsSearchRowText excludedAppRows[] = {
    {"previews.excludedApps", "Exclude Apps From Previews",
     "Apps that are never captured or shown in dock previews, the Alt-Tab switcher, or Reride",
     "exclude|ignore|hide|privacy|capture|screenshot|thumbnail|blocklist|alt tab|switcher|reride"},
};

// rerideAppearanceRows repeats this id with .reride added, so renaming it here calls for the same
// change there.
constexpr SettingsSearchRowText switcherImageSizingRows[] = {
    {"previews.windowSwitcherDynamicImageSizing", "Alt-Tab Dynamic Image Sizing",
     "Size each Alt-Tab preview to its window's shape, up to the width limit",
     "alt tab|switcher|dynamic|image|size|aspect ratio|width"},
};

constexpr SettingsSearchRowText appHeaderRows[] = {
    {"previews.dockShowAppHeader", "Show App Header", "Show the app's icon and name above dock previews",
     "app header|app name|icon|header|dock|preview"},
    {"previews.dockShowProcessStats", "Show Process Stats",
     "Display CPU and memory usage next to the dock preview app name", "dock|preview|cpu|memory|ram|stats|process"},
};

// These two rows come before the action rows. The third row of the Window Title section, in
// titlePillRows, comes after them at position 103, so the section is split in the finished list.
constexpr SettingsSearchRowText windowTitleRows[] = {
    {"previews.showTitle", "Show Title", "Show each window's title on dock previews",
     "title|window title|name|label|preview"},
    {"previews.titleVisibility", "Title Visibility", "Show the title always, only on hover, or only in compact rows",
     "always|hover|compact"},
};

// The last table before the generated rows, with positions 71 and 72, so the first action row gets
// position 73. Adding a row to this or an earlier table moves all the action rows and the whole
// second block, and the ranges in both block comments have to be changed along with it.
constexpr SettingsSearchRowText windowControlRows[] = {
    {"previews.windowControlsPreview", "Preview", "A sample preview showing the current window control layout",
     "preview|sample|window controls|layout"},
    {"previews.buttonVisibility", "Window Controls", "When to show window control buttons on dock previews",
     "window controls|buttons|traffic light|visibility|hover|always|hidden"},
};

// Block B: positions 97 to 160.

constexpr SettingsSearchRowText windowControlStyleRows[] = {
    {"previews.enabledActions", "Enabled Actions", "Choose up to five window controls in enable order",
     "actions|window controls|traffic light|buttons|picker|dropdown|order|reorder"},
    {"previews.monochromeButtons", "Monochrome", "Draw window control buttons without color",
     "monochrome|color|grey|buttons|window controls"},
    {"previews.pillStyle", "Pill Style", "Draw window control buttons on a pill-shaped backing",
     "pill|style|capsule|buttons|window controls"},
    {"previews.buttonSize", "Button Size", "Size of the window control buttons on dock previews",
     "button|size|window controls|small|large"},
};

// Control Layout is filled by two calls: these rows take positions 101 and 102, the title pill row
// takes 103, and the embed row follows at 104. The tables are separate because that middle row
// belongs to another section.
constexpr SettingsSearchRowText controlLayoutRows[] = {
    {"previews.buttonPosition", "Button Position", "Where window control buttons sit on a dock preview",
     "button|position|top|bottom|leading|trailing|window controls"},
    {"previews.titlePosition", "Title Position", "Where the window title sits on a dock preview",
     "title|position|top|bottom|window title"},
};

constexpr SettingsSearchRowText titlePillRows[] = {
    {"previews.titlePillStyle", "Title Pill Style", "Draw the window title on a pill-shaped backing",
     "title|pill|style|capsule|window title"},
};

constexpr SettingsSearchRowText embedControlRows[] = {
    {"previews.embedControls", "Embed Controls",
     "Overlay the title and controls on the preview image instead of around it", "embed|overlay|controls|title|layout"},
};

// The twelve entries match twelve dock preview entries one to one and in the same order, from Show
// Title to Embed Controls. Those are spread over six tables because their sections change on the
// way; here one table is enough, since every row goes to the same page and section. The ids differ
// by the prefix windowSwitcher: previews.pillStyle becomes previews.windowSwitcherPillStyle. An
// option added to one side has to be considered for the other, and for rerideAppearanceRows too.
constexpr SettingsSearchRowText switcherAppearanceRows[] = {
    {"previews.windowSwitcherShowTitle", "Alt-Tab Show Title", "Show each window's title on Alt-Tab previews",
     "alt tab|switcher|title|window title|label"},
    {"previews.windowSwitcherTitleVisibility", "Alt-Tab Title Visibility",
     "Show the title always, only on hover, or only in compact rows in Alt-Tab",
     "alt tab|switcher|title|always|hover|compact"},
    {"previews.windowSwitcherWindowControlsPreview", "Alt-Tab Window Controls Preview",
     "A sample Alt-Tab preview showing the current window control layout",
     "alt tab|switcher|preview|sample|window controls"},
    {"previews.windowSwitcherButtonVisibility", "Alt-Tab Window Controls",
     "When to show window control buttons on Alt-Tab previews", "alt tab|switcher|window controls|buttons|visibility"},
    {"previews.windowSwitcherEnabledActions", "Alt-Tab Enabled Actions",
     "Choose up to five window controls for Alt-Tab previews in enable order",
     "alt tab|switcher|actions|window controls|buttons|order"},
    {"previews.windowSwitcherMonochromeButtons", "Alt-Tab Monochrome Controls",
     "Draw Alt-Tab window control buttons without color", "alt tab|switcher|monochrome|color|buttons"},
    {"previews.windowSwitcherPillStyle", "Alt-Tab Pill Style",
     "Draw Alt-Tab window control buttons on a pill-shaped backing", "alt tab|switcher|pill|style|buttons"},
    {"previews.windowSwitcherButtonSize", "Alt-Tab Button Size",
     "Size of the window control buttons on Alt-Tab previews", "alt tab|switcher|button|size"},
    {"previews.windowSwitcherButtonPosition", "Alt-Tab Button Position",
     "Where window control buttons sit on an Alt-Tab preview", "alt tab|switcher|button|position"},
    {"previews.windowSwitcherTitlePosition", "Alt-Tab Title Position",
     "Where the window title sits on an Alt-Tab preview", "alt tab|switcher|title|position"},
    {"previews.windowSwitcherTitlePillStyle", "Alt-Tab Title Pill Style",
     "Draw the Alt-Tab window title on a pill-shaped backing", "alt tab|switcher|title|pill|style"},
    {"previews.windowSwitcherEmbedControls", "Alt-Tab Embed Controls",
     "Overlay the title and controls on the Alt-Tab preview image instead of around it",
     "alt tab|switcher|embed|overlay|controls"},
};

constexpr SettingsSearchRowText browserProfileRows[] = {
    {"previews.browserProfileBadge", "Show Profile Badge", "Display the browser profile icon on window previews",
     "browser|chrome|profile|badge"},
};

// The description says that 1 means always, which fits a switch that happens once the number of
// windows reaches the threshold: a single window already meets 1, while a threshold of 4 would
// leave a preview of 3 windows as thumbnails. Text and behavior have to agree on this if either is
// changed.
constexpr SettingsSearchRowText compactThresholdRows[] = {
    {"previews.compactThreshold", "Dock Preview Compact Threshold",
     "Switch dock previews to compact list mode at a chosen window count; 1 means always",
     "dock|compact|threshold|list view|always|screen recording"},
};

// The id starts with switcher and not with windowSwitcher like the neighbouring switcher rows.
// rerideAppearanceRows builds on this exact spelling, so the difference should not be evened out
// in one place only.
constexpr SettingsSearchRowText switcherCompactThresholdRows[] = {
    {"previews.switcherCompactThreshold", "Alt-Tab Compact Threshold",
     "Switch Alt-Tab previews to compact list mode at a chosen window count; 1 means always",
     "alt tab|switcher|compact|threshold|list view|always"},
};

// The icon size may follow the item size, so the Compact Item Size setting can also affect the
// icon, and the description of the icon entry has to keep saying so. The rows take positions 120
// to 125.
constexpr SettingsSearchRowText listAppearanceRows[] = {
    {"previews.compactShowAppIcon", "Compact App Icon", "Show the app icon in compact preview rows",
     "compact|app icon|icon|list|row"},
    {"previews.compactTitleFormat", "Compact Title Format", "Choose what the title of a compact preview row shows",
     "compact|title|format|app name|window title|list"},
    {"previews.compactItemSize", "Compact Item Size", "Height of each compact preview row",
     "compact|item|size|row|height|list"},
    {"previews.compactIconSize", "Compact Icon Size",
     "Set the app icon size used in compact preview rows, or follow the item size", "compact|icon|size|app icon|list"},
    {"previews.compactTitleTextSize", "Compact Title Text Size", "Text size of titles in compact preview rows",
     "compact|title|text|font|size|list"},
    {"previews.compactHideControls", "Hide Compact Window Controls",
     "Hide window control buttons in compact preview rows", "compact|hide|window controls|buttons|list"},
};

// Repeats the six options of listAppearanceRows in the same order, with Compact in each id turned
// into windowSwitcherCompact. Unlike the dock rows, which have the section List Appearance, these
// go under the switcher's own name, so the titles have to say Alt-Tab and Compact themselves.
constexpr SettingsSearchRowText switcherListAppearanceRows[] = {
    {"previews.windowSwitcherCompactShowAppIcon", "Alt-Tab Compact App Icon",
     "Show the app icon in compact Alt-Tab rows", "alt tab|switcher|compact|app icon|icon|list"},
    {"previews.windowSwitcherCompactTitleFormat", "Alt-Tab Compact Title Format",
     "Choose what the title of a compact Alt-Tab row shows", "alt tab|switcher|compact|title|format|list"},
    {"previews.windowSwitcherCompactItemSize", "Alt-Tab Compact Item Size", "Height of each compact Alt-Tab row",
     "alt tab|switcher|compact|item|size|height"},
    {"previews.windowSwitcherCompactIconSize", "Alt-Tab Compact Icon Size",
     "Set the app icon size used in compact Alt-Tab rows, or follow the item size",
     "alt tab|switcher|compact|icon|size|app icon"},
    {"previews.windowSwitcherCompactTitleTextSize", "Alt-Tab Compact Title Text Size",
     "Text size of titles in compact Alt-Tab rows", "alt tab|switcher|compact|title|text|font|size"},
    {"previews.windowSwitcherCompactHideControls", "Hide Alt-Tab Compact Window Controls",
     "Hide window control buttons in compact Alt-Tab rows", "alt tab|switcher|compact|hide|window controls|buttons"},
};

// The ids here start with reride, and each entry has reride as its first keyword. The ⌘ sign in
// the first entry takes several bytes in UTF-8, which is fine in a description or keyword but
// would not be in an id. The rows take positions 132 to 139.
constexpr SettingsSearchRowText rerideRows[] = {
    {"reride.enable", "Reride",
     "While you hold ⌘-Tab, float window previews above the highlighted app in the native macOS switcher",
     "reride|cmd tab|command tab|⌘ tab|app switcher|peek|previews|iterate windows"},
    {"reride.ignoreSingleWindow", "Reride Ignore Single-Window Apps",
     "Skip the Reride preview when the highlighted app has only one window", "reride|single|window|ignore|skip"},
    {"reride.currentSpaceOnly", "Reride Current Space Only",
     "Only show Reride previews for windows from the current virtual desktop",
     "reride|space|desktop|workspace|current"},
    {"reride.currentMonitorOnly", "Reride Current Monitor Only",
     "Only show Reride previews for windows on the display under the pointer", "reride|monitor|display|screen|current"},
    {"reride.includeHiddenWindows", "Reride Hidden or Minimized Windows",
     "Include minimized and hidden windows in Reride previews", "reride|hidden|minimized|windows"},
    {"reride.minimizedHiddenLabels", "Reride Minimized Badge",
     "Dim and badge minimized or hidden windows in Reride previews", "reride|minimized|hidden|badge|dim"},
    {"reride.showAppHeader", "Reride App Header", "Show the app's icon and name above Reride previews",
     "reride|app header|app name|icon"},
    {"reride.appIconSize", "Reride App Icon Size", "Automatic or custom app icon size for the Reride header",
     "reride|app icon|icon size|header|automatic"},
};

// Leads to the shortcuts page, so it needs its own append call between the two Reride tables and
// takes position 140. Its title names Reride because the section, Window Switching, does not.
constexpr SettingsSearchRowText rerideCycleKeyRows[] = {
    {"interactions.rerideCycleKey", "Reride Cycle Windows Key",
     "The key (with ⌘ held in the native ⌘-Tab switcher) that steps through the highlighted app's windows",
     "reride|cycle|iterate|windows|key|shortcut|cmd tab|command tab"},
};

// Each id is the id of a switcher row with .reride added: previews.windowSwitcherPillStyle gives
// previews.windowSwitcherPillStyle.reride. All twenty entries have such a counterpart: one in
// switcherImageSizingRows, one in switcherCompactThresholdRows, twelve in switcherAppearanceRows
// and six in switcherListAppearanceRows. The suffix is what keeps the ids distinct within the one
// list, so an entry copied from a switcher table without it would create a duplicate. When an id
// changes in one of those tables, change it here too.
constexpr SettingsSearchRowText rerideAppearanceRows[] = {
    {"previews.windowSwitcherDynamicImageSizing.reride", "Reride Dynamic Image Sizing",
     "Size each Reride preview to its window's shape, up to the width limit",
     "reride|dynamic|image|size|aspect ratio|width"},
    {"previews.switcherCompactThreshold.reride", "Reride Compact Threshold",
     "Switch Reride previews to compact list mode at a chosen window count; 1 means always",
     "reride|compact|threshold|list view|always"},
    {"previews.windowSwitcherShowTitle.reride", "Reride Show Title", "Show each window's title on Reride previews",
     "reride|title|window title|label"},
    {"previews.windowSwitcherTitleVisibility.reride", "Reride Title Visibility",
     "Show the title always, only on hover, or only in compact rows in Reride", "reride|title|always|hover|compact"},
    {"previews.windowSwitcherTitlePosition.reride", "Reride Title Position",
     "Where the window title sits on a Reride preview", "reride|title|position"},
    {"previews.windowSwitcherTitlePillStyle.reride", "Reride Title Pill Style",
     "Draw the Reride window title on a pill-shaped backing", "reride|title|pill|style"},
    {"previews.windowSwitcherWindowControlsPreview.reride", "Reride Window Controls Preview",
     "A sample Reride preview showing the current window control layout", "reride|preview|sample|window controls"},
    {"previews.windowSwitcherButtonVisibility.reride", "Reride Window Controls",
     "When to show window control buttons on Reride previews", "reride|window controls|buttons|visibility"},
    {"previews.windowSwitcherEnabledActions.reride", "Reride Enabled Actions",
     "Choose up to five window controls for Reride previews in enable order",
     "reride|actions|window controls|buttons|order"},
    {"previews.windowSwitcherMonochromeButtons.reride", "Reride Monochrome Controls",
     "Draw Reride window control buttons without color", "reride|monochrome|color|buttons"},
    {"previews.windowSwitcherPillStyle.reride", "Reride Pill Style",
     "Draw Reride window control buttons on a pill-shaped backing", "reride|pill|style|buttons"},
    {"previews.windowSwitcherButtonSize.reride", "Reride Button Size",
     "Size of the window control buttons on Reride previews", "reride|button|size"},
    {"previews.windowSwitcherButtonPosition.reride", "Reride Button Position",
     "Where window control buttons sit on a Reride preview", "reride|button|position"},
    {"previews.windowSwitcherEmbedControls.reride", "Reride Embed Controls",
     "Overlay the title and controls on the Reride preview image instead of around it",
     "reride|embed|overlay|controls"},
    {"previews.windowSwitcherCompactShowAppIcon.reride", "Reride Compact App Icon",
     "Show the app icon in compact Reride rows", "reride|compact|app icon|icon|list"},
    {"previews.windowSwitcherCompactTitleFormat.reride", "Reride Compact Title Format",
     "Choose what the title of a compact Reride row shows", "reride|compact|title|format|list"},
    {"previews.windowSwitcherCompactItemSize.reride", "Reride Compact Item Size", "Height of each compact Reride row",
     "reride|compact|item|size|height"},
    {"previews.windowSwitcherCompactIconSize.reride", "Reride Compact Icon Size",
     "Set the app icon size used in compact Reride rows, or follow the item size", "reride|compact|icon|size|app icon"},
    {"previews.windowSwitcherCompactTitleTextSize.reride", "Reride Compact Title Text Size",
     "Text size of titles in compact Reride rows", "reride|compact|title|text|font|size"},
    {"previews.windowSwitcherCompactHideControls.reride", "Hide Reride Compact Window Controls",
     "Hide window control buttons in compact Reride rows", "reride|compact|hide|window controls|buttons"},
};

// A Window Switcher row whose description names the switcher: the format is looked up in the string table and
// filled with the shared feature name.
tunewell::SettingsSearchItem switcherNamedRow(const char* id, const QString& title, const char* descriptionFormat,
                                              const char* keywords, const QString& featureName) {
    // featureName is used twice, as the filling for the format and as the section, so the
    // description cannot name a different feature than the one the row is filed under. If the name
    // were Window Switcher, "Order windows in the %@" would read "Order windows in the Window
    // Switcher". The title is passed on unchanged, so the caller has to supply it ready for
    // display. The format text given here is all that identifies its entry in the string table, so
    // rewording it means changing the table as well.
    return settingsSearchRow(QString::fromLatin1(id), title,
                             SafeLocalizedFormat::format(descriptionFormat, featureName),
                             settingsSearchKeywords(keywords), SettingsSearchPage::windowSwitcher, featureName);
}

// Fixes the order of the list by the order of its calls: 72 rows from the first group of tables,
// then the action rows, then 64 rows from the second group. Groups for different pages alternate,
// so a page's rows are not in one run. A new table needs both a place in its block and a call at
// the matching point here, since nothing else connects the table to the list.
SettingsSearchCatalog::Items buildPreviewItems() {
    // The section of every Window Switcher row, and the name its texts use.
    const QString switcher = allWindowSwitcherFeatureName();
    // Used for the first row only. The order rows further down ask for the same English name again
    // with a comment of its own.
    const QString windowPreviews = settingsSearchSection("Window Previews");
    // Shared by five append calls from position 9 to position 118, so these scattered rows all
    // carry the same section text.
    const QString dockPreviews = settingsSearchSection("Dock Previews");

    SettingsSearchCatalog::Items rows;
    // Room for the 72 + 64 fixed rows and 24 action rows. The number of action rows comes from
    // WindowAction::all(), so this is a hint and not a limit: with more actions the list grows
    // past it, at the cost of a reallocation.
    rows.reserve(160);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, windowPreviews, windowPreviewRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::interactions, settingsSearchSection("Gestures"), hoverRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, dockPreviews, advancedDockPreviewRows);
    // The switcher's name serves here as the title, as the filling for the description and as the
    // section, so the row changes with the feature name in all three places.
    rows.push_back(switcherNamedRow(
        "previews.altTabWindowSwitcher", switcher, "Use the %@ to open window previews from the keyboard",
        "alt tab|option tab|window switcher|all windows|keyboard shortcut|previews", switcher));
    // The title is looked up before the call because switcherNamedRow does not look titles up. The
    // description, in contrast, has to be handed over as the raw format with %@ still in it.
    rows.push_back(switcherNamedRow("previews.windowSwitcherTiming",
                                    settingsSearchText("Preview Timing", "Settings search title"),
                                    "Choose whether %@ previews appear after a short hold or immediately",
                                    "alt tab|option tab|instant|delay|fast tap|window switcher|previews", switcher));
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, advancedSwitcherRows);
    // Asks for the section with a comment, so the windowPreviews variable above, fetched without
    // one, is not used. The two are interchangeable only if the lookup gives the same text with
    // and without the comment.
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews,
                             settingsSearchSection("Window Previews", "Window previews settings section"),
                             previewOrderRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, dockPreviews, dockPreviewRows);
    // Cannot be an entry of switcherFilterRows, which follows directly, because a table's
    // description is fixed text and this one needs the feature name filled in. It takes position
    // 31.
    rows.push_back(switcherNamedRow(
        "previews.windowSwitcherSort",
        settingsSearchText("Switcher Order", "Window switcher sort order search result title"),
        "Order windows in the %@", "alt tab|switcher|sort|mru|recent|creation|created|window order", switcher));
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, switcherFilterRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Window Switching"),
                             switcherSearchKeyRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, switcherLayoutRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, dockPreviews, dynamicImageSizingRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::sharedStyle, settingsSearchSection("Shared"), sharedStyleRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::sharedStyle, settingsSearchSection("Performance"),
                             performanceRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::sharedStyle, settingsSearchSection("Shared"), excludedAppRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, switcherImageSizingRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, dockPreviews, appHeaderRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Window Title"),
                             windowTitleRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Window Controls"),
                             windowControlRows);

    // Adds one row for each action in the order WindowAction::all() gives, so a new action gets
    // its row without a change here. The row is made from the bare PreviewAction value by the same
    // function that other code can call, which keeps the two results equal. If the number of
    // actions is not 24, the second block no longer starts at position 97, and its comment and the
    // reserved size should follow.
    for (const WindowAction& action : WindowAction::all())
        rows.push_back(settingsSearchPreviewActionItem(action.action()));

    // Continues the section of windowControlRows and of the action rows, so Window Controls forms
    // one unbroken run from position 71 to 100.
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Window Controls"),
                             windowControlStyleRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Control Layout"),
                             controlLayoutRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Window Title"),
                             titlePillRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Control Layout"),
                             embedControlRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, switcherAppearanceRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("Browser Profile"),
                             browserProfileRows);
    // The dock row comes directly before its switcher counterpart, at positions 118 and 119, and
    // the two list appearance tables below follow the same pattern of dock first and switcher
    // second.
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, dockPreviews, compactThresholdRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, switcherCompactThresholdRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowPreviews, settingsSearchSection("List Appearance"),
                             listAppearanceRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::windowSwitcher, switcher, switcherListAppearanceRows);
    // Both Reride tables use this section name. They need two calls because the row for the cycle
    // key, which leads to another page, stands between them.
    const QString reride = settingsSearchSection("Reride");
    appendSettingsSearchRows(rows, SettingsSearchPage::reride, reride, rerideRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::shortcuts, settingsSearchSection("Window Switching"),
                             rerideCycleKeyRows);
    appendSettingsSearchRows(rows, SettingsSearchPage::reride, reride, rerideAppearanceRows);
    return rows;
}

} // namespace

// Makes the search row for one action from the action's value alone, without using or changing the
// cached list. buildPreviewItems calls it above this definition, so its declaration has to come
// from an included header. Its page and section match those of windowControlRows; if the action
// settings move in the window, both have to change here, as the loop passes neither.
tunewell::SettingsSearchItem settingsSearchPreviewActionItem(PreviewAction action) {
    // The wrapper turns the bare value into an object that knows its id, title and keywords. These
    // texts thus have one source, and a renamed action needs no change here.
    const WindowAction presented(action);
    // A local list, so the terms appended below go into this row only and do not change the
    // keywords of the action itself.
    QStringList keywords = presented.searchKeywords();
    // The four general terms come after the action's own, so each action row carries them even
    // when its title contains none of these words.
    keywords << QStringLiteral("window") << QStringLiteral("action") << QStringLiteral("control")
             << QStringLiteral("preview");
    // The description is the same for all actions, so two action rows can be told apart only by
    // id, title and their own keywords. The id comes from WindowAction and has to differ from
    // action to action and from the fixed ids in the tables above.
    return settingsSearchRow(presented.settingsSearchId(), presented.title(),
                             settingsSearchText("Show this action on window previews", "Settings search description"),
                             keywords, SettingsSearchPage::windowPreviews, settingsSearchSection("Window Controls"));
}

const SettingsSearchCatalog::Items& SettingsSearchCatalog::previewItems() {
    // Built on the first call; C++ makes concurrent first callers wait for it, and the reference
    // stays valid until statics are destroyed at exit. The switcher's name, the section names and
    // the set of actions are those found at that moment, and later changes do not reach the list.
    // Nothing called by buildPreviewItems may call previewItems, because re-entering the
    // initialization is undefined; settingsSearchPreviewActionItem keeps to this by building its
    // row directly.
    static const Items rows = buildPreviewItems();
    return rows;
}

} // namespace quayline
