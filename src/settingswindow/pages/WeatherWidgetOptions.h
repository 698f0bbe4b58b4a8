#pragma once

#include "model/WeatherSettings.h"
#include "model/WidgetInstance.h"
#include "platform/Result.h"
#include "platform/Scheduler.h"
#include "settingswindow/pages/BuiltInSettingsBinding.h"
#include "settingswindow/search/SettingsSearchRow.h"
#include "widgets/framework/WidgetBinding.h"
#include "widgets/weather/GeocodingResult.h"
#include "widgets/weather/WeatherError.h"

#include <QList>
#include <QWidget>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tunewell {
class SettingsPicker;
class SettingsRow;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// What the weather widget's options reach outside themselves; an unset member takes the shared weather client's.
struct WeatherWidgetOptionsServices {
    using PlaceSearchResult = platform::Result<std::vector<GeocodingResult>, WeatherError>;
    using PlaceSearch = std::function<void(const QString& query, std::function<void(PlaceSearchResult)> done)>;

    // Where the search waits are counted; none: Qt's timers.
    platform::Scheduler* scheduler = nullptr;
    PlaceSearch searchPlaces;
    // For "Use Current Location" turned on: asks for location access, or shows where to grant it.
    std::function<void()> requestLocationAccess;
};

// The options of one weather widget in a widget stack: its temperature unit, the current location or a city found
// by name, which can be cleared back to the time zone's guess. Every change is written into the bound instance at
// once as a complete weather record. Main thread.
class WeatherWidgetOptions : public QWidget {
    Q_OBJECT
public:
    // The settings search's rows of these options (Stacks page), each the search target of its control here.
    static std::span<const SettingsSearchRowText> searchRows();

    using PlaceSearchResult = WeatherWidgetOptionsServices::PlaceSearchResult;
    using PlaceSearch = WeatherWidgetOptionsServices::PlaceSearch;

    using Services = WeatherWidgetOptionsServices;

    // Only a text left alone this long is searched.
    static constexpr std::chrono::milliseconds searchDelay{300};
    // A search that has not answered by then counts as failed; its late answer is ignored.
    static constexpr std::chrono::seconds searchTimeout{10};
    // A short text can match thousands of places: the list shows the first ones.
    static constexpr std::size_t resultLimit = 20;

    explicit WeatherWidgetOptions(WidgetBinding<WidgetInstance> instance, Services services = {},
                                  QWidget* parent = nullptr);
    ~WeatherWidgetOptions() override;

    // Reads the instance again. Call it when the instance changed elsewhere.
    void refresh();

    tunewell::SettingsPicker& unitPicker() const { return *m_unitPicker; }
    tunewell::SettingsToggle& locationToggle() const { return *m_locationToggle; }
    // The location row, its search field and results; hidden while the current location is used.
    QWidget& locationBlock() const { return *m_locationBlock; }
    tunewell::SettingsRow& locationRow() const { return *m_locationRow; }
    QLineEdit& searchField() const { return *m_searchField; }
    QToolButton& clearButton() const { return *m_clearButton; }
    QWidget& resultList() const { return *m_resultList; }
    const QList<QAbstractButton*>& resultButtons() const { return m_resultButtons; }

    const std::vector<GeocodingResult>& searchResults() const { return m_searchResults; }
    // Whether a search is waiting for its moment or its answer.
    bool isSearching() const { return m_searchTask.has_value(); }

private:
    void searchTextChanged(const QString& text);
    void cancelSearch();
    void runSearch(std::uint64_t task, const QString& text);
    void finishSearch(std::uint64_t task, const std::vector<GeocodingResult>& found);
    void setSearchResults(std::vector<GeocodingResult> results);
    void choose(const GeocodingResult& result);
    void clearLocation();
    // Runs `work` once `delay` has passed, in place of what was pending; one piece of work is pending at a time
    // (the search's wait, then its time-out).
    void schedule(std::chrono::milliseconds delay, std::function<void()> work);
    void cancelScheduled();

    BuiltInSettingsBinding<WeatherSettings> m_settings;
    Services m_services;

    tunewell::SettingsPicker* m_unitPicker = nullptr;
    tunewell::SettingsToggle* m_locationToggle = nullptr;
    QWidget* m_locationBlock = nullptr;
    tunewell::SettingsRow* m_locationRow = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_clearButton = nullptr;
    QWidget* m_resultList = nullptr;
    QVBoxLayout* m_resultLayout = nullptr;
    QList<QAbstractButton*> m_resultButtons;

    std::vector<GeocodingResult> m_searchResults;
    // The search started last, while it runs; an answer for another number is dropped.
    std::optional<std::uint64_t> m_searchTask;
    std::uint64_t m_lastTask = 0;
    std::optional<platform::Scheduler::Token> m_scheduledToken;
    QTimer* m_timer = nullptr;
    std::function<void()> m_timerWork;
};

} // namespace quayline
