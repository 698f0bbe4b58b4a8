/*
 * Decides what draws a stack's active widget and how far its slot is inset. The context's active
 * type and instance are looked up in the registry passed in and, where needed, in the shared
 * marketplace. The order of the checks is the precedence between sources, so moving one changes
 * which face wins.
 */
#include "dock/cells/WidgetStackContent.h"

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/MarketplaceWidgetFace.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"

#include <QSet>

namespace quayline {

const BuiltInWidgetRegistry& WidgetStackContent::registry() {
    return BuiltInWidgetRegistry::shared();
}

bool WidgetStackContent::isLegacyType(const QString& typeId) {
    static const QSet<QString> types{
        QStringLiteral("clock"),    QStringLiteral("calendar"),    QStringLiteral("dailyAgenda"),
        QStringLiteral("battery"),  QStringLiteral("nowPlaying"),  QStringLiteral("trash"),
        QStringLiteral("fileTray"), QStringLiteral("airDrop"),     QStringLiteral("showDesktop"),
        QStringLiteral("weather"),  QStringLiteral("audioDevice"), QStringLiteral("controlPanelActions")};
    return types.contains(typeId);
}

bool WidgetStackContent::isLoadedMarketplaceWidget(const QString& typeId) {
    const WidgetMarketplace* marketplace = WidgetMarketplace::shared();
    // With no shared marketplace, every type counts as not loaded.
    return marketplace && marketplace->provider(typeId);
}

std::unique_ptr<BuiltInWidgetFace> WidgetStackContent::marketplaceFace(const QString& typeId, bool isVertical) {
    return MarketplaceWidgetFace::make(WidgetMarketplace::shared(), typeId, isVertical);
}

WidgetStackContent::Resolution WidgetStackContent::resolve(const WidgetStackContext& context,
                                                           const BuiltInWidgetRegistry& registry) {
    Resolution result;
    // Without an active widget the defaults stand: a clear slot, no module and no inset.
    if (!context.activeWidgetId) return result;
    result.typeId = *context.activeWidgetId;
    // The instance must be settled before the variant lookup below, which is handed its address.
    result.instance = context.activeInstance ? *context.activeInstance : WidgetInstance::make(result.typeId);

    // Both lookups run before anything is chosen, because the inset and the kind rank their
    // results in opposite order.
    const BuiltInWidgetModule* typeModule = registry.module(result.typeId);
    const BuiltInWidgetModule* variant = registry.variantModule(result.typeId, &result.instance);
    // The inset follows the type's module before its variant; the face follows the variant first.
    if (const BuiltInWidgetModule* insetModule = typeModule ? typeModule : variant)
        result.inset = insetModule->fillsSlot() ? 0 : BuiltInWidgetContext::faceInset;
    else
        result.inset = isLoadedMarketplaceWidget(result.typeId) || result.typeId == QLatin1String("weather")
                           ? 0
                           : BuiltInWidgetContext::faceInset;

    if (variant) {
        result.kind = Kind::variant;
        result.module = variant;
    } else if (isLegacyType(result.typeId)) {
        // The module stays null here even when the registry has one for this type, though that
        // module has already decided the inset.
        result.kind = Kind::legacy;
    } else if (typeModule) {
        result.kind = Kind::module;
        result.module = typeModule;
    } else if (isLoadedMarketplaceWidget(result.typeId)) {
        result.kind = Kind::marketplace;
    } else if (!PluginBundleCheck::isBuiltInTypeId(result.typeId)) {
        result.kind = Kind::unavailable;
    }
    return result;
}

} // namespace quayline
