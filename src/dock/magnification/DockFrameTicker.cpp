#include "dock/magnification/DockFrameTicker.h"

#include <chrono>

namespace quayline {

namespace {
constexpr std::chrono::nanoseconds framePeriod{16'666'667};
}

DockFrameTicker::DockFrameTicker(platform::Scheduler& scheduler, std::function<bool()> frame)
    : m_scheduler(scheduler)
    , m_frame(std::move(frame)) {}

DockFrameTicker::~DockFrameTicker() {
    stop();
}

void DockFrameTicker::start() {
    if (!m_token) scheduleNext();
}

void DockFrameTicker::stop() {
    if (m_token) m_scheduler.cancel(*m_token);
    m_token.reset();
}

void DockFrameTicker::scheduleNext() {
    m_token = m_scheduler.scheduleAfter(framePeriod, [this] {
        m_token.reset();
        if (m_frame && m_frame()) scheduleNext();
    });
}

} // namespace quayline
