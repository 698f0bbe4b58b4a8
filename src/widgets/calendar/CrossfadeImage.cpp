/*
 * Draws a picture and blends it with the one before while a fade runs. setInputs() starts a fade
 * by moving the shown picture to m_previous and noting the time; paint() works out the blend from
 * the clock at each call, and a scheduled drop releases the old picture later. Nothing here asks
 * for a repaint, so the owner has to keep painting while isFading().
 */
#include "widgets/calendar/CrossfadeImage.h"

#include "core/TimingCurve.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

CrossfadeImage::CrossfadeImage(platform::Platform& platform, Inputs inputs)
    : m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_displayed(m_inputs.image) {}

CrossfadeImage::~CrossfadeImage() {
    if (m_drop) m_platform.scheduler().cancel(*m_drop);
}

double CrossfadeImage::now() const {
    return m_platform.clock().monotonicSeconds();
}

void CrossfadeImage::appear() {
    if (m_drop) m_platform.scheduler().cancel(*m_drop);
    m_drop.reset();
    m_displayed = m_inputs.image;
    m_previous = nullptr;
    m_fadeDuration = 0;
}

void CrossfadeImage::setInputs(Inputs inputs) {
    const bool identityChanged = inputs.identity != m_inputs.identity;
    m_inputs = std::move(inputs);
    // The new inputs are already kept, so paint() uses the new content function, but m_displayed
    // stays as it was.
    if (!identityChanged) return;
    if (!m_inputs.image || m_inputs.image == m_displayed) {
        m_previous = nullptr;
        m_displayed = m_inputs.image;
        m_fadeDuration = 0;
        return;
    }
    // An infinite, NaN or negative duration counts as 0, which leaves no old picture to fade from.
    const double duration = std::isfinite(m_inputs.duration) ? std::max(0.0, m_inputs.duration) : 0.0;
    const double speed = m_inputs.animationSpeed;
    m_previous = duration > 0 ? m_displayed : nullptr;
    m_displayed = m_inputs.image;
    m_fadeStart = now();
    // No animation from 3.99 on; any other speed scales the fade (a speed that is no positive number leaves it).
    m_fadeDuration = !m_previous || speed >= 3.99 ? 0 : (speed > 0 && speed != 1 ? duration / speed : duration);
    // A drop set for an earlier fade holds a lower number, so it can't release this fade's old
    // picture.
    const int token = ++m_crossfadeToken;
    if (m_drop) m_platform.scheduler().cancel(*m_drop);
    m_drop.reset();
    if (!m_previous) return;
    m_drop = m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(duration + dropMargin)),
        [this, token, alive = std::weak_ptr<int>(m_alive)] {
            if (alive.expired() || token != m_crossfadeToken) return;
            m_drop.reset();
            m_previous = nullptr;
        });
}

double CrossfadeImage::incomingOpacity() const {
    if (!m_previous || !(m_fadeDuration > 0)) return 1;
    return easeInOutCurve.value((now() - m_fadeStart) / m_fadeDuration);
}

bool CrossfadeImage::isFading() const {
    return m_previous && now() - m_fadeStart < m_fadeDuration;
}

void CrossfadeImage::paint(QPainter& painter, const QRectF& rect) const {
    if (!m_inputs.content) return;
    const double incoming = incomingOpacity();
    if (!m_previous || incoming >= 1) {
        if (m_displayed) m_inputs.content(painter, rect, m_displayed);
        return;
    }
    // Summed in a layer of their own, so that halfway two opaque pictures are half each and not darker, and a
    // transparent old picture is gone at the end of the fade.
    const QTransform& t = painter.worldTransform();
    // Layer pixels per painter unit, so that a scaled painter still gets a sharp picture: a device
    // ratio of 2 under a scale of 1.5 gives 3, and a square of 32 units gets 96 pixels a side.
    const double dpr = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0) *
                       std::max({1.0, std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())});
    QImage layer((rect.size() * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter fade(&layer);
        fade.setRenderHints(painter.renderHints());
        // The content draws at `rect` as it would on the target; this moves that corner to the
        // layer's origin.
        fade.translate(-rect.topLeft());
        fade.setOpacity(1 - incoming);
        m_inputs.content(fade, rect, m_previous);
        if (m_displayed) {
            // Plus adds the two: at 0.5 each, opaque pictures reach an alpha of 1, where drawing
            // one over the other would give 0.75.
            fade.setCompositionMode(QPainter::CompositionMode_Plus);
            fade.setOpacity(incoming);
            m_inputs.content(fade, rect, m_displayed);
        }
    }
    painter.drawImage(rect, layer);
}

} // namespace quayline
