#include "widgets/tools/ToolWidgetsPlatform.h"

#include "platform/DesktopSettings.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"

namespace quayline {

namespace {
platform::Platform* installed = nullptr;
std::shared_ptr<platform::DesktopSettings> installedSettings;
} // namespace

void ToolWidgetsPlatform::install(platform::Platform* platform, std::shared_ptr<platform::DesktopSettings> settings) {
    installed = platform;
    installedSettings = std::move(settings);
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
