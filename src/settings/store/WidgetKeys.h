#pragma once

#include "settings/store/SettingsKey.h"
#include "settings/store/WidgetStackStyle.h"

#include <QString>

#include <map>
#include <set>

// Widget and marketplace keys.
namespace quayline::SettingsKeys {

using MarketplaceWidgetHashes = std::map<QString, QString>;
using MarketplaceWidgetSlotSpans = std::map<QString, int>;

QUAYLINE_SETTINGS_KEY(bool, showWidgets, true)
QUAYLINE_SETTINGS_KEY(bool, showDockEndTrash, true)
QUAYLINE_SETTINGS_KEY(bool, showSeparatorAfterLeadingWidgets, false)
QUAYLINE_SETTINGS_KEY(bool, showSeparatorBeforeTrailingWidgets, false)
QUAYLINE_SETTINGS_KEY(WidgetStackStyle, widgetStackStyle, WidgetStackStyle::card)
QUAYLINE_SETTINGS_RANGED_KEY(double, widgetAutoReturnDelay, 5.0, 2, 15)
QUAYLINE_SETTINGS_KEY(QString, preferredCalendarAppBundleId, QString())
QUAYLINE_SETTINGS_KEY(MarketplaceWidgetHashes, installedMarketplaceWidgetHashes, {})
// Only ever grows: every change of the set of marketplace widgets raises it by one.
QUAYLINE_SETTINGS_KEY(int, marketplaceWidgetGeneration, 0)
QUAYLINE_SETTINGS_KEY(std::set<QString>, marketplaceWidgetIdsWithUpdates, {})
QUAYLINE_SETTINGS_KEY(MarketplaceWidgetSlotSpans, marketplaceWidgetMaxSlotSpans, {})

} // namespace quayline::SettingsKeys
