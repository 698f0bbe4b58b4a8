#pragma once

#include <QString>

#include <memory>

namespace platform {
class DesktopSettings;
class Platform;
class ScreenPicker;
} // namespace platform

namespace quayline {

// What the tool widgets reach of the desktop: the platform's clipboard, the desktop's own settings (the emoji
// chooser's recents) and the screen picker; installed once at start-up, before any tool widget is drawn, and removed
// before the platform goes. Without them copying does nothing and the desktop's recents are empty.
struct ToolWidgetsPlatform {
    static void install(platform::Platform* platform, std::shared_ptr<platform::DesktopSettings> settings);
    static platform::Platform* platform();
    static platform::DesktopSettings* desktopSettings();
    // The colour picker's pixel pick; owned elsewhere, none until installed.
    static void installScreenPicker(platform::ScreenPicker* picker);
    static platform::ScreenPicker* screenPicker();
    // Puts the text on the clipboard, replacing what was there; nothing without a platform.
    static void copyText(const QString& text);
};

} // namespace quayline
