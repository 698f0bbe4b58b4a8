#pragma once

#include "model/WidgetInstance.h"
#include "widgets/framework/BuiltInWidgetOptionEditorServices.h"
#include "widgets/framework/WidgetBinding.h"

#include <QWidget>

namespace platform {
class FileLocations;
}

namespace quayline {

class BuiltInWidgetOptionsView;
class BuiltInWidgetRegistry;
class BuiltInWidgetStyleOptions;
class CalendarWidgetOptions;
class ClockWidgetOptions;
class MarketplaceWidgetOptionsView;
class NowPlayingWidgetOptions;
class QuickActionsWidgetOptions;
class ShowDesktopWidgetOptions;
class TrashWidgetOptions;
class WeatherWidgetOptions;
class WidgetMarketplace;

// The options the stack editor shows for one placed widget: a loaded marketplace widget's own settings; a
// registered module's declared options (with "No additional options" when it has none); or, for a built-in
// tile, its style picker and its own pane, chosen by its type: the clock's, now playing's, show desktop's, the Quick Actions' and
// the Trash's and the weather's panes, the calendar application of the calendar and agenda tiles.
class WidgetStackInstanceOptions : public QWidget {
    Q_OBJECT
public:
    // The registry, the marketplace (none: no marketplace widgets) and the file locations (none: the Trash's
    // pictures are neither chosen nor deleted) must outlive the view.
    WidgetStackInstanceOptions(WidgetBinding<WidgetInstance> instance, const BuiltInWidgetRegistry& registry,
                               WidgetMarketplace* marketplace, BuiltInWidgetOptionEditorServices services = {},
                               const platform::FileLocations* locations = nullptr, QWidget* parent = nullptr);

    // Whether a built-in tile of this type has a "Calendar App" row.
    static bool choosesCalendarApp(const QString& typeId);

    // Reads the instance again. Call it when the instance changed elsewhere.
    void refresh();

    // At most one of the first three is set; the calendar row comes with the style picker.
    MarketplaceWidgetOptionsView* marketplaceOptions() const { return m_marketplaceOptions; }
    BuiltInWidgetOptionsView* moduleOptions() const { return m_moduleOptions; }
    BuiltInWidgetStyleOptions* styleOptions() const { return m_styleOptions; }
    CalendarWidgetOptions* calendarApp() const { return m_calendarApp; }
    // The built-in tile's own pane, at most one, below its style picker.
    ClockWidgetOptions* clockOptions() const { return m_clockOptions; }
    NowPlayingWidgetOptions* nowPlayingOptions() const { return m_nowPlayingOptions; }
    ShowDesktopWidgetOptions* showDesktopOptions() const { return m_showDesktopOptions; }
    QuickActionsWidgetOptions* quickActionsOptions() const { return m_quickActionsOptions; }
    TrashWidgetOptions* trashOptions() const { return m_trashOptions; }
    WeatherWidgetOptions* weatherOptions() const { return m_weatherOptions; }

private:
    MarketplaceWidgetOptionsView* m_marketplaceOptions = nullptr;
    BuiltInWidgetOptionsView* m_moduleOptions = nullptr;
    BuiltInWidgetStyleOptions* m_styleOptions = nullptr;
    CalendarWidgetOptions* m_calendarApp = nullptr;
    ClockWidgetOptions* m_clockOptions = nullptr;
    NowPlayingWidgetOptions* m_nowPlayingOptions = nullptr;
    ShowDesktopWidgetOptions* m_showDesktopOptions = nullptr;
    QuickActionsWidgetOptions* m_quickActionsOptions = nullptr;
    TrashWidgetOptions* m_trashOptions = nullptr;
    WeatherWidgetOptions* m_weatherOptions = nullptr;
};

} // namespace quayline
