#pragma once

#include <QString>

namespace platform {
class Platform;
}

namespace quayline {

// The platform the tool widgets copy to (its pasteboard) and read the desktop's preferences from; installed once
// at start-up, before any tool widget is drawn. None: copying does nothing.
struct ToolWidgetsPlatform {
    static void install(platform::Platform* platform);
    static platform::Platform* platform();
    // Puts the text on the clipboard, replacing what was there; nothing without a platform.
    static void copyText(const QString& text);
};

} // namespace quayline
