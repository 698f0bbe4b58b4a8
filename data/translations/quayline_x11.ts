<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MailWidget</name>
    <message>
        <source>Mail is read only while it&apos;s open. The first time, macOS asks to allow Quayline Pro to control Mail.</source>
        <translation>Mail is read only while a Mail application answers; this desktop has none.</translation>
    </message>
</context>
<context>
    <name>BackgroundSoundsWidget</name>
    <message>
        <source>Background Sounds aren&apos;t available on this Mac.</source>
        <translation>Background Sounds aren&apos;t available on this computer.</translation>
    </message>
</context>
<context>
    <name>CalendarFamily</name>
    <message>
        <source>Allow Full Access in System Settings, then events will appear.</source>
        <translation>Allow calendar access in the desktop&apos;s settings, then events will appear.</translation>
    </message>
    <message>
        <source>Allow Full Access in System Settings.</source>
        <translation>Allow calendar access in the desktop&apos;s settings.</translation>
    </message>
</context>
<context>
    <name>InstalledWidgetsSection</name>
    <message>
        <source>Show in Finder</source>
        <translation>Show in the File Manager</translation>
    </message>
</context>
<context>
    <name>MinimizeIntoDockToggle</name>
    <message>
        <source>Minimized windows genie into their app&apos;s icon in this dock and back out when restored, instead of the hidden macOS Dock.</source>
        <translation>Minimized windows genie into their app&apos;s icon in this dock and back out when restored, instead of the desktop&apos;s own dock or panel.</translation>
    </message>
</context>
<context>
    <name>QuickTogglesWidget</name>
    <message>
        <source>Switching appearance asks once for permission to control System Events.</source>
        <translation>Switches the desktop&apos;s colour scheme; on GNOME only.</translation>
    </message>
    <message>
        <source>Finder relaunches to apply the change.</source>
        <translation>The file manager and file dialogs show the change at once.</translation>
    </message>
</context>
<context>
    <name>QuickToggleKind</name>
    <message>
        <source>Night Shift</source>
        <translation>Night Light</translation>
    </message>
