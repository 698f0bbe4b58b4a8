/*
 * Groups the widget stack settings as plain values with one static loader and a memberwise
 * comparison, so a holder can load a new snapshot and tell whether anything changed. The empty
 * braces value-initialize the members: before load() numbers are zero and flags false, which need
 * not match what the store returns.
 */
#pragma once

#include "model/ActionButtonConfiguration.h"
#include "model/CodableColor.h"
#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/WidgetCardBackgroundFill.h"
#include "settings/store/WidgetStackStyle.h"

#include <QString>

#include <optional>
#include <set>

namespace quayline {

// The settings of the dock's widget stacks, the widget-stack part of the dock settings snapshot.
struct WidgetStackSettings {
    double longPressDelay{};
    double cardBackgroundOpacity{};
    WidgetCardBackgroundFill cardBackgroundFill{};
    DockLiquidGlassFlavor cardGlassFlavor{};
    bool cardRefractiveGlass{};
    CodableColor cardBackgroundColor{};
    // No value and an empty string are different states and compare unequal.
    std::optional<QString> cardBackgroundImagePath{};
    double cardBackgroundImageScale{};
    double cardCustomBackgroundOpacity{};
    bool cardStrokeEnabled{};
    bool cardGlimmerEnabled{};
    bool hoverToActivate{};
    std::set<QString> hoverActivateExcludedCategories{};
    bool controlPanelHoverToActivate{};
    double hoverActivateDelay{};
    bool instantHoverWhenPanelOpen{};
    ActionButtonConfiguration actionButtonConfig{};
    bool showActionButtonBackgrounds{};
    double actionButtonSpacing{};
    int marketplaceGeneration{};
    std::set<QString> widgetIdsWithUpdates{};
    double autoReturnDelay{};
    bool enableMagnification{};
    double magnificationScale{};
    WidgetStackStyle stackStyle{};
    bool trashClickShowsMenu{};

    // Reads the 26 keys in field order, unchanged.
    static WidgetStackSettings load();

    // Compares every member, doubles exactly. A new field takes part without a change here,
    // provided its type can be compared.
    bool operator==(const WidgetStackSettings&) const = default;
};

} // namespace quayline
