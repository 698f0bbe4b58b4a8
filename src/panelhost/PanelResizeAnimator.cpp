/*
 * Moves a rectangle from one value to another by the clock: start records the ends and the time,
 * and a repeating timer calls tick, which hands the interpolated value to the callback until the
 * duration has passed. The presence of m_tick is what marks a move as running, and current depends
 * on it. The timer's callback holds a bare this, so the destructor has to cancel it.
 */
#include "panelhost/PanelResizeAnimator.h"

#include "core/TimingCurve.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

#include <algorithm>

namespace quayline {
namespace {

QRectF interpolated(const QRectF& from, const QRectF& to, double t) {
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

} // namespace

PanelResizeAnimator::PanelResizeAnimator(platform::Platform& platform, std::function<void(const QRectF&)> apply)
    : m_platform(platform)
    , m_apply(std::move(apply)) {}

PanelResizeAnimator::~PanelResizeAnimator() {
    stop();
}

void PanelResizeAnimator::start(const QRectF& from, const QRectF& to, double seconds, std::chrono::nanoseconds frame) {
    m_from = from;
    m_to = to;
    m_start = now();
    m_duration = seconds;
    // A retarget at the same frame interval keeps the running timer, so frequent calls to start
    // cannot keep pushing the next tick away.
    if (m_tick && frame == m_frame) return;
    stop();
    m_frame = frame;
    m_tick = m_platform.scheduler().scheduleRepeating(frame, [this] { tick(); });
}

void PanelResizeAnimator::stop() {
    if (const std::optional<quint64> token = std::exchange(m_tick, std::nullopt)) m_platform.scheduler().cancel(*token);
}

QRectF PanelResizeAnimator::current() const {
    // Once stopped this answers the target, even if the move was cut short, so a caller who wants
    // the value on screen must read it before stop.
    if (!m_tick || !(m_duration > 0)) return m_to;
    return interpolated(m_from, m_to, panelResizeCurve.value((now() - m_start) / m_duration));
}

void PanelResizeAnimator::tick() {
    const bool done = !(m_duration > 0) || now() - m_start >= m_duration;
    // Taken before stop, since current needs the running timer. The last tick passes m_to itself,
    // free of rounding.
    const QRectF shown = done ? m_to : current();
    if (done) stop();
    // Called after stop, so that a new move started from within the callback is not cancelled
    // here.
    if (m_apply) m_apply(shown);
}

double PanelResizeAnimator::now() const {
    return m_platform.clock().monotonicSeconds();
}

} // namespace quayline
