/*
 * Works out how large the icons can be for a dock row to fit its available length. make() counts
 * what the row holds and copies the spacing settings. iconUnits() sums the parts that grow with
 * the icon size, and fixedExtent() the parts that do not. effectiveIconSize() solves size * units
 * + fixed = length for the size, so anything added to the row must be entered in the matching sum.
 */
#include "dock/bar/DockLengthBudget.h"

#include "dock/DockSettings.h"
#include "dock/cells/WidgetStackView.h"

#include <algorithm>
#include <cmath>

namespace quayline {

DockLengthBudget DockLengthBudget::make(const DockSettings& settings, const Contents& contents) {
    DockLengthBudget budget;
    if (contents.pinned) {
        for (const DockIconModel& cell : *contents.pinned) {
            using Kind = DockIconModel::Kind;
            switch (cell.kind) {
            case Kind::app:
            case Kind::folder:
            case Kind::file:
            case Kind::url:
            case Kind::appGroup:
            case Kind::minimizedWindow:
                ++budget.iconCount;
                break;
            case Kind::separator:
                ++budget.separatorCount;
                break;
            case Kind::spacer:
                ++budget.spacerCount;
                break;
            case Kind::widgetStack:
                // The Trash is counted once, at the dock's end.
                if (!settings.showWidgets || cell.widgetStack.id == QLatin1String("default-trash")) break;
                // A stack with nothing to show in this orientation adds neither a stack nor slots,
                // and so no gap either.
                if (WidgetStackConfig::visibleInstances(contents.vertical, cell.widgetStack).empty()) break;
                ++budget.widgetStackCount;
                budget.widgetSlotCount += WidgetStackConfig::slotCount(cell.widgetStack.slotSize);
                break;
            // These cells mark places in the list and take no length.
            case Kind::zoneBoundary:
            case Kind::runningAppsAnchor:
            case Kind::handoffAnchor:
                break;
            }
        }
    }
    if (contents.runningAppsVisible) {
        budget.iconCount += std::int64_t(contents.unpinnedCount);
        // The separator belongs to the unpinned running apps, so it goes when there are none.
        if (contents.unpinnedCount != 0 && settings.showDockSeparators) ++budget.separatorCount;
    }
    budget.iconCount += std::int64_t(contents.orphanWindowCount);
    if (contents.dockEndTrashStack) {
        ++budget.widgetStackCount;
        budget.widgetSlotCount += WidgetStackConfig::slotCount(contents.dockEndTrashStack->slotSize);
    }
    if (contents.hasHandoff) ++budget.iconCount;
    if (settings.showSeparatorAfterLeadingWidgets && contents.hasLeadingWidgets) ++budget.separatorCount;
    if (settings.showSeparatorBeforeTrailingWidgets && contents.hasTrailingWidgets) ++budget.separatorCount;

    budget.hasSettingsControl = settings.showSettingsIcon;
    budget.hasProfileButton = settings.showProfileButton;
    budget.compactProfileButton = settings.compactProfileButton;
    budget.profileButtonHasCustomIcon = contents.profileButtonHasCustomIcon;
    budget.spacing = settings.iconSpacing;
    budget.accessoryGap = settings.widgetGap;
    budget.rowPadding = 2 * settings.iconRowOuterPadding + 10;
    return budget;
}

double DockLengthBudget::iconUnits() const {
    double units = double(iconCount) + 0.5 * double(spacerCount);
    units += 0.20833333333333334 * double(separatorCount);
    units += double(widgetSlotCount);
    if (hasSettingsControl) units += compactProfileButton ? 0.55 : 1.0;
    // A custom icon keeps the profile button at full width even in compact mode, while the
    // settings control above shrinks regardless.
    if (hasProfileButton) units += (compactProfileButton && !profileButtonHasCustomIcon) ? 0.55 : 1.0;
    return units;
}

double DockLengthBudget::fixedExtent() const {
    const std::int64_t items = iconCount + spacerCount + separatorCount + widgetStackCount;
    const int controls = int(hasSettingsControl) + int(hasProfileButton);
    const double gaps = double(std::max<std::int64_t>(items - 1, 0));
    const double controlGaps = double(std::max(controls - 1, 0));
    // Each stack is already one item in the gaps, so only its slots beyond the first add 4 here.
    // Two stacks of 1 and 3 slots give 4 - 2 = 2 extra slots, or 8.
    const double extraSlots = double(std::max<std::int64_t>(widgetSlotCount - widgetStackCount, 0));
    // Separates the items from the controls, so it needs both. With 5 items, 2 controls, spacing 4
    // and gap 8, the gaps come to 4 + 16 + 8 = 28.
    const double gap = (controls > 0 && items > 0) ? accessoryGap : 0;
    return (spacing * controlGaps + spacing * gaps) + gap + 4 * extraSlots + rowPadding;
}

double DockLengthBudget::effectiveIconSize(const DockSettings& settings, const DockLengthBudget& budget,
                                           double availableRowLength) {
    if (settings.forceIdealIconSize) return settings.iconSize;
    const double units = budget.iconUnits();
    // Without units or a usable length there is nothing to solve, and the configured size is
    // returned.
    if (units > 0 && std::isfinite(availableRowLength) && availableRowLength > 0) {
        // Rounded down so the row does not exceed its length, and kept at 1 or more when the fixed
        // parts alone fill it. With 10 units, a fixed extent of 52 and a length of 600, 54.8
        // becomes 54; a configured size of 48 would stay 48.
        const double fit = std::max(std::floor((availableRowLength - budget.fixedExtent()) / units), 1.0);
        return std::min(settings.iconSize, fit);
    }
    return settings.iconSize;
}

} // namespace quayline
