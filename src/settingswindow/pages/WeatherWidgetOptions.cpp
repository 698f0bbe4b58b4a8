/*
 * Edits a weather widget's temperature unit and its place, either the device's location or a city
 * found by name. Typing in the search field starts a delayed search: searchTextChanged() hands out
 * a task number, runSearch() asks the service and finishSearch() lists the places, of which
 * choose() stores one. A new text, an answer or a timeout ends the task, and whatever arrives
 * under its number later is ignored. The delay and the timeout share a single scheduled slot, run
 * by the scheduler passed in or else by a timer of the view. Stored changes are followed by
 * refresh(), which fills the controls from the settings.
 */
#include "settingswindow/pages/WeatherWidgetOptions.h"

#include "core/SymbolCatalog.h"
#include "kit/DockBackgroundView.h"
#include "kit/WidgetTextStyle.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherLocationService.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

using generalSettingsRows::controlTitle;
using generalSettingsRows::description;
using generalSettingsRows::text;

namespace {

// User-perceived characters: "é" typed as e and a combining accent is one.
int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // At the end toNextBoundary() gives -1, which stops the loop; an empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// One found place: its name in the caption font across the list's width, clickable over its whole rectangle.
class PlaceResultButton : public QAbstractButton {
public:
    PlaceResultButton(const QString& text, QWidget* parent)
        : QAbstractButton(parent) {
        setText(text);
        setFont(widgetFont(WidgetTextStyle::caption));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Makes Qt repaint when the pointer enters or leaves; paintEvent() relies on that for its
        // hover fill.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The padding is added on both sides, so a name 50 wide and 14 high asks for 66 by 22.
        return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (underMouse() || isDown()) painter.fillRect(rect(), tunewell::primaryColor(palette(), 0.08));
        painter.setPen(tunewell::primaryColor(palette()));
        const QRect area = rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
        // A name wider than the padded area ends in an ellipsis instead of being cut off.
        painter.drawText(area, Qt::AlignLeading | Qt::AlignVCenter,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideRight, area.width()));
    }

private:
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 4;
};

// The result list's backing: the regular material in a rounded rectangle.
class PlaceResultList : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(plate,
                         DockBackgroundView::materialColor(DockBackgroundMaterial::regular, colorSchemeOf(palette())));
    }
};

// The clear button's symbol follows the appearance.
class ClearLocationButton : public QToolButton {
public:
    explicit ClearLocationButton(QWidget* parent)
        : QToolButton(parent) {
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        // Reached with the Tab key, but a click does not take the focus from the search field.
        setFocusPolicy(Qt::TabFocus);
        recolour();
    }

protected:
    void changeEvent(QEvent* event) override {
        QToolButton::changeEvent(event);
        // The icon is made with a fixed colour, so a new palette needs a new icon.
        if (event->type() == QEvent::PaletteChange) recolour();
    }

private:
    void recolour() {
        setIcon(SymbolCatalog::icon(QStringLiteral("xmark.circle.fill"),
                                    tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph)));
    }
};

// The constructor takes the search ids of its controls from here by position: entry 0 is the unit
// picker, entry 1 the location switch. Reordering the rows means changing those indexes too.
constexpr SettingsSearchRowText weatherSearchRows[] = {
    {"widgets.weather.temperatureUnit", "Temperature Unit", "Override the system default temperature unit",
     "weather|temperature|unit|celsius|fahrenheit|degrees", "Settings control title", "Settings control description"},
    {"widgets.weather.useCurrentLocation", "Use Current Location", "Use your device's location for weather data",
     "weather|location|current location|city|place|forecast", "Settings control title", "Settings control description"},
};

} // namespace

std::span<const SettingsSearchRowText> WeatherWidgetOptions::searchRows() {
    // The span points into a constant of static lifetime, so callers may keep it.
    return weatherSearchRows;
}

