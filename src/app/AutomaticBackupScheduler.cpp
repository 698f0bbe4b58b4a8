#include "app/AutomaticBackupScheduler.h"

namespace quayline {

AutomaticBackupScheduler::AutomaticBackupScheduler(platform::Platform& platform)
    : m_platform(platform) {}

AutomaticBackupScheduler::~AutomaticBackupScheduler() = default;

// Backups are written once the settings export exists.
void AutomaticBackupScheduler::start() {
    if (m_started) return;
    m_started = true;
}

} // namespace quayline
