#include "app/DockUpdateDriver.h"

namespace quayline {

DockUpdateDriver::DockUpdateDriver(platform::Platform& platform)
    : m_platform(platform) {}

DockUpdateDriver::~DockUpdateDriver() = default;

} // namespace quayline
