/*
 * Chooses and stacks the option editors for one placed widget, going by the type id read once at
 * construction. A marketplace provider is tried first, then a registered module, and each of these
 * ends the choice; otherwise a style picker is added, followed by at most one pane for the type.
 * The editors share the instance through copies of one binding, and the style picker's copy also
 * refreshes the clock pane. Later refreshes reach the editors already built but never choose
 * again, so a different type needs a new view.
 */
#include "settingswindow/WidgetStackInstanceOptions.h"

#include "settingswindow/pages/ClockWidgetOptions.h"
#include "settingswindow/pages/NowPlayingWidgetOptions.h"
#include "settingswindow/pages/QuickActionsWidgetOptions.h"
#include "settingswindow/pages/ShowDesktopWidgetOptions.h"
#include "settingswindow/pages/TrashWidgetOptions.h"
#include "settingswindow/pages/WeatherWidgetOptions.h"
#include "widgets/calendar/CalendarWidgetOptions.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetStyleOptions.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceWidgetOptionsView.h"

#include <QVBoxLayout>

namespace quayline {

WidgetStackInstanceOptions::WidgetStackInstanceOptions(WidgetBinding<WidgetInstance> instance,
                                                       const BuiltInWidgetRegistry& registry,
                                                       WidgetMarketplace* marketplace,
                                                       BuiltInWidgetOptionEditorServices services,
                                                       const platform::FileLocations* locations, QWidget* parent)
    : QWidget(parent) {
    // The layout is installed on this widget, so each editor added to it below becomes a child of
    // this widget and is deleted with it, although it is created without a parent.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A copy, because the binding is moved into an editor further down while the type id is still
    // being compared.
    const QString typeId = instance.get().typeId;
    // Tested before the registry, so a type id known to both gets the marketplace view. Without a
    // marketplace the lookup is skipped.
    if (const sdk::QuaylineWidgetProvider* provider = marketplace ? marketplace->provider(typeId) : nullptr) {
        // Named so that it lives until the return: the call scope then covers both the creation of
        // the view from the provider and its insertion.
        const WidgetMarketplace::BundleCall call(marketplace, typeId);
        m_marketplaceOptions = new MarketplaceWidgetOptionsView(*provider);
        column->addWidget(m_marketplaceOptions);
        return;
    }
    if (const BuiltInWidgetModule* module = registry.module(typeId)) {
        m_moduleOptions = new BuiltInWidgetOptionsView(*module, std::move(instance), true, std::move(services));
        column->addWidget(m_moduleOptions);
        return;
    }
    // The clock's analog face row comes and goes with the style chosen above it.
    WidgetBinding<WidgetInstance> style = instance;
    // The change is written first, so the clock pane reads the new style when it refreshes.
    // m_clockOptions is looked up at call time because the pane is created after this closure; for
    // other types it stays null and the wrapper only passes the change on.
    style.set = [this, set = instance.set](const WidgetInstance& changed) {
        if (set) set(changed);
        if (m_clockOptions) m_clockOptions->refresh();
    };
    m_styleOptions = new BuiltInWidgetStyleOptions(typeId, std::move(style), registry, std::move(services));
    column->addWidget(m_styleOptions);
    // The binding can be moved in each branch because only one of them runs and the style picker
    // already has its own copy. A type matching none of the branches shows the style picker alone.
    if (typeId == QLatin1String("clock")) {
        m_clockOptions = new ClockWidgetOptions(std::move(instance), registry);
        column->addWidget(m_clockOptions);
    } else if (typeId == QLatin1String("nowPlaying")) {
        m_nowPlayingOptions = new NowPlayingWidgetOptions(std::move(instance));
        column->addWidget(m_nowPlayingOptions);
    } else if (typeId == QLatin1String("showDesktop")) {
        m_showDesktopOptions = new ShowDesktopWidgetOptions(std::move(instance));
        column->addWidget(m_showDesktopOptions);
    } else if (typeId == QLatin1String("controlPanelActions")) {
        m_quickActionsOptions = new QuickActionsWidgetOptions;
        column->addWidget(m_quickActionsOptions);
    } else if (typeId == QLatin1String("trash")) {
        m_trashOptions = new TrashWidgetOptions(std::move(instance), locations);
        column->addWidget(m_trashOptions);
    } else if (typeId == QLatin1String("weather")) {
        m_weatherOptions = new WeatherWidgetOptions(std::move(instance));
        column->addWidget(m_weatherOptions);
    } else if (choosesCalendarApp(typeId)) {
        m_calendarApp = new CalendarWidgetOptions;
        column->addWidget(m_calendarApp);
    }
}

// The comparison is exact and case-sensitive. The constructor asks this last, after the types that
// have a pane of their own.
bool WidgetStackInstanceOptions::choosesCalendarApp(const QString& typeId) {
    return typeId == QLatin1String("calendar") || typeId == QLatin1String("dailyAgenda");
}

// Only the editors built for this type are non-null, so the rest are skipped. The marketplace view
// and the calendar row, both created without the instance binding, are not refreshed here.
void WidgetStackInstanceOptions::refresh() {
    if (m_moduleOptions) m_moduleOptions->refresh();
    if (m_styleOptions) m_styleOptions->refresh();
    if (m_clockOptions) m_clockOptions->refresh();
    if (m_nowPlayingOptions) m_nowPlayingOptions->refresh();
    if (m_showDesktopOptions) m_showDesktopOptions->refresh();
    if (m_quickActionsOptions) m_quickActionsOptions->refresh();
    if (m_trashOptions) m_trashOptions->refresh();
    if (m_weatherOptions) m_weatherOptions->refresh();
}

} // namespace quayline
