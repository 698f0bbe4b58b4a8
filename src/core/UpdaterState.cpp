#include "core/UpdaterState.h"

#include "platform/Updater.h"

namespace quayline {
namespace {
UpdaterState* sharedInstance = nullptr;
}

UpdaterState::UpdaterState(platform::Platform& platform)
    : m_platform(platform) {}

UpdaterState::~UpdaterState() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

UpdaterState* UpdaterState::shared() {
    return sharedInstance;
}

void UpdaterState::setShared(UpdaterState* instance) {
    sharedInstance = instance;
}

void UpdaterState::setUpdater(platform::Updater* updater) {
    if (m_updater == updater) return;
    m_updater = updater;
    Q_EMIT updaterChanged();
}

void UpdaterState::checkForUpdatesNow() {
    if (m_updater && m_updater->canCheckForUpdates()) m_updater->checkForUpdates();
}

void UpdaterState::checkForUpdatesInBackground() {
    if (m_updater && m_updater->automaticallyChecksForUpdates()) m_updater->checkForUpdatesInBackground();
}

} // namespace quayline
