#include "services/window/NativeDockMenuReader.h"

namespace quayline {

NativeDockMenuReader::NativeDockMenuReader(platform::Platform& platform)
    : m_platform(platform) {}

NativeDockMenuReader::~NativeDockMenuReader() = default;

void NativeDockMenuReader::shutdown() {
    m_shutDown = true;
}

} // namespace quayline