WeatherWidgetOptions::WeatherWidgetOptions(WidgetBinding<WidgetInstance> instance, Services services, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(instance))
    , m_services(std::move(services)) {
    // Each service left empty gets its default here, so the methods below can call both functions
    // without testing them.
    if (!m_services.searchPlaces) {
        m_services.searchPlaces = [](const QString& query, std::function<void(PlaceSearchResult)> done) {
            WeatherClient* client = WeatherClient::shared();
            // `done` is called even without a client. runSearch() treats the error like an empty
            // answer, so the search ends at once and not by its timeout.
            if (!client) return done(WeatherError::of(WeatherError::Case::serviceNotConfigured));
            client->searchPlaces(query, std::move(done));
        };
    }
    if (!m_services.requestLocationAccess) {
        m_services.requestLocationAccess = [] {
            if (WeatherClient* client = WeatherClient::shared()) client->locationService().requestAccess();
        };
    }
    if (!m_services.scheduler) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] {
            // Taken out before it runs, because the work may call schedule() itself: runSearch()
            // puts its timeout into m_timerWork. The local copy also keeps the captured search
            // text alive while that happens. The member is emptied explicitly, as a moved-from
            // std::function need not be empty.
            auto work = std::move(m_timerWork);
            m_timerWork = nullptr;
            if (work) work();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignTop);

    m_unitPicker =
        new tunewell::SettingsPicker(controlTitle("Temperature Unit"),
                                     description("Override the system default temperature unit"), std::nullopt, this);
    m_unitPicker->addOption(text("System Default", "Temperature unit option"),
                            OptionEnumeration<WidgetTemperatureUnit>::rawValue(WidgetTemperatureUnit::system));
    m_unitPicker->addOption(QStringLiteral("°C"),
                            OptionEnumeration<WidgetTemperatureUnit>::rawValue(WidgetTemperatureUnit::celsius));
    m_unitPicker->addOption(QStringLiteral("°F"),
                            OptionEnumeration<WidgetTemperatureUnit>::rawValue(WidgetTemperatureUnit::fahrenheit));
    connect(m_unitPicker, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        const std::optional<WidgetTemperatureUnit> unit =
            OptionEnumeration<WidgetTemperatureUnit>::fromRawValue(tag.toString());
        // A tag that names no unit is ignored and the stored one stays.
        if (!unit) return;
        m_settings.update([&](WeatherSettings& settings) { settings.temperatureUnit = *unit; });
        refresh();
    });
    tunewell::settingsSearchTarget(m_unitPicker, QLatin1String(weatherSearchRows[0].id));
    layout->addWidget(m_unitPicker);

    m_locationToggle =
        builtInSettingsToggle(this, m_settings, "Use Current Location", "Use your device's location for weather data",
                              &WeatherSettings::useCurrentLocation);
    // Access is requested only on switching on; switching off asks for nothing.
    connect(m_locationToggle, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        if (on) m_services.requestLocationAccess();
    });
    tunewell::settingsSearchTarget(m_locationToggle, QLatin1String(weatherSearchRows[1].id));
    layout->addWidget(m_locationToggle);

    m_locationBlock = new QWidget(this);
    auto* block = new QVBoxLayout(m_locationBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);

    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_searchField = new QLineEdit(control);
    m_searchField->setPlaceholderText(text("Search city...", "Weather city search field placeholder"));
    m_searchField->setFixedWidth(160);
    // The built-in button would empty just the text, whereas m_clearButton drops the chosen place
    // as well.
    m_searchField->setClearButtonEnabled(false);
    // textChanged also fires for setText(), so emptying the field in choose() and clearLocation()
    // ends a running search through this connection.
    connect(m_searchField, &QLineEdit::textChanged, this, &WeatherWidgetOptions::searchTextChanged);
    line->addWidget(m_searchField, 0, Qt::AlignVCenter);
    m_clearButton = new ClearLocationButton(control);
    m_clearButton->setAccessibleName(text("Clear Location", "Accessible name of the weather location clear button"));
    connect(m_clearButton, &QToolButton::clicked, this, &WeatherWidgetOptions::clearLocation);
    line->addWidget(m_clearButton, 0, Qt::AlignVCenter);
    m_locationRow = new tunewell::SettingsRow(controlTitle("Location"), QString(), control, m_locationBlock);
    block->addWidget(m_locationRow);

    auto* listHolder = new QWidget(m_locationBlock);
    auto* holderLayout = new QHBoxLayout(listHolder);
    holderLayout->setContentsMargins(4, 0, 0, 0);
    holderLayout->setSpacing(0);
    m_resultList = new PlaceResultList(listHolder);
    m_resultLayout = new QVBoxLayout(m_resultList);
    m_resultLayout->setContentsMargins(0, 0, 0, 0);
    m_resultLayout->setSpacing(0);
    holderLayout->addWidget(m_resultList);
    block->addWidget(listHolder);
    m_resultList->hide();
    layout->addWidget(m_locationBlock);

    refresh();
}

WeatherWidgetOptions::~WeatherWidgetOptions() {
    // Scheduled work uses the view, so it is withdrawn before the members go.
    cancelScheduled();
}

void WeatherWidgetOptions::refresh() {
    const std::optional<WeatherSettings> stored = m_settings.stored();
    const WeatherSettings shown = m_settings.shown();
    m_unitPicker->setSelection(OptionEnumeration<WidgetTemperatureUnit>::rawValue(shown.temperatureUnit));
    m_locationToggle->setChecked(shown.useCurrentLocation);
    // Needs the stored settings, not the shown ones: while nothing is stored the city search stays
    // hidden, whatever value the switch shows.
    m_locationBlock->setVisible(stored && !stored->useCurrentLocation);
    // The name alone decides here, not the coordinates: an empty one brings the fallback text and
    // hides the clear button.
    m_locationRow->setDescription(shown.locationName.isEmpty() ? description("Auto-detected from timezone")
                                                               : shown.locationName);
    m_clearButton->setVisible(!shown.locationName.isEmpty());
}

