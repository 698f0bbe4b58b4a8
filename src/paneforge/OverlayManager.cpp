#include "paneforge/OverlayManager.h"

#include "paneforge/Logger.h"
#include "paneforge/ScreenLockObserver.h"
#include "paneforge/SkyLightSpaceOperator.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

#include <QVBoxLayout>

#include <algorithm>

namespace paneforge {

namespace {
OverlayManager* sharedInstance = nullptr;
}

OverlayManager::OverlayManager(platform::Platform& platform, ScreenLockObserver& lockObserver, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_lockObserver(lockObserver) {
    m_cancellable = connect(&lockObserver, &ScreenLockObserver::events, this, [this](bool) { updateVisibility(); });
    sharedInstance = this;
}

OverlayManager::~OverlayManager() {
    if (sharedInstance == this) sharedInstance = nullptr;
    disconnect(m_cancellable);
    delete m_overlayWindow.data();
}

OverlayManager* OverlayManager::shared() {
    return sharedInstance;
}

void OverlayManager::enable(ContentFactory content, OverlayAnchor anchor, OverlayVisibility visibility,
                            const QString& screenName) {
    reset();
    m_pinnedContent = std::move(content);
    m_pinnedScreen = screenName;
    if (m_pinnedScreen.isEmpty())
        if (const std::optional<platform::DisplayInfo> main = m_platform.displays().mainDisplay())
            m_pinnedScreen = main->name;
    m_pinnedAnchor = anchor;
    m_visibility = visibility;
    setEnabledState(true);
    Logger::info(QStringLiteral("Overlay: enabled (") + overlayVisibilityName(visibility) + u')');
    updateVisibility();
}

void OverlayManager::disable() {
    reset();
    Logger::info(QStringLiteral("Overlay: disabled"));
}

void OverlayManager::updateVisibility() {
    if (!m_isEnabled) return;
    const bool locked = m_lockObserver.isLocked();
    const bool visible = m_visibility == OverlayVisibility::always ||
                         (m_visibility == OverlayVisibility::lockScreenOnly && locked) ||
                         (m_visibility == OverlayVisibility::unlockedOnly && !locked);
    // A window that takes input is managed by the window manager, one that must let every click through is
    // not; that is fixed when the window is mapped, so a lock change makes the window again where it was.
    if (visible && m_overlayWindow && m_overlayWindow->isInteractive() == locked) discardWindow();
    if (visible)
        show();
    else
        hide();
}

double OverlayManager::primaryHeight() const {
    const std::optional<platform::DisplayInfo> main = m_platform.displays().mainDisplay();
    return main ? main->frame.height() : 0;
}

void OverlayManager::show() {
    if (!m_pinnedContent || m_overlayWindow) return;
    const QList<platform::DisplayInfo> displays = m_platform.displays().displays();
    auto screen = std::find_if(displays.begin(), displays.end(),
                               [&](const platform::DisplayInfo& d) { return d.name == m_pinnedScreen; });
    if (screen == displays.end())
        screen =
            std::find_if(displays.begin(), displays.end(), [](const platform::DisplayInfo& d) { return d.isMain; });
    if (screen == displays.end()) screen = displays.begin();
    if (screen == displays.end()) return;

    QWidget* content = m_pinnedContent();
    if (!content) return;
    auto* window = new TopmostWindow;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The layout knows the content's ideal size, fixed sizes included.
    const QSize fitting = window->sizeHint().expandedTo({1, 1});
    const QRectF frame = m_lastWindowFrame ? *m_lastWindowFrame : m_pinnedAnchor.place(QSizeF(fitting), screen->frame);
    window->setGeometry(platform::toTopLeftOrigin(frame, primaryHeight()).toRect());
    if (m_visibility == OverlayVisibility::lockScreenOnly) window->setMovable(false);
    window->setInteractive(!m_lockObserver.isLocked());
    window->show();
    window->raise();
    if (SkyLightSpaceOperator* spaceOperator = SkyLightSpaceOperator::shared())
        spaceOperator->moveWindow(uint32_t(window->winId()));
    m_overlayWindow = window;
    setShowingState(true);
    Logger::info(QStringLiteral("Overlay: window shown"));
}

void OverlayManager::discardWindow() {
    if (!m_overlayWindow) return;
    m_lastWindowFrame = platform::toBottomLeftOrigin(QRectF(m_overlayWindow->geometry()), primaryHeight());
    m_overlayWindow->hide();
    m_overlayWindow->deleteLater(); // its content goes with it
    m_overlayWindow = nullptr;
}

void OverlayManager::hide() {
    discardWindow();
    setShowingState(false);
}

void OverlayManager::reset() {
    hide();
    m_pinnedContent = nullptr;
    m_pinnedScreen.clear();
    m_lastWindowFrame.reset();
    setEnabledState(false);
}

void OverlayManager::setEnabledState(bool enabled) {
    if (m_isEnabled == enabled) return;
    m_isEnabled = enabled;
    Q_EMIT isEnabledChanged(enabled);
}

void OverlayManager::setShowingState(bool showing) {
    if (m_isShowing == showing) return;
    m_isShowing = showing;
    Q_EMIT isShowingChanged(showing);
}

} // namespace paneforge
