/*
 * Supplies the sun cycle's drawing code with a time and a place, and offers the results as a dock
 * face, a live panel and a tooltip. The face and the panel each set up a one-minute timeline and a
 * weather loader when a clock and a scheduler exist; the face asks for a repaint when the loader
 * reports, and the panel rebuilds its content on either. All three get their place from
 * resolvePlace(), so they follow the same precedence. Without a place they fall back to an
 * unavailable view, a placeholder or the plain widget name.
 */
#include "widgets/weather/SunCycleWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "widgets/framework/WeatherLocationSettings.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"
#include "widgets/weather/SunCyclePanel.h"
#include "widgets/weather/SunCycleView.h"
#include "widgets/weather/WeatherLiveLoader.h"
#include "widgets/weather/WeatherPanelPlaceholder.h"
#include "widgets/weather/WeatherUnavailableView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace quayline {

namespace {

QString widgetName() {
    //: Weather widget style
    return QCoreApplication::translate("SunCycleWidget", "Sun Cycle");
}

// The clock service comes first, so that the time agrees with the timelines driven by it; the
// machine's own time is used only without one.
QDateTime nowOf(const BuiltInWidgetServices& services) {
    return services.clock ? services.clock->wallNow() : QDateTime::currentDateTime();
}

// The face: the snapshot of each whole minute while it can be seen, at the place of the loaded weather or the
// stored one.
class SunCycleFace final : public BuiltInWidgetFace {
public:
    explicit SunCycleFace(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        // Without a clock or scheduler the face still paints, but it has neither timeline nor
        // loader: the place can then come only from the stored settings.
        if (!m_context.services.clock || !m_context.services.scheduler) return;
        m_timeline = widgetTimeline(*this, *m_context.services.clock, *m_context.services.scheduler, 60);
        // The reported state is not kept. The callback only asks for a repaint, and paint() reads
        // the current state from the loader.
        m_loader = std::make_unique<WeatherLiveLoader>(m_context, visibility(), [this](const WeatherLiveLoader::State&) {
            Q_EMIT repaintRequested();
        });
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        // The timeline's date is preferred, so that repaints within a minute show the same
        // instant. Until it has a valid one, the current time stands in.
        const QDateTime now = m_timeline && m_timeline->date().isValid() ? m_timeline->date() : nowOf(m_context.services);
        // Without a loader an equivalent state with no weather and a failure text is made up, so
        // the code below needs no separate path.
        const WeatherLiveLoader::State state =
            m_loader ? m_loader->state() : WeatherLiveLoader::State{std::nullopt, weatherUnavailableText()};
        const std::optional<SunCycleWidget::Place> place = SunCycleWidget::resolvePlace(state, m_context);
        const WidgetLayout layout{size, m_context.isVertical};
        if (!place) {
            WeatherUnavailableView{layout, state.failure}.paint(painter, QPointF(), QGuiApplication::palette());
            return;
        }
        SunCycleView{layout, SunCycleWidget::makeSnapshot(now, *place), SunCycleWidget::formatFor(m_context, now)}
            .paint(painter);
    }

private:
    BuiltInWidgetContext m_context;
    WidgetTimeline* m_timeline = nullptr;
    std::unique_ptr<WeatherLiveLoader> m_loader;
};

// The panel: rebuilt from a fresh snapshot each minute while shown.
class SunCycleLivePanel final : public QWidget {
public:
    explicit SunCycleLivePanel(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Set before the timeline and the loader are created, so that they first see a hidden
        // panel. showEvent() changes it.
        m_visibility.setOnScreen(false);
        if (m_context.services.clock && m_context.services.scheduler) {
            m_timeline = new WidgetTimeline(60, m_visibility, *m_context.services.clock, *m_context.services.scheduler,
                                            this);
            connect(m_timeline, &WidgetTimeline::dateChanged, this, [this] { rebuild(); });
            m_loader = std::make_unique<WeatherLiveLoader>(m_context, m_visibility,
                                                           [this](const WeatherLiveLoader::State&) { rebuild(); });
        }
        // Builds content at once, so that content() is not null after construction, even if no
        // tick or weather ever arrives.
        rebuild();
    }
    ~SunCycleLivePanel() override {
        // The loader's and the timeline's timers go before the visibility they follow.
        m_loader.reset();
        // Also a child of this widget, but Qt would delete children only in the base destructor,
        // after m_visibility is gone. Deleting it here takes it off the parent's list, so it is
        // not deleted twice.
        delete m_timeline;
    }

    QWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The window handle is fetched at each show and not in the constructor, when the panel
        // need not yet be in a window with a native handle. It is attached before the panel is
        // declared on screen.
        m_visibility.attach(window()->windowHandle());
        m_visibility.setOnScreen(true);
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        m_visibility.setOnScreen(false);
    }

private:
    void rebuild() {
        const QDateTime now = m_timeline && m_timeline->date().isValid() ? m_timeline->date() : nowOf(m_context.services);
        const WeatherLiveLoader::State state =
            m_loader ? m_loader->state() : WeatherLiveLoader::State{std::nullopt, weatherUnavailableText()};
        const std::optional<SunCycleWidget::Place> place = SunCycleWidget::resolvePlace(state, m_context);
        QWidget* inner = nullptr;
        if (place)
            inner = new SunCyclePanel(SunCycleWidget::makeSnapshot(now, *place), SunCycleWidget::formatFor(m_context, now));
        else
            inner = new WidgetPanelSection(std::nullopt, false, new WeatherPanelPlaceholder(state.failure));
        auto* next = new WidgetPanel(300, 360, std::nullopt, std::nullopt, {inner});
        // The old content is taken out of the layout and hidden at once, as deleteLater() removes
        // it only when control returns to the event loop. Deferring the deletion keeps it alive
        // for any of its own events still being handled.
        if (m_content) {
            layout()->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = next;
        layout()->addWidget(m_content);
        // The height can differ from one build to the next, for instance when a day has no golden
        // hour or the placeholder gives way to the panel.
        adjustSize();
    }

    BuiltInWidgetContext m_context;
    WidgetVisibilityView m_visibility;
    WidgetTimeline* m_timeline = nullptr;
    std::unique_ptr<WeatherLiveLoader> m_loader;
    QWidget* m_content = nullptr;
};

} // namespace

QString SunCycleWidget::name() const {
    return widgetName();
}

QStringList SunCycleWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("SunCycleWidget", "sunrise"),
            QCoreApplication::translate("SunCycleWidget", "sunset"),
            QCoreApplication::translate("SunCycleWidget", "daylight"),
            QCoreApplication::translate("SunCycleWidget", "golden hour")};
}

std::optional<SunCycleWidget::Place> SunCycleWidget::resolvePlace(const WeatherLoadState<WidgetWeather>& state,
                                                                  const BuiltInWidgetContext& context) {
    const std::optional<WidgetWeather>& weather = state.weather;
    // Loaded weather wins over the settings. Coordinates of exactly 0, 0 count as not set, but a
    // single zero is valid: latitude 0 with longitude 12.5 is accepted.
    if (weather && !(weather->latitude == 0 && weather->longitude == 0))
        return Place{weather->latitude, weather->longitude, weather->locationName};
    const WeatherLocationSettings settings(context.options);
    // When the current location is wanted, stored coordinates are not used in its stead; there is
    // no place until weather brings one.
    if (!settings.useCurrentLocation && !(settings.latitude == 0 && settings.longitude == 0))
        return Place{settings.latitude, settings.longitude, settings.name};
    return std::nullopt;
}

// The day and the elevation are computed from the same instant and coordinates, so the curve, the
// sky and the countdown agree. The day's bounds follow the system's time zone, not the place's,
// and formatFor() must use the same zone for the day's start to read as midnight.
SunCycleSnapshot SunCycleWidget::makeSnapshot(const QDateTime& now, const Place& place) {
    SolarDay day(now, QTimeZone::systemTimeZone(), place.latitude, place.longitude);
    const double elevation = SolarDay::elevation(now, place.latitude, place.longitude);
    return {std::move(day), now, elevation, place.name};
}

WeatherFormat SunCycleWidget::formatFor(const BuiltInWidgetContext& context, const QDateTime& now) {
    return {WeatherLocationSettings(context.options).unit, QTimeZone::systemTimeZone(), now};
}

QString SunCycleWidget::placeIdentity(const BuiltInWidgetContext& context) {
    return WeatherLiveLoader::placeIdentity(WeatherLocationSettings(context.options));
}

std::unique_ptr<BuiltInWidgetFace> SunCycleWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<SunCycleFace>(context);
}

QWidget* SunCycleWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new SunCycleLivePanel(context);
}

std::optional<QString> SunCycleWidget::tooltip(const BuiltInWidgetContext& context) const {
    const WeatherLocationSettings settings(context.options);
    std::optional<WidgetWeather> cached;
    // Takes the service's cached weather and creates no loader. With no service or no cached
    // entry, resolvePlace() goes on to the stored place.
    if (context.services.weather) cached = context.services.weather->cachedWeather(settings);
    const std::optional<Place> place = resolvePlace({cached, std::nullopt}, context);
    if (!place) return widgetName();
    const QDateTime now = nowOf(context.services);
    const SolarDay day(now, QTimeZone::systemTimeZone(), place->latitude, place->longitude);
    // Both times are needed for the sentence, so a polar day or a day lacking either event shows
    // just the name.
    if (!day.sunrise || !day.sunset) return widgetName();
    const WeatherFormat format = formatFor(context, now);
    return SafeLocalizedFormat::format("Sunrise %@, sunset %@", format.shortTime(*day.sunrise),
                                       format.shortTime(*day.sunset));
}

} // namespace quayline
