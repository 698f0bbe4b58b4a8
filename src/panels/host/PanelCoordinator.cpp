#include "panels/host/PanelCoordinator.h"

#include "core/DebugLogger.h"

namespace quayline {
namespace {
PanelCoordinator* sharedInstance = nullptr;
}

PanelCoordinator::PanelCoordinator(platform::Platform& platform)
    : m_platform(platform) {}

PanelCoordinator::~PanelCoordinator() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

PanelCoordinator* PanelCoordinator::shared() {
    return sharedInstance;
}

void PanelCoordinator::setShared(PanelCoordinator* instance) {
    sharedInstance = instance;
}

void PanelCoordinator::hide(bool animated, bool skipDismissCallback) {
    Q_UNUSED(skipDismissCallback)
    DebugLogger::log(QStringLiteral("[Panel] hide"),
                     QStringLiteral("id=%1 animated=%2")
                         .arg(m_currentlyDisplayedID.value_or(QStringLiteral("nil")),
                              animated ? QStringLiteral("true") : QStringLiteral("false")));
    m_currentlyDisplayedID.reset();
}

} // namespace quayline
