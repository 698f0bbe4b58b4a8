/*
 * Supplies the search rows for the shelf and what it holds: the file tray, open apps, shelf
 * widgets, pinned folders and AirDrop. The ids use several prefixes, yet every row leads to the
 * one file tray page, where the section name narrows the place. The rows are built together on
 * first use and then shared unchanged. Nothing here looks at whether the shelf or one of its pages
 * is turned on, so a row's presence in this table does not mean its setting can be reached at the
 * moment.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

namespace {

namespace Page = SettingsSearchPage;
// Bound at compile time to the shared builder, so a change to that function's signature that no
// longer fits SettingsSearchRowFunction fails to compile here instead of producing wrong rows.
constexpr SettingsSearchRowFunction row = settingsSearchRow;

} // namespace

// Runs the initializer once, on the first call, and afterwards only hands back the finished
// vector. Because the contents are fixed from then on, conditions that can change during the run,
// such as the shelf being switched off, have to be tested per row by isAvailable at each call. A
// test placed inside the initializer would freeze the answer of the first call.
const SettingsSearchCatalog::Items& SettingsSearchCatalog::fileTrayItems() {
    // The id prefix does not determine the section: openApps.shelfSymbol and
    // shelfWidgets.shelfSymbol are listed under Shelf, while openApps.alignment is under Open Apps
    // and shelfWidgets.alignment under Widgets. Likewise fileTray.shelfPages is the order of the
    // pages, whereas the three "shelfPages." rows are about the single pages. An id is also the
    // anchor of its control, so renaming one here affects the page that uses it. Keywords need a
    // comma between them: without it, "shelf" "footer" would silently become the single word
    // "shelffooter". The dash in the sectionBackgrounds text is not ASCII, so the file's encoding
    // matters.
    static const Items rows{
        row("shelf.overview", "Shelf Pages",
            "The shelf flips between File Tray and Open Apps and reopens to the last one used",
            {"shelf", "footer", "footer zone", "pages", "rolodex", "file tray", "running apps", "open apps"},
            Page::fileTray, "Shelf"),
        row("fileTray.enable", "Enable Shelf",
            "Turn the shelf off completely; scrolling, file drags, shelf widgets, and action buttons will no longer "
            "open it",
            {"shelf", "file tray", "disable", "enable", "off", "turn off", "remove", "open apps"}, Page::fileTray,
            "Shelf"),
        row("fileTray.scrollToOpen", "Scroll to Open", "Open the shelf by scrolling over the dock",
            {"scroll", "shelf", "file tray", "footer", "open", "gesture", "expand"}, Page::fileTray, "Shelf"),
        row("fileTray.shelfPages", "Shelf Page Order",
            "Drag to reorder the File Tray, Open Apps, and Widgets pages in the shelf's page switcher",
            {"shelf", "pages", "order", "reorder", "file tray", "open apps", "widgets", "switcher", "indicator"},
            Page::fileTray, "Shelf"),
        row("fileTray.sectionBackgrounds", "Section Backgrounds",
            "Show or hide the card backgrounds behind shelf sections — File Tray, folders, AirDrop, and Open Apps",
            {"shelf", "background", "card", "contrast", "file tray", "airdrop", "folder", "open apps", "transparent",
             "legibility"},
            Page::fileTray, "Shelf"),
        row("fileTray.shelfSymbol", "File Tray Symbol", "Choose the SF Symbol shown for the File Tray shelf page",
            {"file tray", "shelf", "symbol", "icon", "sf symbol", "page switcher"}, Page::fileTray, "Shelf"),
        row("openApps.shelfSymbol", "Open Apps Symbol", "Choose the SF Symbol shown for the Open Apps shelf page",
            {"open apps", "running apps", "shelf", "symbol", "icon", "sf symbol", "page switcher"}, Page::fileTray,
            "Shelf"),
        row("shelfPages.fileTray", "File Tray Page", "Show or hide the File Tray page in the shelf",
            {"file tray", "shelf", "pages", "page", "hide", "disable", "files", "airdrop"}, Page::fileTray,
            "Shelf Pages"),
        row("shelfPages.openApps", "Open Apps Page", "Show or hide the Open Apps page in the shelf",
            {"open apps", "running apps", "shelf", "pages", "page", "hide", "disable"}, Page::fileTray, "Shelf Pages"),
        row("shelfPages.widgets", "Widgets Page", "Add a shelf page that shows the widget stacks you pick",
            {"widgets", "widget stacks", "shelf", "pages", "page", "footer"}, Page::fileTray, "Shelf Pages"),
        row("shelfWidgets.shelfSymbol", "Widgets Symbol", "Choose the SF Symbol shown for the Widgets shelf page",
            {"widgets", "shelf", "symbol", "icon", "sf symbol", "page switcher"}, Page::fileTray, "Shelf"),
        row("shelfWidgets.alignment", "Widgets Alignment",
            "Align widgets to the leading edge, center, or trailing edge of the Widgets shelf page",
            {"widgets", "widget stacks", "align", "center", "leading", "trailing", "shelf", "footer"}, Page::fileTray,
            "Widgets"),
        row("shelfWidgets.stacks", "Shelf Widgets", "Choose which widget stacks appear on the Widgets shelf page",
            {"widgets", "widget stacks", "shelf", "add", "choose", "footer"}, Page::fileTray, "Widgets"),
        row("openApps.alignment", "Open Apps Alignment",
            "Align running apps to the leading edge, center, or trailing edge of the Open Apps section",
            {"open apps", "running apps", "align", "center", "leading", "trailing", "shelf", "footer"}, Page::fileTray,
            "Open Apps"),
        row("openApps.hidePinnedApps", "Hide Pinned Apps",
            "Hide running apps from Open Apps when they are already pinned to the active dock profile",
            {"open apps", "running apps", "pinned apps", "duplicates", "hide", "active profile", "shelf", "footer"},
            Page::fileTray, "Open Apps"),
        row("openApps.overview", "Open Apps",
            "Long-press an app in the Open Apps shelf page to see its window previews",
            {"open apps", "running apps", "window previews", "long press", "shelf", "footer"}, Page::fileTray,
            "Open Apps"),
        row("fileTray.tapAction", "Click Action", "What happens when you click a file in the shelf",
            {"open", "finder", "click", "file action", "tap", "file tray", "shelf"}, Page::fileTray, "File Tray"),
        row("fileTray.confirmTrash", "Confirm Before Trash", "Show a confirmation before removing files from the tray",
            {"confirm", "delete", "trash", "remove", "file tray"}, Page::fileTray, "File Tray"),
        row("fileTray.thumbnails", "File Thumbnails", "Show thumbnails for tray and folder files instead of file type icons",
            {"thumbnail", "preview", "quick look", "file tray", "icons"}, Page::fileTray, "File Tray"),
        row("fileTray.persistItems", "Keep Files After Restart",
            "Remember the file tray's contents so items stay in the tray when Quayline Pro relaunches",
            {"persist", "save", "remember", "restart", "reboot", "permanent", "keep", "file tray", "shelf"},
            Page::fileTray, "File Tray"),
        row("fileTray.pinnedFolders", "Pinned Folders",
            "Pin folders beside the file tray to show their contents and receive dropped files",
            {"folder", "pinned", "sections", "move", "sort", "downloads", "file tray", "shelf"}, Page::fileTray,
            "Pinned Folders"),
        row("fileTray.pinnedFolderZoneSize", "Pinned Folder Zone Size",
            "Limit how wide or tall a pinned folder's zone gets in the shelf",
            {"folder", "zone", "size", "width", "height", "limit", "slots", "file tray", "shelf"}, Page::fileTray,
            "Pinned Folders"),
        row("fileTray.airDropZone", "AirDrop Section", "Show an AirDrop drop zone section in the open shelf",
            {"airdrop", "file tray", "shelf", "footer", "drag", "drop zone"}, Page::fileTray, "AirDrop"),
        row("fileTray.shareTarget", "Send Files With", "Send files through AirDrop or another transfer app",
            {"airdrop", "share", "blip", "localsend", "send", "transfer"}, Page::fileTray, "AirDrop"),
    };
    // Callers may keep this reference, or pointers to single rows, for as long as the program runs
    // normally: the vector is const, so it never grows or reallocates. Code that needs a changed
    // list has to copy it first.
    return rows;
}

} // namespace quayline
