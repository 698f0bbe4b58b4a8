/*
 * Blends one animated sky into the next by drawing both at changing opacities while a repeating
 * timer asks for repaints. For a new sky, `show` moves the current scene into the previous slot,
 * records the start and length of the fade and starts the timer. `paint` works the opacities out
 * from the clock, so a late tick costs smoothness but doesn't stretch the fade. `tick` ends the
 * fade and drops the old scene; `clear` and the destructor also cancel the timer.
 */
#include "widgets/weather/WeatherSceneCrossfade.h"

#include "core/TimingCurve.h"
#include "platform/Clock.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quayline {

WeatherSceneCrossfade::WeatherSceneCrossfade(const platform::Clock& clock, platform::Scheduler& scheduler,
                                             WidgetVisibilityView& visibility, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_visibility(visibility) {}

WeatherSceneCrossfade::~WeatherSceneCrossfade() {
    stopTicking();
}

void WeatherSceneCrossfade::show(WeatherCondition condition, bool isDay, double opacity, double duration) {
    const bool sameScene = m_current && m_current->identity() == WeatherScene::identity(condition, isDay);
    if (sameScene && opacity == m_opacity) return;
    // After `clear` the first sky fades in over the placeholder its owner draws.
    const bool animated = (m_current || m_cleared) && std::isfinite(duration) && duration > 0;
    m_cleared = false;
    // What is on screen now fades out, at the opacity it shows.
    m_previousOpacity = isFading() ? m_opacity * fadeProgress() : m_opacity;
    if (!sameScene) {
        auto next = std::make_unique<WeatherScene>(m_clock, m_scheduler, m_visibility, condition, isDay, m_size);
        connect(next.get(), &WeatherScene::repaintRequested, this, &WeatherSceneCrossfade::repaintRequested);
        // Overwrites a scene still fading out from an earlier change, so no more than two scenes
        // are kept however quickly the sky changes.
        m_previous = animated ? std::move(m_current) : nullptr;
        m_current = std::move(next);
    } else if (!animated) {
        m_previous.reset();
    }
    if (sameScene && animated) m_previous.reset(); // only the opacity moves: from the old to the new
    m_opacity = opacity;
    m_fadeDuration = animated ? duration : 0;
    m_fadeStart = m_clock.monotonicSeconds();
    stopTicking();
    if (animated) {
        // The guarded pointer turns a callback that arrives after this object is gone into a
        // no-op.
        QPointer<WeatherSceneCrossfade> self(this);
        m_ticker = m_scheduler.scheduleRepeating(std::chrono::nanoseconds(qint64(1e9 / fadeFrameRate)), [self] {
            if (self) self->tick();
        });
    }
    Q_EMIT repaintRequested();
}

void WeatherSceneCrossfade::clear() {
    stopTicking();
    m_cleared = true;
    m_current.reset();
    m_previous.reset();
    // The next animated `show` takes this 0 as its starting opacity, which makes the new sky fade
    // in from nothing.
    m_opacity = 0;
    m_fadeDuration = 0;
}

void WeatherSceneCrossfade::setSize(QSizeF size) {
    m_size = size;
    if (m_current) m_current->setSize(size);
    if (m_previous) m_previous->setSize(size);
}

// A length of 0 counts as finished. With a length of 0.4 s and 0.1 s gone, t is 0.25 before
// easing.
double WeatherSceneCrossfade::fadeProgress() const {
    if (!(m_fadeDuration > 0)) return 1;
    const double t = (m_clock.monotonicSeconds() - m_fadeStart) / m_fadeDuration;
    return easeInOutCurve.value(std::clamp(t, 0.0, 1.0));
}

bool WeatherSceneCrossfade::isFading() const {
    return m_fadeDuration > 0 && m_clock.monotonicSeconds() - m_fadeStart < m_fadeDuration;
}

// The first tick past the end cancels its own timer from inside the callback and still asks for
// one more repaint; without it the last partial blend would stay on screen.
void WeatherSceneCrossfade::tick() {
    if (!isFading()) {
        stopTicking();
        m_previous.reset();
        m_fadeDuration = 0;
    }
    Q_EMIT repaintRequested();
}

void WeatherSceneCrossfade::stopTicking() {
    if (m_ticker) m_scheduler.cancel(m_ticker);
    m_ticker = 0;
}

void WeatherSceneCrossfade::paint(QPainter& painter, const QRectF& rect) const {
    if (!m_current) return;
    const double progress = fadeProgress();
    const double base = painter.opacity();
    if (m_previous && progress < 1) {
        // At progress 0.25, with both opacities 1, the old scene is drawn at 0.75 and the new one
        // at 0.25, each times the painter's own opacity.
        painter.setOpacity(base * m_previousOpacity * (1 - progress));
        m_previous->paint(painter, rect);
        painter.setOpacity(base * m_opacity * progress);
    } else if (progress < 1) {
        // One scene whose opacity moves from what it showed to its new value.
        painter.setOpacity(base * (m_previousOpacity + (m_opacity - m_previousOpacity) * progress));
    } else {
        painter.setOpacity(base * m_opacity);
    }
    m_current->paint(painter, rect);
    painter.setOpacity(base);
}

} // namespace quayline
