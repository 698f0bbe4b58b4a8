#include "widgets/tools/ToolWidgetsPlatform.h"

#include "platform/Pasteboard.h"
#include "platform/Platform.h"

namespace quayline {

namespace {
platform::Platform* installed = nullptr;
}

void ToolWidgetsPlatform::install(platform::Platform* platform) {
    installed = platform;
}

platform::Platform* ToolWidgetsPlatform::platform() {
    return installed;
}

void ToolWidgetsPlatform::copyText(const QString& text) {
    if (installed) installed->pasteboard().writeText(text);
}

} // namespace quayline
