/*
 * Merges requests into one callback per frame, which reaches its object through a shared pointer
 * that the destructor sets to null.
 */
#include "dock/magnification/DockAfterFrame.h"

#include "platform/FrameClock.h"

namespace quayline {

DockAfterFrame::DockAfterFrame(std::function<void()> work)
    : m_work(std::move(work))
    , m_self(std::make_shared<DockAfterFrame*>(this)) {}

DockAfterFrame::~DockAfterFrame() {
    *m_self = nullptr;
}

void DockAfterFrame::request(platform::FrameClock& clock) {
    if (m_pending) return;
    m_pending = true;
    clock.afterFrame([self = m_self] {
        if (DockAfterFrame* frame = *self) frame->run();
    });
}

void DockAfterFrame::run() {
    // Cleared before the work runs, so that the work itself may request again.
    m_pending = false;
    if (m_work) m_work();
}

} // namespace quayline
