/*
 * Holds a platform reference that must outlive the object; construction and stop() make no
 * platform calls.
 */
#include "dock/NativeDockMissionControlHider.h"

namespace quayline {

NativeDockMissionControlHider::NativeDockMissionControlHider(platform::Platform& platform)
    : m_platform(platform) {}

NativeDockMissionControlHider::~NativeDockMissionControlHider() = default;

void NativeDockMissionControlHider::stop() {}

} // namespace quayline
