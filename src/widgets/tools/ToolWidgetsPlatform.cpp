/*
 * Keeps the desktop services the tool widgets use in file-level pointers that static functions set
 * and hand out.
 */
#include "widgets/tools/ToolWidgetsPlatform.h"

#include "platform/DesktopSettings.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"

namespace quayline {

namespace {
// The platform and picker are borrowed, the settings shared; each may be null, so callers must
// check.
platform::Platform* installed = nullptr;
std::shared_ptr<platform::DesktopSettings> installedSettings;
platform::ScreenPicker* installedPicker = nullptr;
} // namespace

void ToolWidgetsPlatform::install(platform::Platform* platform, std::shared_ptr<platform::DesktopSettings> settings) {
    installed = platform;
    installedSettings = std::move(settings);
    // Removing the platform drops the picker too, while a new platform leaves a picker installed
    // earlier in place.
    if (!platform) installedPicker = nullptr;
}

void ToolWidgetsPlatform::installScreenPicker(platform::ScreenPicker* picker) {
    installedPicker = picker;
}

platform::ScreenPicker* ToolWidgetsPlatform::screenPicker() {
    return installedPicker;
}

platform::Platform* ToolWidgetsPlatform::platform() {
    return installed;
}

platform::DesktopSettings* ToolWidgetsPlatform::desktopSettings() {
    return installedSettings.get();
}

void ToolWidgetsPlatform::copyText(const QString& text) {
    if (installed) installed->pasteboard().writeText(text);
}

} // namespace quayline
