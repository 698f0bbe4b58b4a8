#include "settings/ui/SettingsWindow.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {
namespace {
AppActionsProtocol* registeredAppActions = nullptr;
}

void setAppActions(AppActionsProtocol* actions) {
    registeredAppActions = actions;
}

AppActionsProtocol* appActions() {
    return registeredAppActions;
}

// The window and its pages come with the settings window itself; its visibility is already the
// setting that the docks follow.
void openSettingsWindow(std::optional<int> initialPage, bool presentsSetupIntro) {
    Q_UNUSED(initialPage)
    Q_UNUSED(presentsSetupIntro)
    if (!registeredAppActions) return;
    SettingsStore::write(SettingsKeys::settingsWindowVisible(), true);
}

} // namespace quayline