</context>
<context>
    <name>Quayline</name>
    <message>
        <source>Running apps, and any minimized windows from menu bar apps, appear at this position in the dock. Drag this row to reposition them; remove it to send them back to the end of the dock.</source>
        <translation>Running apps, and any minimized windows from tray and background apps, appear at this position in the dock. Drag this row to reposition them; remove it to send them back to the end of the dock.</translation>
    </message>
    <message>
        <source>Includes background, menu bar, and helper apps that are running but do not currently have a window.</source>
        <translation>Includes background, tray, and helper apps that are running but do not currently have a window.</translation>
    </message>
    <message>
        <source>Finder for Trash and reveal actions you choose. Mail, Notes, and System Events for the Mail, Latest Note, Quick Toggles, and Wallpaper widgets.</source>
        <translation>The file manager for Trash and reveal actions you choose, and the programs behind the Mail, Latest Note, Quick Toggles, and Wallpaper widgets.</translation>
    </message>
    <message>
        <source>Launch on Login and hiding the native Dock. These are settings you control.</source>
        <translation>Launch on Login. This is a setting you control.</translation>
    </message>
    <message>
        <source>Drag items to reorder. Use separators and spacers to create native Dock-style groups.</source>
        <translation>Drag items to reorder. Use separators and spacers to create groups.</translation>
    </message>
    <message>
        <source>On multi-display Macs, each display can show or hide Quayline Pro and use its own edge and profile.</source>
        <translation>With several displays, each display can show or hide Quayline Pro and use its own edge and profile.</translation>
    </message>
    <message>
        <source>Drag dock items anytime to rearrange them. Choose what dropping a file from Finder does.</source>
        <translation>Drag dock items anytime to rearrange them. Choose what dropping a file from the file manager does.</translation>
    </message>
    <message>
        <source>What happens when you drag a file from Finder onto the dock. Repositioning dock items is always available.</source>
        <translation>What happens when you drag a file from the file manager onto the dock. Repositioning dock items is always available.</translation>
    </message>
    <message>
        <source>With the menu bar icon off, you can still reopen Settings from the dock&apos;s profile or settings button — or by relaunching Quayline Pro from Finder, Spotlight, or Launchpad.</source>
        <translation>With the tray icon off, you can still reopen Settings from the dock&apos;s profile or settings button — or by starting Quayline Pro again from the desktop&apos;s application menu or the file manager.</translation>
    </message>
    <message>
        <source>Long-press a pinned folder to browse its contents in a panel, or open it in Finder</source>
        <translation>Long-press a pinned folder to browse its contents in a panel, or open it in the file manager</translation>
    </message>
    <message>
        <source>Click a pinned folder to browse it in a panel instead of opening it in Finder</source>
        <translation>Click a pinned folder to browse it in a panel instead of opening it in the file manager</translation>
    </message>
    <message>
        <source>Click the Trash to show its actions menu instead of opening the Trash folder in Finder</source>
        <translation>Click the Trash to show its actions menu instead of opening the Trash folder in the file manager</translation>
    </message>
    <message>
        <source>Click the Trash to open Finder&apos;s Trash, which also shows items trashed from external drives and other volumes.</source>
        <translation>Click the Trash to open the file manager&apos;s Trash, which also shows items trashed from external drives and other volumes.</translation>
    </message>
    <message>
        <source>Minimized windows genie into their app&apos;s icon in this dock and back out when restored, instead of the hidden macOS Dock</source>
        <translation>Minimized windows genie into their app&apos;s icon in this dock and back out when restored, instead of the desktop&apos;s own dock or panel</translation>
    </message>
    <message>
        <source>Choose whether dragging a file onto the dock opens the file tray, opens it with an app, spring-loads App Exposé for the app, or pins it to the dock</source>
        <translation>Choose whether dragging a file onto the dock opens the file tray, opens it with an app, spring-loads the app&apos;s windows, or pins it to the dock</translation>
    </message>
    <message>
        <source>Surface minimized windows from menu bar and background (agent) apps as tiles at the end of the dock, like the native Dock. Click a tile to restore the window.</source>
        <translation>Surface minimized windows from tray and background apps as tiles at the end of the dock. Click a tile to restore the window.</translation>
    </message>
    <message>
        <source>Surface minimized windows from menu bar and background apps as tiles at the end of the dock, like the native Dock parks them near Trash. Click a tile to restore that window.</source>
        <translation>Surface minimized windows from tray and background apps as tiles at the end of the dock, beside the Trash. Click a tile to restore that window.</translation>
    </message>
    <message>
        <source>Liquid Glass, Frosted, Solid, or Clear dock background</source>
        <translation>Frosted, Solid, or Clear dock background</translation>
    </message>
    <message>
        <source>Use Finder...</source>
        <translation>Choose Files...</translation>
    </message>
    <message>
        <source>Show the card backgrounds behind shelf sections — File Tray, folders, AirDrop, and Open Apps. Turn off for a cleaner, higher-contrast look.</source>
        <translation>Show the card backgrounds behind shelf sections — File Tray, folders, Share, and Open Apps. Turn off for a cleaner, higher-contrast look.</translation>
    </message>
    <message>
        <source>Show or hide the card backgrounds behind shelf sections — File Tray, folders, AirDrop, and Open Apps</source>
        <translation>Show or hide the card backgrounds behind shelf sections — File Tray, folders, Share, and Open Apps</translation>
    </message>
    <message>
        <source>AirDrop</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>AirDrop All (%lld)</source>
        <translation>Share All (%lld)</translation>
    </message>
    <message>
        <source>AirDrop Section</source>
        <translation>Share Section</translation>
    </message>
    <message>
        <source>Show an AirDrop drop zone section in the open shelf</source>
        <translation>Show a drop zone in the open shelf that opens the files you drop on it with the share app you choose</translation>
    </message>
    <message>
        <source>Send files through AirDrop or another transfer app</source>
        <translation>Open the files you drop on the share zone with the transfer app you choose</translation>
    </message>
    <message>
        <source>Click the Trash to open Finder&apos;s Trash, which also shows items trashed from external drives and other volumes. Applies when Finder is the file manager.</source>
        <translation>Click the Trash to open the file manager&apos;s Trash, which also shows items trashed from external drives and other volumes.</translation>
    </message>
    <message>
        <source>App that receives files sent from the AirDrop zone and menus. Choose another app to use a transfer service such as Blip or LocalSend.</source>
        <translation>App that receives files sent from the share zone and menus. Choose an app to use a transfer service such as Blip or LocalSend.</translation>
    </message>
    <message>
        <source>Files will be opened with this app instead of AirDrop</source>
        <translation>Files sent from the shelf are opened with this app</translation>
    </message>
    <message>
        <source>Files you drop on the dock, plus AirDrop and your pinned folders.</source>
        <translation>Files you drop on the dock, plus the share zone and your pinned folders.</translation>
    </message>
    <message>
        <source>Use a custom image instead of an SF Symbol for this profile&apos;s icon</source>
        <translation>Use a custom image instead of a symbol for this profile&apos;s icon</translation>
    </message>
    <message>
        <source>Use a custom image instead of an SF Symbol for a dock profile&apos;s icon</source>
        <translation>Use a custom image instead of a symbol for a dock profile&apos;s icon</translation>
    </message>
    <message>
        <source>Choose the SF Symbol shown for the File Tray shelf page</source>
        <translation>Choose the symbol shown for the File Tray shelf page</translation>
    </message>
    <message>
        <source>Choose the SF Symbol shown for the Open Apps shelf page</source>
        <translation>Choose the symbol shown for the Open Apps shelf page</translation>
    </message>
    <message>
        <source>Choose the SF Symbol shown for the Widgets shelf page</source>
        <translation>Choose the symbol shown for the Widgets shelf page</translation>
    </message>
    <message>
        <source>SF Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>SF symbol for the Show Desktop widget</source>
        <translation>Symbol for the Show Desktop widget</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Menu Bar Icon</source>
        <translation>Tray Icon</translation>
    </message>
    <message>
        <source>Show Quayline Pro in the menu bar</source>
        <translation>Show Quayline Pro in the system tray</translation>
    </message>
    <message>
        <source>Show Minimized Windows From Menu Bar Apps</source>
        <translation>Show Minimized Windows From Tray and Background Apps</translation>
    </message>
    <message>
        <source>Also surface minimized windows from apps that already have a dock icon, not just menu bar and background apps. These tiles can duplicate an app&apos;s own icon.</source>
        <translation>Also surface minimized windows from apps that already have a dock icon, not just tray and background apps. These tiles can duplicate an app&apos;s own icon.</translation>
    </message>
    <message>
        <source>Surface minimized windows from every app, including ones that already have a dock icon, not just menu bar and background apps.</source>
        <translation>Surface minimized windows from every app, including ones that already have a dock icon, not just tray and background apps.</translation>
    </message>
    <message>
        <source>Also hide when a window covers everything below the menu bar, like a maximized video player. True fullscreen apps always hide the dock. Not used while Avoid Dock Overlap is on, since that resizes the window instead.</source>
        <translation>Also hide when a window covers the whole work area, like a maximized video player. True fullscreen apps always hide the dock. Not used while Avoid Dock Overlap is on, since that resizes the window instead.</translation>
    </message>
    <message>
        <source>Treat windows covering the whole screen below the menu bar as fullscreen</source>
        <translation>Treat windows covering the whole work area as fullscreen</translation>
    </message>
    <message>
        <source>Include background, menu bar, and helper apps that are running without open windows</source>
        <translation>Include background, tray, and helper apps that are running without open windows</translation>
    </message>
