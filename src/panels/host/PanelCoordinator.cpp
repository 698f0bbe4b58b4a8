#include "panels/host/PanelCoordinator.h"

#include "core/DebugLogger.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

#include <utility>

namespace quayline {
namespace {
PanelCoordinator* sharedInstance = nullptr;
}

PanelCoordinator::PanelCoordinator(platform::Platform& platform)
    : m_platform(platform) {}

PanelCoordinator::~PanelCoordinator() {
    closeChildPanels(0);
    delete m_currentPanel.data();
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
    if (MagnificationPopoverRegistry* magnification = std::exchange(m_magnification, nullptr); m_magnificationGuard)
        magnification->unregisterPopover(m_magnificationRegistration);
    m_magnificationGuard = nullptr;
    if (QPointer<QWidget> panel = std::exchange(m_currentPanel, nullptr)) {
        panel->hide();
        panel->deleteLater();
    }
    std::function<void()> onDismiss = std::exchange(m_currentOnDismiss, nullptr);
    if (!skipDismissCallback && onDismiss) onDismiss();
}

void PanelCoordinator::showInDismissalContainer(DismissalContainerRequest request) {
    DebugLogger::log(QStringLiteral("[Panel] show"),
                     QStringLiteral("id=%1 anchor=%2").arg(request.id, request.anchorFrameKey));
    if (m_currentlyDisplayedID) hide(false, false);
    m_currentlyDisplayedID = request.id;
    m_currentOnDismiss = std::move(request.onDismiss);
    if ((m_magnification = request.magnificationCoordinator)) {
        m_magnificationGuard = dynamic_cast<QObject*>(m_magnification);
        m_magnificationRegistration = m_magnification->registerPopover(request.keepsMagnificationLive);
    }
    m_currentPanel = request.content;
    QWidget* panel = m_currentPanel;
    if (!panel) return;
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->adjustSize();
    // The anchor comes bottom-left-origin; the window is placed top-left-origin, beside the item on the side
    // away from the dock's edge.
    double primaryHeight = 0;
    for (const platform::DisplayInfo& screen : m_platform.displays().displays())
        if (screen.isMain || primaryHeight == 0) primaryHeight = screen.frame.height();
    const QRectF anchor = platform::toTopLeftOrigin(request.anchorRect, primaryHeight);
    const QSizeF size = panel->size();
    constexpr double gap = 8;
    QPointF origin;
    switch (request.anchorPosition) {
    case DockPosition::bottom:
        origin = {anchor.center().x() - size.width() / 2, anchor.top() - gap - size.height()};
        break;
    case DockPosition::top:
        origin = {anchor.center().x() - size.width() / 2, anchor.bottom() + gap};
        break;
    case DockPosition::left:
        origin = {anchor.right() + gap, anchor.center().y() - size.height() / 2};
        break;
    case DockPosition::right:
        origin = {anchor.left() - gap - size.width(), anchor.center().y() - size.height() / 2};
        break;
    }
    panel->move(origin.toPoint());
    panel->show();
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
