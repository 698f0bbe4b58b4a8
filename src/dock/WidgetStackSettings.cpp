/*
 * Fills one plain value with the stored settings of the widget stacks, one SettingsStore read per
 * key. The result is a snapshot taken at call time: later writes to the store do not reach it, so
 * a caller that needs fresh values loads again and can compare the two with operator==. No value
 * is clamped or checked on the way, so consumers see exactly what the store returns.
 */
#include "dock/WidgetStackSettings.h"

#include "model/ActionButtonKeys.h"
#include "model/ProfileKeys.h"
#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"

namespace quayline {

// Each field needs its own line here. A field added to the struct but not read keeps its initial
// value in every snapshot, so the comparison of two snapshots would never notice a change of its
// key.
WidgetStackSettings WidgetStackSettings::load() {
    namespace K = SettingsKeys;
    WidgetStackSettings s;
    // The reads do not depend on one another; keeping them in field order makes a missing line
    // easy to spot.
    s.longPressDelay = SettingsStore::read(K::longPressDelay());
    s.cardBackgroundOpacity = SettingsStore::read(K::widgetCardBackgroundOpacity());
    s.cardBackgroundFill = SettingsStore::read(K::widgetCardBackgroundFill());
    s.cardGlassFlavor = SettingsStore::read(K::widgetLiquidGlassFlavor());
    s.cardRefractiveGlass = SettingsStore::read(K::widgetGlassRefraction());
    s.cardBackgroundColor = SettingsStore::read(K::widgetCardBackgroundColor());
    s.cardBackgroundImagePath = SettingsStore::read(K::widgetCardBackgroundImagePath());
    s.cardBackgroundImageScale = SettingsStore::read(K::widgetCardBackgroundImageScale());
    s.cardCustomBackgroundOpacity = SettingsStore::read(K::widgetCardCustomBackgroundOpacity());
    s.cardStrokeEnabled = SettingsStore::read(K::widgetCardStrokeEnabled());
    s.cardGlimmerEnabled = SettingsStore::read(K::widgetCardGlimmerEnabled());
    s.hoverToActivate = SettingsStore::read(K::hoverToActivate());
    s.hoverActivateExcludedCategories = SettingsStore::read(K::hoverActivateExcludedCategories());
    s.controlPanelHoverToActivate = SettingsStore::read(K::controlPanelHoverToActivate());
    s.hoverActivateDelay = SettingsStore::read(K::hoverActivateDelay());
    s.instantHoverWhenPanelOpen = SettingsStore::read(K::instantHoverWhenPanelOpen());
    s.actionButtonConfig = SettingsStore::read(K::actionButtonConfiguration());
    s.showActionButtonBackgrounds = SettingsStore::read(K::showActionButtonBackgrounds());
    s.actionButtonSpacing = SettingsStore::read(K::actionButtonSpacing());
    s.marketplaceGeneration = SettingsStore::read(K::marketplaceWidgetGeneration());
    s.widgetIdsWithUpdates = SettingsStore::read(K::marketplaceWidgetIdsWithUpdates());
    s.autoReturnDelay = SettingsStore::read(K::widgetAutoReturnDelay());
    s.enableMagnification = SettingsStore::read(K::enableMagnification());
    s.magnificationScale = SettingsStore::read(K::magnificationScale());
    s.stackStyle = SettingsStore::read(K::widgetStackStyle());
    s.trashClickShowsMenu = SettingsStore::read(K::trashClickShowsMenu());
    return s;
}

} // namespace quayline
