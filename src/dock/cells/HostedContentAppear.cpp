/*
 * Wraps one node and drives its scale and opacity from a single spring value. appear() starts the
 * spring and the ticker, each frame calls sync() to apply the current value, and frames go on
 * while the spring moves. Layout goes through place(), which also calls sync() because the scaling
 * centre depends on the size.
 */
#include "dock/cells/HostedContentAppear.h"

#include "dock/DockAnimationSpeed.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>

namespace quayline {

HostedContentAppear::HostedContentAppear(platform::Platform& platform, std::unique_ptr<DockNode> content,
                                         double startScale)
    : DockNode(content ? content->identifier() : QString())
    , m_platform(platform)
    , m_startScale(startScale)
    , m_ticker(platform, [this] { return onFrame(); }) {
    // The tree owns the content; m_content merely points to it and stays null when none was given.
    if (content) m_content = &addChild(std::move(content));
    sync();
}

double HostedContentAppear::now() const {
    return m_platform.clock().monotonicSeconds();
}

void HostedContentAppear::place(const QRectF& frame) {
    setFrame(frame);
    if (m_content) m_content->setFrame(QRectF(QPointF(0, 0), frame.size()));
    sync();
}

void HostedContentAppear::appear() {
    if (m_appeared) return;
    m_appeared = true;
    if (const auto spring = DockAnimationSpeed::response(response, DockAnimationSpeed::current())) {
        m_spring.animateTo(1, *spring, 1.0, now());
        m_ticker.start();
    } else {
        m_spring.jumpTo(1);
    }
    sync();
}

double HostedContentAppear::progress() const {
    return std::clamp(m_spring.value(now()), 0.0, 1.0);
}

bool HostedContentAppear::onFrame() {
    // Applied before the spring is asked whether it still moves, so the last frame also sets its
    // value.
    sync();
    return m_spring.isMoving(now());
}

void HostedContentAppear::sync() {
    const double p = progress();
    const double scale = m_startScale + (1 - m_startScale) * p;
    const QPointF centre = bounds().center();
    // The factors apply from left to right: centre to origin, scale, then back. With a start scale
    // of 0.7, progress 0.5 gives 0.85.
    setTransform(QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(scale, scale) *
                 QTransform::fromTranslate(centre.x(), centre.y()));
    setOpacity(p);
    update();
}

} // namespace quayline
