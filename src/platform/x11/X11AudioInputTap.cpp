#include "platform/x11/X11AudioInputTap.h"

#include "platform/x11/PulseModule.h"

namespace platform::x11 {

X11AudioInputTap::X11AudioInputTap() = default;

X11AudioInputTap::~X11AudioInputTap() = default;

bool X11AudioInputTap::start(Block block) {
    if (!m_tap) m_tap = PulseModule::makeInputTap();
    return m_tap && m_tap->start(std::move(block));
}

void X11AudioInputTap::stop() {
    if (m_tap) m_tap->stop();
}

bool X11AudioInputTap::isRunning() const {
    return m_tap && m_tap->isRunning();
}

} // namespace platform::x11
