#include "paneforge/HeadlessMode.h"

#include <atomic>

namespace paneforge {

namespace {
std::atomic<bool> s_active{false};
}

bool HeadlessMode::isActive() {
    return s_active.load(std::memory_order_acquire);
}

void HeadlessMode::setActive(bool active) {
    s_active.store(active, std::memory_order_release);
}

} // namespace paneforge
