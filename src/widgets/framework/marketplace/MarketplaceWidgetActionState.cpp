/*
 * Ranks the possible actions through early returns, so the order of the tests decides which status
 * wins.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetActionState.h"

namespace quayline {

MarketplaceWidgetActionState MarketplaceWidgetActionState::choose(const MarketplaceWidgetEntry& entry, bool isInstalled,
                                                                  bool hasUpdate,
                                                                  const std::optional<QString>& trialWidgetId) {
    if (trialWidgetId && *trialWidgetId == entry.id) return of(Kind::onTrial);
    // Tested before the installed case, so only an absent widget is held back by a too old client.
    if (!entry.isInstallable() && !isInstalled) return of(Kind::requiresAppUpdate);
    if (isInstalled && !hasUpdate) return of(Kind::installed);
    return install(hasUpdate);
}

} // namespace quayline
