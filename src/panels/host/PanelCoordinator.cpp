#include "panels/host/PanelCoordinator.h"

#include "core/DebugLogger.h"

namespace quayline {
namespace {
PanelCoordinator* sharedInstance = nullptr;
}

PanelCoordinator::PanelCoordinator(platform::Platform& platform)
    : m_platform(platform) {}

PanelCoordinator::~PanelCoordinator() {
    closeChildPanels(0);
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

void PanelCoordinator::showChildPanel(int depth, QWidget* panel) {
    if (depth < 0 || !panel) return;
    closeChildPanels(depth);
    while (m_childPanels.size() < depth)
        m_childPanels.append(nullptr);
    m_childPanels.append(panel);
    panel->show();
}

void PanelCoordinator::closeChildPanels(int fromDepth) {
    while (m_childPanels.size() > std::max(fromDepth, 0))
        if (QPointer<QWidget> panel = m_childPanels.takeLast()) {
            panel->hide();
            panel->deleteLater();
        }
}

bool PanelCoordinator::isChildPanelVisible(int depth) const {
    if (depth < 0 || depth >= m_childPanels.size()) return false;
    const QPointer<QWidget>& panel = m_childPanels[depth];
    return panel && panel->isVisible();
}

} // namespace quayline
