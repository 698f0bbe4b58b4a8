/*
 * Turns the updater's status into one busy flag and one spring, from which both the content's
 * opacity and the fill's opacity are computed. A status change enters through follow(), which sets
 * the spring's target and starts the ticker; each frame then runs sync(), which writes the
 * opacities. The fill lives in its own small node tree that the bar paints over its content. That
 * tree is rebuilt by rehost() when the platform changes, so code that shows, hides or fades the
 * fill goes through overlayLayer().
 */
#include "dock/bar/UpdateOverlayModifier.h"

#include "core/UpdaterState.h"
#include "dock/DockProgressFill.h"
#include "dock/bar/DockNode.h"
#include "dock/magnification/ElasticStretchLayerHost.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace quayline {

UpdateOverlayModifier::UpdateOverlayModifier(platform::Platform* platform, QWidget& content, DockNode& contentNode,
                                             DockPosition dockPosition, bool isTaskbar)
    : m_content(&content)
    , m_contentNode(contentNode)
    , m_dockPosition(dockPosition)
    , m_isTaskbar(isTaskbar)
    , m_overlayRoot(std::make_unique<DockNode>(QStringLiteral("updateOverlay"))) {
    // m_repaint is looked up at each call, so a function set after construction takes effect;
    // m_content is checked because the widget may be gone before this object.
    m_overlayRoot->setUpdateHook([this](const QRectF& area) {
        if (m_repaint)
            m_repaint(area);
        else if (m_content)
            m_content->update(DockNode::repaintRect(area));
    });
    m_overlay =
        &m_overlayRoot->emplaceChild<DockProgressFill>(isHorizontal(dockPosition) ? Qt::Horizontal : Qt::Vertical);
    // Hidden before setPlatform(), because rehost() carries the hidden state of the old layer over
    // to the new one.
    m_overlay->setHidden(true);
    m_overlayRoot->setFrame(content.rect());
    m_overlay->setFrame(content.rect());
    setPlatform(platform);
    content.installEventFilter(this);
    if (UpdaterState* state = UpdaterState::shared())
        connect(state, &UpdaterState::updateStatusChanged, this, &UpdateOverlayModifier::follow);
    follow();
}

UpdateOverlayModifier::~UpdateOverlayModifier() {
    // The ticker's callback uses this object, so it goes before anything that callback touches.
    m_ticker.reset();
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    m_overlayRoot->setUpdateHook({});
}

void UpdateOverlayModifier::setPlatform(platform::Platform* platform) {
    // Setting the same platform again does nothing once its ticker exists. A null platform at
    // construction also returns here, and the fill stays the direct child of the root that the
    // constructor made it.
    if (platform == m_platform && (m_ticker || !platform)) return;
    m_ticker.reset();
    m_platform = platform;
    if (m_platform) m_ticker = std::make_unique<DockFrameTicker>(*m_platform, [this] { return onFrame(); });
    m_overlay->setPlatform(platform);
    // A fade under way on the old clock ends where it was going.
    m_spring.jumpTo(m_busy ? 1 : 0);
    rehost();
}

void UpdateOverlayModifier::rehost() {
    // Read before the host is given up, since overlayLayer() chooses by m_overlayHost.
    const bool hidden = overlayLayer().isHidden();
    std::unique_ptr<DockNode> fill = m_overlayHost ? m_overlayHost->takeContent() : m_overlayRoot->takeChild(m_overlay);
    // The fill has been taken out by now; the old host is destroyed here, and a fill still inside
    // would go with it.
    if (m_overlayHost) m_overlayRoot->takeChild(std::exchange(m_overlayHost, nullptr));
    // Without a host, the fade and the hidden flag were set on the fill itself. Left at 0.4 inside
    // a new host, its opacity would multiply with the host's.
    fill->setHidden(false);
    fill->setOpacity(1);
    if (m_platform) {
        ElasticStretchLayerHost::Inputs inputs;
        inputs.dockPosition = m_dockPosition;
        inputs.fillsBothAxes = true;
        // A taskbar's fill does not stretch: the background under it spans the edge.
        if (!m_isTaskbar) inputs.coordinator = m_coordinator;
        m_overlayHost = &m_overlayRoot->emplaceChild<ElasticStretchLayerHost>(*m_platform, inputs, std::move(fill),
                                                                              QStringLiteral("updateOverlayLayer"));
        m_overlayHost->setFrame(m_overlayRoot->bounds());
    } else {
        m_overlayRoot->addChild(std::move(fill)).setFrame(m_overlayRoot->bounds());
    }
    overlayLayer().setHidden(hidden);
    sync();
}

DockNode& UpdateOverlayModifier::overlayLayer() const {
    return m_overlayHost ? static_cast<DockNode&>(*m_overlayHost) : *m_overlay;
}

void UpdateOverlayModifier::setMagnificationCoordinator(MagnificationCoordinator* coordinator) {
    m_coordinator = coordinator;
    if (m_overlayHost) {
        ElasticStretchLayerHost::Inputs inputs = m_overlayHost->inputs();
        inputs.coordinator = m_isTaskbar ? nullptr : coordinator;
        m_overlayHost->refresh(inputs);
    }
    // The fades and the fill move on the bar's frames.
    if (coordinator) {
        if (m_ticker) m_ticker->setClock(coordinator->frameClock());
        m_overlay->setFrameClock(coordinator->frameClock());
    }
}

void UpdateOverlayModifier::paint(QPainter& painter) const {
    if (!isOverlayShown()) return;
    m_overlayRoot->paintTree(painter);
}

bool UpdateOverlayModifier::isOverlayShown() const {
    return !overlayLayer().isHidden();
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
    // With no platform there is no ticker either, so the spring is only ever jumped and the
    // constant time starts no fade.
    return m_platform ? m_platform->clock().monotonicSeconds() : 0;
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
    // Moving from downloading to extracting keeps the flag, so the fade is not restarted. A
    // missing updater state counts as not busy.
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
    sync();
}

bool UpdateOverlayModifier::onFrame() {
    // Applied before the check, so the frame on which the spring comes to rest still writes its
    // final opacities.
    sync();
    return m_spring.isMoving(now());
}

void UpdateOverlayModifier::sync() {
    const double progress = dimProgress();
    // Progress 0 gives 1, 0.5 gives 0.65 and 1 gives 0.3. An overshoot to 1.1 gives 0.23, and a
    // dip to -0.1 would give 1.07, which the clamp holds at 1.
    m_contentNode.setOpacity(std::clamp(1 - (1 - busyOpacity) * progress, 0.0, 1.0));
    // The layer's opacity is applied as it is composed: a fade draws the fill only once.
    const double fade = overlayOpacity();
    overlayLayer().setOpacity(fade);
    // The busy flag keeps the layer shown on the first frame, when the fade is still 0; after the
    // update it stays until the fade has reached 0.
    overlayLayer().setHidden(!(m_busy || fade > 0));
}

bool UpdateOverlayModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize) {
        m_overlayRoot->setFrame(m_content->rect());
        // The layer's frame is set apart from the root's, as it was in rehost().
        overlayLayer().setFrame(m_content->rect());
    }
    if (watched == m_content &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
        m_overlay->applicationPaletteChanged();
    return false;
}

} // namespace quayline
