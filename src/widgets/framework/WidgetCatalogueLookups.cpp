/*
 * Points the static lookups of WidgetStackConfig, MediaSourceApplication and WidgetDefinition at
 * the built-in catalogue and the shared marketplace, and empties them again. The span and
 * orientation callbacks ask for the shared marketplace at each call, so they may be installed
 * before one is set and keep answering after it is gone.
 */
#include "widgets/framework/WidgetCatalogueLookups.h"

#include "model/MediaSourceApplication.h"
#include "model/WidgetStackConfig.h"
#include "widgets/framework/WidgetMarketplace.h"

namespace quayline {

void WidgetCatalogueLookups::install(WidgetDefinition::ApplicationLookup applications) {
    // Copied here and moved on the next line, so this order must stay.
    WidgetDefinition::setApplicationLookup(applications);
    MediaSourceApplication::setApplicationLookup(std::move(applications));
    WidgetStackConfig::setCatalogueNameLookup([](const QString& typeId) -> std::optional<QString> {
        if (const WidgetDefinition* definition = WidgetDefinition::builtIn(typeId)) return definition->name;
        return std::nullopt;
    });
    WidgetStackConfig::setCatalogueSymbolLookup([](const QString& typeId) -> std::optional<QString> {
        if (const WidgetDefinition* definition = WidgetDefinition::builtIn(typeId)) return definition->iconSymbol;
        return std::nullopt;
    });
    WidgetStackConfig::setSlotSpanLookup([](const QString& typeId) {
        const WidgetMarketplace* marketplace = WidgetMarketplace::shared();
        // Without a marketplace the answer is 3, the same as maxSlotSpan gives for a type that is
        // not loaded.
        return marketplace ? marketplace->maxSlotSpan(typeId) : 3;
    });
    WidgetStackConfig::setOrientationLookup([](const QString& typeId, bool vertical) {
        const WidgetMarketplace* marketplace = WidgetMarketplace::shared();
        return !marketplace || marketplace->supportsOrientation(typeId, vertical);
    });
}

void WidgetCatalogueLookups::uninstall() {
    WidgetStackConfig::setOrientationLookup({});
    WidgetStackConfig::setSlotSpanLookup({});
    WidgetStackConfig::setCatalogueSymbolLookup({});
    WidgetStackConfig::setCatalogueNameLookup({});
    MediaSourceApplication::setApplicationLookup({});
    WidgetDefinition::setApplicationLookup({});
}

} // namespace quayline
