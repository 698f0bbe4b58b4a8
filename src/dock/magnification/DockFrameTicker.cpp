/*
 * Keeps one client on a frame clock for as long as its callback answers true; start adds the
 * client, and stop, a false answer or destruction removes it.
 */
#include "dock/magnification/DockFrameTicker.h"

#include "platform/Platform.h"

namespace quayline {

DockFrameTicker::DockFrameTicker(const platform::Platform& platform, std::function<bool()> frame)
    : DockFrameTicker(platform.frameClock(QString()), std::move(frame)) {}

DockFrameTicker::DockFrameTicker(platform::FrameClock& clock, std::function<bool()> frame)
    : m_clock(&clock)
    , m_frame(std::move(frame)) {}

DockFrameTicker::~DockFrameTicker() {
    stop();
}

void DockFrameTicker::setClock(platform::FrameClock& clock) {
    if (&clock == m_clock) return;
    const bool running = isRunning();
    // Must come before the pointer changes, because stop removes the client through m_clock, which
    // has to be the clock that issued it.
    stop();
    m_clock = &clock;
    if (running) start();
}

void DockFrameTicker::start() {
    if (m_client != 0) return;
    m_client = m_clock->addClient([this] {
        if (!m_frame || !m_frame()) stop();
    });
}

void DockFrameTicker::stop() {
    if (m_client == 0) return;
    m_clock->removeClient(m_client);
    m_client = 0;
}

} // namespace quayline
