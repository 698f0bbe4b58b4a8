#include "panels/host/PanelCoordinator.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "panels/host/DismissalContainer.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <utility>

namespace quayline {
namespace {
PanelCoordinator* sharedInstance = nullptr;
}

PanelCoordinator::PanelCoordinator(platform::Platform& platform)
    : m_platform(platform) {}

PanelCoordinator::~PanelCoordinator() {
    closeChildPanels(0);
    delete m_currentContainer.data();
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
    DebugLogger::log(QStringLiteral("[Panel] hide"),
                     QStringLiteral("id=%1 animated=%2")
                         .arg(m_currentlyDisplayedID.value_or(QStringLiteral("nil")),
                              animated ? QStringLiteral("true") : QStringLiteral("false")));
    closeChildPanels(0);
    m_currentlyDisplayedID.reset();
    if (MagnificationPopoverRegistry* magnification = std::exchange(m_magnification, nullptr); m_magnificationGuard)
        magnification->unregisterPopover(m_magnificationRegistration);
    m_magnificationGuard = nullptr;
    m_currentShowsBackground = false;
    QPointer<QWidget> window = static_cast<QWidget*>(std::exchange(m_currentContainer, nullptr).data());
    QPointer<QWidget> panel = std::exchange(m_currentPanel, nullptr);
    if (!window) window = panel;
    if (window) {
        window->hide();
        window->deleteLater();
    }
    std::function<void()> onDismiss = std::exchange(m_currentOnDismiss, nullptr);
    if (!skipDismissCallback && onDismiss) onDismiss();
}

std::function<void()> PanelCoordinator::dismissFromContainer(PanelCoordinator* coordinator) {
    QPointer<PanelCoordinator> weak(coordinator);
    return [weak] {
        if (weak) weak->hide(SettingsStore::read(SettingsKeys::panelDismissDelay()) > 0, false);
    };
}

DismissalContainer* PanelCoordinator::currentContainer() const {
    return m_currentContainer;
}

void PanelCoordinator::anchorHoverChanged() {
    if (m_currentContainer) m_currentContainer->anchorHoverChanged();
}

QPointF PanelCoordinator::placement(const ShowRequest& request, const QSizeF& size) const {
    // The anchor comes bottom-left-origin; the window is placed top-left-origin, beside the item on the side
    // away from the dock's edge, and kept inside the screen's visible frame across the dock's axis.
    double primaryHeight = 0;
    for (const platform::DisplayInfo& screen : m_platform.displays().displays())
        if (screen.isMain || primaryHeight == 0) primaryHeight = screen.frame.height();
    const QRectF anchor = platform::toTopLeftOrigin(request.anchorRect, primaryHeight);
    const QRectF visible = request.screen.visibleFrame.isEmpty() ? request.screen.frame : request.screen.visibleFrame;
    const QRectF bounds = visible.isEmpty() ? QRectF() : platform::toTopLeftOrigin(visible, primaryHeight);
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
    if (!bounds.isEmpty()) {
        const double inset = std::max(0.0, request.crossAxisClampInset);
        if (isHorizontal(request.anchorPosition))
            origin.setX(std::clamp(origin.x(), bounds.left() + inset,
                                   std::max(bounds.left() + inset, bounds.right() - inset - size.width())));
        else
            origin.setY(std::clamp(origin.y(), bounds.top() + inset,
                                   std::max(bounds.top() + inset, bounds.bottom() - inset - size.height())));
    }
    return origin;
}

void PanelCoordinator::show(ShowRequest request) {
    DebugLogger::log(QStringLiteral("[Panel] show"), QStringLiteral("id=") + request.id);
    if (m_currentlyDisplayedID == request.id && m_currentContainer && m_currentContainer->isVisible()) {
        if (request.content && request.content != m_currentContainer) request.content->deleteLater();
        return;
    }
    if (m_currentlyDisplayedID) hide(false, false);
    m_currentlyDisplayedID = request.id;
    m_currentOnDismiss = std::move(request.onDismiss);
    if ((m_magnification = request.magnificationCoordinator)) {
        m_magnificationGuard = dynamic_cast<QObject*>(m_magnification);
        m_magnificationRegistration = m_magnification->registerPopover(request.keepsMagnificationLive);
    }
    m_currentShowsBackground = request.showsBackground;
    m_currentContainer = request.content;
    m_currentPanel = request.content ? request.content->content() : nullptr;
    DismissalContainer* panel = m_currentContainer;
    if (!panel) return;
    // A panel never takes the focus and is left alone by the window manager: the dock places it.
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::X11BypassWindowManagerHint);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->adjustSize();
    const QSizeF size = panel->size();
    panel->move((request.freePositioner ? request.freePositioner(size) : placement(request, size)).toPoint());
    panel->show();
    panel->raise();
    if (request.hapticOnShow && SettingsStore::read(SettingsKeys::hapticIntensity()) == HapticIntensity::full)
        HapticFeedback::performGenericFull();
}

void PanelCoordinator::registerContent(const QString& kind, ContentBuilder builder) {
    if (builder)
        m_contentBuilders[kind] = std::move(builder);
    else
        m_contentBuilders.erase(kind);
}

QWidget* PanelCoordinator::makeContent(const QString& kind, const std::any& source) const {
    const auto found = m_contentBuilders.find(kind);
    return found != m_contentBuilders.end() ? found->second(source) : nullptr;
}

void PanelCoordinator::showControlPanelDrawer(DismissalContainerRequest request, ControlPanelDrawerSource drawer) {
    if (m_currentlyDisplayedID == request.id && m_currentContainer && m_currentContainer->isVisible()) return;
    if (request.anchorFrameKey.isEmpty()) request.anchorFrameKey = request.id;
    if (!request.content)
        request.content = makeContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind), drawer);
    showInDismissalContainer(std::move(request));
}

void PanelCoordinator::showInDismissalContainer(DismissalContainerRequest request) {
    DismissalContainer::Inputs container;
    container.anchorRect = request.anchorRect;
    container.isAnchorStillHovered = request.isAnchorHovered;
    container.onDismiss = dismissFromContainer(this);
    container.retainOriginalFrame = request.retainOriginalFrame;
    ShowRequest show;
    show.id = request.id;
    show.anchorFrameKey = request.anchorFrameKey;
    show.content = new DismissalContainer(m_platform, std::move(container), request.content);
    show.anchorPosition = request.anchorPosition;
    show.anchorRect = request.anchorRect;
    show.crossAxisClampInset = request.crossAxisClampInset;
    show.screen = request.screen;
    show.expansionController = request.expansionController;
    show.magnificationCoordinator = request.magnificationCoordinator;
    show.keepsMagnificationLive = request.keepsMagnificationLive;
    show.validityCheck = request.isAnchorHovered;
    show.showsBackground = request.showsBackground;
    show.allowsScrolling = request.allowsScrolling;
    show.onDismiss = std::move(request.onDismiss);
    this->show(std::move(show));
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
