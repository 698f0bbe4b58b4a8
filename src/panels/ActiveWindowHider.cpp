#include "panels/ActiveWindowHider.h"

namespace quayline {

ActiveWindowHider::ActiveWindowHider(platform::Platform& platform)
    : m_platform(platform) {}

ActiveWindowHider::~ActiveWindowHider() = default;

void ActiveWindowHider::restoreHiddenWindows() {}

void ActiveWindowHider::restoreWindow(quint32 windowNumber) {
    Q_UNUSED(windowNumber)
}

} // namespace quayline
