#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QString>

#include <optional>

namespace quayline {

// What a catalogue entry's action shows: the Get or Update button, or one of three statuses. The card and
// the detail sheet choose it by the same rule.
struct MarketplaceWidgetActionState {
    enum class Kind { install, onTrial, requiresAppUpdate, installed };

    Kind kind = Kind::install;
    // With `install`: a newer bundle goes over an installed one.
    bool isUpdate = false;

    bool operator==(const MarketplaceWidgetActionState&) const = default;

    static MarketplaceWidgetActionState install(bool isUpdate) { return {Kind::install, isUpdate}; }
    static MarketplaceWidgetActionState of(Kind kind) { return {kind, false}; }

    // `isInstalled`: a bundle is recorded for the id, or a provider other than the current try-out's is loaded
    // for it. An installed widget that needs a newer client still shows as installed, or as updatable.
    static MarketplaceWidgetActionState choose(const MarketplaceWidgetEntry& entry, bool isInstalled, bool hasUpdate,
                                               const std::optional<QString>& trialWidgetId);
};

} // namespace quayline
