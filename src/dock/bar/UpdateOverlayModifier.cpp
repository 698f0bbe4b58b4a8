#include "dock/bar/UpdateOverlayModifier.h"

#include "core/UpdaterState.h"
#include "dock/DockProgressFill.h"
#include "dock/bar/DockNode.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <chrono>

namespace quayline {

UpdateOverlayModifier::UpdateOverlayModifier(platform::Platform* platform, QWidget& content, DockNode& contentNode,
                                             DockPosition dockPosition, bool isTaskbar)
    : m_content(&content)
    , m_contentNode(contentNode) {
    Q_UNUSED(isTaskbar); // the taskbar row takes the same fill
    setPlatform(platform);
    m_overlay = new DockProgressFill(isHorizontal(dockPosition) ? Qt::Horizontal : Qt::Vertical, &content);
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setGeometry(content.rect());
    m_overlayFade = new QGraphicsOpacityEffect(m_overlay);
    m_overlay->setGraphicsEffect(m_overlayFade);
    m_overlay->hide();
    content.installEventFilter(this);
    if (UpdaterState* state = UpdaterState::shared())
        connect(state, &UpdaterState::updateStatusChanged, this, &UpdateOverlayModifier::follow);
    follow();
}

UpdateOverlayModifier::~UpdateOverlayModifier() {
    m_ticker.reset();
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    delete m_overlay.data();
}

void UpdateOverlayModifier::setPlatform(platform::Platform* platform) {
    if (platform == m_platform && (m_ticker || !platform)) return;
    m_ticker.reset();
    m_platform = platform;
    if (m_platform) m_ticker = std::make_unique<DockFrameTicker>(*m_platform, [this] { return onFrame(); });
    // A fade under way on the old clock ends where it was going.
    m_spring.jumpTo(m_busy ? 1 : 0);
    if (m_overlay) sync();
}

bool UpdateOverlayModifier::isBusy(const UpdateStatus& status) {
    using Case = UpdateStatus::Case;
    switch (status.kind()) {
    case Case::downloading:
    case Case::extracting:
    case Case::readyToInstall:
    case Case::installing:
        return true;
    case Case::available:
    case Case::error:
    case Case::noUpdates:
    case Case::checking:
        break;
    }
    return false;
}

double UpdateOverlayModifier::now() const {
    return m_platform ? std::chrono::duration<double>(m_platform->clock().monotonicNow()).count() : 0;
}

double UpdateOverlayModifier::dimProgress() const {
    return m_spring.value(now());
}

double UpdateOverlayModifier::overlayOpacity() const {
    return std::clamp(dimProgress(), 0.0, 1.0);
}

void UpdateOverlayModifier::follow() {
    const UpdaterState* state = UpdaterState::shared();
    const bool busy = state && isBusy(state->updateStatus());
    if (busy == m_busy) return;
    m_busy = busy;
    // Clicks stop at once; only the look moves.
    if (m_content) m_content->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    if (m_ticker) {
        m_spring.animateTo(busy ? 1 : 0, springResponse, springDamping, now());
        m_ticker->start();
    } else {
        m_spring.jumpTo(busy ? 1 : 0);
    }
    if (m_overlay && busy) m_overlay->raise();
    sync();
}

bool UpdateOverlayModifier::onFrame() {
    sync();
    return m_spring.isMoving(now());
}

void UpdateOverlayModifier::sync() {
    const double progress = dimProgress();
    m_contentNode.setOpacity(std::clamp(1 - (1 - busyOpacity) * progress, 0.0, 1.0));
    if (!m_overlay) return;
    const double fade = overlayOpacity();
    m_overlayFade->setOpacity(fade);
    m_overlay->setVisible(m_busy || fade > 0);
}

bool UpdateOverlayModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize && m_overlay) m_overlay->setGeometry(m_content->rect());
    return false;
}

} // namespace quayline