void WeatherWidgetOptions::searchTextChanged(const QString& text) {
    // Each edit drops the search before it, even when the new text is too short to start another.
    // Typing "Par" within the delay after "Pa" sends a single query, for "Par".
    cancelSearch();
    if (characterCount(text) < 2) {
        setSearchResults({});
        return;
    }
    // Numbers only grow, so a late answer for an earlier text cannot pass for the current search.
    const std::uint64_t task = ++m_lastTask;
    m_searchTask = task;
    schedule(searchDelay, [this, task, text] { runSearch(task, text); });
}

void WeatherWidgetOptions::cancelSearch() {
    // The request to the service is not withdrawn; with no current task its answer simply matches
    // nothing in finishSearch().
    m_searchTask.reset();
    cancelScheduled();
}

void WeatherWidgetOptions::runSearch(std::uint64_t task, const QString& text) {
    if (m_searchTask != task) return;
    // The slot is free again, as the delay has just run out. The timeout is set before the request
    // because the service may answer at once, and finishSearch() must then find it to cancel it.
    schedule(std::chrono::duration_cast<std::chrono::milliseconds>(searchTimeout),
             [this, task] { finishSearch(task, {}); });
    // The answer can come after the view is gone; the QPointer is null by then.
    QPointer<WeatherWidgetOptions> self(this);
    m_services.searchPlaces(text, [self, task](const PlaceSearchResult& found) {
        if (!self) return;
        // A failed search lists nothing, just like one that found no place.
        self->finishSearch(task, found ? found.value() : std::vector<GeocodingResult>{});
    });
}

void WeatherWidgetOptions::finishSearch(std::uint64_t task, const std::vector<GeocodingResult>& found) {
    // Answer and timeout both end here. The first one clears the task through cancelSearch(), so
    // the second no longer matches and cannot replace the list.
    if (m_searchTask != task) return;
    cancelSearch();
    // Keeps the first resultLimit places in the service's order; the minimum keeps the range
    // inside a shorter answer.
    std::vector<GeocodingResult> shown(found.begin(), found.begin() + std::min(found.size(), resultLimit));
    setSearchResults(std::move(shown));
}

void WeatherWidgetOptions::setSearchResults(std::vector<GeocodingResult> results) {
    // Later: the button being clicked may be among them.
    for (QAbstractButton* button : std::as_const(m_resultButtons)) {
        // deleteLater() leaves the button in place until the event loop runs, so it is removed and
        // hidden now and does not take up space beside the new ones.
        m_resultLayout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_resultButtons.clear();
    m_searchResults = std::move(results);
    for (const GeocodingResult& result : m_searchResults) {
        auto* button = new PlaceResultButton(result.displayName(), m_resultList);
        // The result is captured by value: choose() empties m_searchResults while it is still
        // running, and a reference into that list would dangle.
        connect(button, &QAbstractButton::clicked, this, [this, result] { choose(result); });
        m_resultLayout->addWidget(button);
        m_resultButtons << button;
    }
    m_resultList->setVisible(!m_searchResults.empty());
}

void WeatherWidgetOptions::choose(const GeocodingResult& result) {
    // Coordinates and name change in one update, so no state is stored in which they belong to
    // different places.
    m_settings.update([&](WeatherSettings& settings) {
        settings.locationLat = result.latitude;
        settings.locationLon = result.longitude;
        settings.locationName = result.displayName();
    });
    refresh();
    m_searchField->setText(QString());
    setSearchResults({});
}

void WeatherWidgetOptions::clearLocation() {
    m_settings.update([](WeatherSettings& settings) {
        settings.locationLat = 0;
        settings.locationLon = 0;
        settings.locationName.clear();
    });
    refresh();
    m_searchField->setText(QString());
    // Needed as well as the setText() above: a field that is already empty sends no textChanged,
    // and the list would stay.
    setSearchResults({});
}

void WeatherWidgetOptions::schedule(std::chrono::milliseconds delay, std::function<void()> work) {
    // At most one piece of work is pending; scheduling another replaces it.
    cancelScheduled();
    if (!m_services.scheduler) {
        m_timerWork = std::move(work);
        m_timer->start(delay);
        return;
    }
    QPointer<WeatherWidgetOptions> self(this);
    m_scheduledToken = m_services.scheduler->scheduleAfterContinuous(delay, [self, work = std::move(work)] {
        if (!self) return;
        // Reset before the work runs, since the work may schedule again and store a new token,
        // which a later reset would lose.
        self->m_scheduledToken.reset();
        work();
    });
}

void WeatherWidgetOptions::cancelScheduled() {
    if (m_timer) {
        m_timer->stop();
        m_timerWork = nullptr;
    }
    // The token is set only while work waits in the scheduler, so without one there is nothing to
    // cancel and calling this twice does no harm.
    if (m_scheduledToken) m_services.scheduler->cancel(*m_scheduledToken);
    m_scheduledToken.reset();
}

} // namespace quayline
