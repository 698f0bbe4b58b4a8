/*
 * Fades a card out while the dock magnifies or a panel is displayed, and back in afterwards.
 * Signals from both sources lead to sync(), which compares the fresh condition with the last one
 * and starts a fade when they differ. The ticker then asks the owner to repaint until the fade
 * time is over, and paint() works out the opacity from the clock at the moment of drawing.
 */
#include "dock/cells/MagnificationAwareCardBackground.h"

#include "core/TimingCurve.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <utility>

namespace quayline {

MagnificationAwareCardBackground::MagnificationAwareCardBackground(platform::Platform& platform,
                                                                   std::function<void()> changed)
    : m_platform(platform)
    , m_changed(std::move(changed))
    , m_ticker(platform, [this] {
        if (m_changed) m_changed();
        // Clears the flag once the 0.15 s have passed; from then on opacity() returns its target
        // without reading the curve.
        m_fading = now() - m_fadeStart < fadeDuration;
        return m_fading;
    }) {}

// The signal handlers and the ticker's callback capture this, so they are cut off before any
// member goes.
MagnificationAwareCardBackground::~MagnificationAwareCardBackground() {
    QObject::disconnect(m_magnifying);
    QObject::disconnect(m_panelShown);
    m_ticker.stop();
}

double MagnificationAwareCardBackground::now() const {
    return m_platform.clock().monotonicSeconds();
}

void MagnificationAwareCardBackground::setInputs(Inputs inputs) {
    // Stored first, because host() and sync() read m_inputs.
    m_inputs = std::move(inputs);
    follow(m_inputs.magnificationCoordinator);
    follow(host());
    sync();
}

PanelCoordinator* MagnificationAwareCardBackground::host() const {
    return m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
}

void MagnificationAwareCardBackground::follow(PanelCoordinator* host) {
    // m_followedHost is a QPointer and turns null when the host is destroyed, so a new host at the
    // same address still gets connected.
    if (host == m_followedHost) return;
    QObject::disconnect(m_panelShown);
    m_followedHost = host;
    if (host)
        m_panelShown =
            QObject::connect(host, &PanelCoordinator::currentlyDisplayedIDChanged, &m_connections, [this] { sync(); });
}

void MagnificationAwareCardBackground::follow(MagnificationCoordinator* coordinator) {
    // The same coordinator keeps its connection, so repeated setInputs() calls don't stack up
    // handlers.
    if (coordinator == m_followed) return;
    QObject::disconnect(m_magnifying);
    m_followed = coordinator;
    if (coordinator)
        m_magnifying = QObject::connect(&coordinator->state(), &DockMagnificationState::isMagnifyingChanged,
                                        &m_connections, [this] { sync(); });
}

bool MagnificationAwareCardBackground::isHiddenNow() const {
    if (m_inputs.magnificationCoordinator && m_inputs.magnificationCoordinator->state().isMagnifying()) return true;
    const PanelCoordinator* panels = host();
    return panels && panels->currentlyDisplayedID().has_value();
}

void MagnificationAwareCardBackground::sync() {
    const bool hidden = isHiddenNow();
    // The first reading sets the state without a fade or a repaint request.
    if (!std::exchange(m_read, true)) {
        m_hidden = hidden;
        return;
    }
    if (hidden == m_hidden) return;
    // Taken before m_hidden flips, as opacity() depends on it. A fade reversed at 0.4 runs from
    // 0.4 to its new target over a full 0.15 s, without a jump.
    m_from = opacity();
    m_hidden = hidden;
    m_fadeStart = now();
    m_fading = true;
    m_ticker.start();
    if (m_changed) m_changed();
}

double MagnificationAwareCardBackground::opacity() const {
    const double target = m_hidden ? 0.0 : 1.0;
    if (!m_fading) return target;
    const double progress = easeOutCurve.value((now() - m_fadeStart) / fadeDuration);
    return m_from + (target - m_from) * progress;
}

// Checks the time as well, because m_fading stays set until the next tick clears it.
bool MagnificationAwareCardBackground::isFading() const {
    return m_fading && now() - m_fadeStart < fadeDuration;
}

DockCardBackground::Inputs MagnificationAwareCardBackground::cardInputs() const {
    DockCardBackground::Inputs card;
    card.state = m_inputs.state;
    card.isHovered = m_inputs.isHovered;
    card.cornerRadius = m_inputs.cornerRadius;
    card.strokeGapWidth = 0;
    card.strokeGapPosition = m_inputs.dockPosition;
    card.opacityScale = m_inputs.opacityScale;
    return card;
}

void MagnificationAwareCardBackground::paint(QPainter& painter, const QRectF& rect) const {
    const double shown = opacity();
    if (shown <= 0) return;
    painter.save();
    // Scales the caller's opacity instead of replacing it.
    painter.setOpacity(painter.opacity() * shown);
    DockCardBackground::paintCached(painter, rect, cardInputs(),
                                    DockCardBackground::Colors::of(QGuiApplication::palette()));
    painter.restore();
}

} // namespace quayline