</context>
<context>
    <name>quayline::AppActionsPanel</name>
    <message>
        <source>Show Exposé</source>
        <translation>Show the App&apos;s Windows</translation>
    </message>
</context>
<context>
    <name>quayline::AppearanceBackgroundSection</name>
    <message>
        <source>How the dock background is drawn. Liquid Glass needs macOS 26; Clear removes the background entirely.</source>
        <translation>How the dock background is drawn. Clear removes the background entirely.</translation>
    </message>
</context>
<context>
    <name>quayline::AppearanceColorsSection</name>
    <message>
        <source>Override the app&apos;s light or dark appearance. System follows your macOS setting.</source>
        <translation>Override the app&apos;s light or dark appearance. System follows the desktop&apos;s settings.</translation>
    </message>
</context>
<context>
    <name>quayline::AppearanceFoldersSection</name>
    <message>
        <source>Click a pinned folder to browse it in a panel instead of opening it in Finder</source>
        <translation>Click a pinned folder to browse it in a panel instead of opening it in the file manager</translation>
    </message>
    <message>
        <source>Long-press a pinned folder to browse its contents in a panel. When off, folders open in Finder.</source>
        <translation>Long-press a pinned folder to browse its contents in a panel. When off, folders open in the file manager.</translation>
    </message>
</context>
<context>
    <name>SystemWidgetPanel</name>
    <message>
        <source>Open Activity Monitor</source>
        <translation>Open System Monitor</translation>
    </message>
</context>
<context>
    <name>MemoryPanel</name>
    <message>
        <source>Wired Memory</source>
        <translation>Kernel Memory</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Compressed Swap</translation>
    </message>
</context>
<context>
    <name>MemoryWidget</name>
    <message>
        <source>Wired</source>
        <translation>Kernel</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Compressed Swap</translation>
    </message>
</context>
<context>
    <name>FooterZone</name>
    <message>
        <source>AirDrop</source>
        <translation>Share</translation>
    </message>
</context>
<context>
    <name>quayline::FileTrayActionsPanel</name>
    <message>
        <source>AirDrop</source>
        <translation>Share</translation>
    </message>
</context>
</TS>
