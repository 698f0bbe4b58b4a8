/*
 * Works out the current frame from elapsed monotonic time instead of counting timer ticks.
 * setFrames stores a start offset and a start time; flip adds the time since then, asks frameAt
 * for the index and emits frameChanged only when it moved. updateTimer runs after a change of
 * frames or visibility and keeps the token at zero while nothing needs flipping.
 */
#include "widgets/clocks/LoopedFrameAnimationView.h"

#include "platform/Clock.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QPointer>

#include <cmath>

namespace quayline {

LoopedFrameAnimationView::LoopedFrameAnimationView(const platform::Clock& clock, platform::Scheduler& scheduler,
                                                   WidgetVisibilityView& visibility, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_visibility(visibility) {
    connect(&visibility, &WidgetVisibilityView::visibilityChanged, this, [this] {
        // Back on screen the loop stands where the clock says, as if it had kept playing.
        if (m_visibility.isVisible()) flip();
        updateTimer();
    });
}

LoopedFrameAnimationView::~LoopedFrameAnimationView() {
    if (m_timer) m_scheduler.cancel(m_timer);
}

int LoopedFrameAnimationView::frameAt(double offset, std::size_t count, int fps) {
    if (count == 0) return 0;
    const double duration = double(count) / std::max(fps, 1);
    if (!(duration > 0) || !std::isfinite(offset)) return 0;
    double o = std::fmod(offset, duration);
    // With 30 frames at 10 fps the loop lasts 3 s: an offset of -0.5 wraps to 2.5 and gives index
    // 25.
    if (o < 0) o += duration;
    const double index = std::floor(o / duration * double(count));
    // A tiny negative offset can round to the full duration once wrapped, which would give an
    // index of count; the clamp keeps it on the last frame.
    return int(std::clamp(index, 0.0, double(count - 1)));
}

double LoopedFrameAnimationView::loopDuration() const {
    return m_frames ? double(m_frames->size()) / m_fps : 0;
}

void LoopedFrameAnimationView::setFrames(std::shared_ptr<const LoopFrames> frames, int fps, double phase) {
    if (!frames || frames->empty()) {
        const bool had = m_frames != nullptr;
        m_frames.reset();
        m_signature.reset();
        m_index = 0;
        updateTimer();
        if (had) Q_EMIT frameChanged();
        return;
    }
    const AnimationSignature signature{frames->size(), frames->front().cacheKey(), frames->back().cacheKey(),
                                       std::max(fps, 1), phase};
    // Returning here leaves the start time and index alone, so handing over the same loop again
    // does not make it jump.
    if (m_signature == signature) return;
    m_signature = signature;
    m_frames = std::move(frames);
    m_fps = signature.fps;
    // loopDuration divides by m_fps, so the new frames and rate must be in place first.
    const double duration = loopDuration();
    double offset = duration > 0 && std::isfinite(phase) ? std::fmod(phase, duration) : 0;
    if (offset < 0) offset += duration;
    m_startOffset = offset;
    m_startTime = m_clock.monotonicSeconds();
    m_index = frameAt(offset, m_frames->size(), m_fps);
    ++m_installs;
    updateTimer();
    Q_EMIT frameChanged();
}

const QImage* LoopedFrameAnimationView::currentFrame() const {
    if (!m_frames || m_frames->empty()) return nullptr;
    return &(*m_frames)[std::size_t(m_index) % m_frames->size()];
}

void LoopedFrameAnimationView::updateTimer() {
    const bool wanted = m_frames && m_frames->size() > 1 && m_visibility.isVisible();
    if (wanted == (m_timer != 0)) return;
    if (!wanted) {
        m_scheduler.cancel(m_timer);
        m_timer = 0;
        return;
    }
    QPointer<LoopedFrameAnimationView> self(this);
    m_timer = m_scheduler.scheduleRepeating(std::chrono::nanoseconds(1'000'000'000LL / m_fps), [self] {
        if (self) self->flip();
    });
}

void LoopedFrameAnimationView::flip() {
    if (!m_frames || m_frames->size() < 2) return;
    // Half a frame of slack, so a timer that fires a hair early still moves on.
    const double elapsed = m_clock.monotonicSeconds() - m_startTime + 0.5 / m_fps;
    // Late ticks skip frames but add no drift: at 10 fps, a tick 0.34 s after a start at offset 0
    // looks up 0.39 and shows frame 3.
    const int index = frameAt(m_startOffset + elapsed, m_frames->size(), m_fps);
    if (index == m_index) return;
    m_index = index;
    Q_EMIT frameChanged();
}

} // namespace quayline
