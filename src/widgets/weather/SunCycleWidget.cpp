#include "widgets/weather/SunCycleWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "panels/kit/WidgetEmptyState.h"
#include "panels/kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "widgets/framework/WeatherLocationSettings.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"
#include "widgets/weather/SunCyclePanel.h"
#include "widgets/weather/SunCycleView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace quayline {

namespace {

QString widgetName() {
    //: Weather widget style
    return QCoreApplication::translate("SunCycleWidget", "Sun Cycle");
}

// The shortest text that reads back as the same number, always with a decimal point.
QString coordinateText(double value) {
    QString text = QString::number(value, 'g', 17);
    for (int precision = 1; precision <= 17; ++precision) {
        const QString shorter = QString::number(value, 'g', precision);
        if (shorter.toDouble() == value) {
            text = shorter;
            break;
        }
    }
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n')) text += QStringLiteral(".0");
    return text;
}

QDateTime nowOf(const BuiltInWidgetServices& services) {
    return services.clock ? services.clock->wallNow() : QDateTime::currentDateTime();
}

// The face: the snapshot of each whole minute while it can be seen.
class SunCycleFace final : public BuiltInWidgetFace {
public:
    explicit SunCycleFace(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        if (m_context.services.clock && m_context.services.scheduler)
            m_timeline = widgetTimeline(*this, *m_context.services.clock, *m_context.services.scheduler, 60);
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        const QDateTime now = m_timeline && m_timeline->date().isValid() ? m_timeline->date() : nowOf(m_context.services);
        const std::optional<SunCycleWidget::Place> place = SunCycleWidget::resolvePlace(std::nullopt, m_context);
        const WidgetLayout layout{size, m_context.isVertical};
        if (!place) {
            WidgetEmptyState{QStringLiteral("cloud"), std::nullopt, layout}.paint(painter, QPointF(),
                                                                                  QGuiApplication::palette());
            return;
        }
        SunCycleView{layout, SunCycleWidget::makeSnapshot(now, *place), SunCycleWidget::formatFor(m_context, now)}
            .paint(painter);
    }

private:
    BuiltInWidgetContext m_context;
    WidgetTimeline* m_timeline = nullptr;
};

// The panel: rebuilt from a fresh snapshot each minute while shown.
class SunCycleLivePanel final : public QWidget {
public:
    explicit SunCycleLivePanel(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_visibility.setOnScreen(false);
        if (m_context.services.clock && m_context.services.scheduler) {
            m_timeline = new WidgetTimeline(60, m_visibility, *m_context.services.clock, *m_context.services.scheduler,
                                            this);
            connect(m_timeline, &WidgetTimeline::dateChanged, this, [this] { rebuild(); });
        }
        rebuild();
    }
    ~SunCycleLivePanel() override { delete m_timeline; }

    QWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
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
        const std::optional<SunCycleWidget::Place> place = SunCycleWidget::resolvePlace(std::nullopt, m_context);
        QWidget* inner = nullptr;
        if (place) {
            inner = new SunCyclePanel(SunCycleWidget::makeSnapshot(now, *place), SunCycleWidget::formatFor(m_context, now));
        } else {
            //: Weather panel loading placeholder
            auto* label = new QLabel(QCoreApplication::translate("SunCycleWidget", "Loading weather…"));
            label->setTextFormat(Qt::PlainText);
            inner = label;
        }
        auto* next = new WidgetPanel(300, 360, std::nullopt, std::nullopt, {inner});
        if (m_content) {
            layout()->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = next;
        layout()->addWidget(m_content);
        adjustSize();
    }

    BuiltInWidgetContext m_context;
    WidgetVisibilityView m_visibility;
    WidgetTimeline* m_timeline = nullptr;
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

std::optional<SunCycleWidget::Place> SunCycleWidget::resolvePlace(const std::optional<WidgetWeather>& weather,
                                                                  const BuiltInWidgetContext& context) {
    if (weather && !(weather->latitude == 0 && weather->longitude == 0))
        return Place{weather->latitude, weather->longitude, weather->locationName};
    const WeatherLocationSettings settings(context.options);
    if (!settings.useCurrentLocation && !(settings.latitude == 0 && settings.longitude == 0))
        return Place{settings.latitude, settings.longitude, settings.name};
    return std::nullopt;
}

SunCycleSnapshot SunCycleWidget::makeSnapshot(const QDateTime& now, const Place& place) {
    SolarDay day(now, QTimeZone::systemTimeZone(), place.latitude, place.longitude);
    const double elevation = SolarDay::elevation(now, place.latitude, place.longitude);
    return {std::move(day), now, elevation, place.name};
}

WeatherFormat SunCycleWidget::formatFor(const BuiltInWidgetContext& context, const QDateTime& now) {
    return {WeatherLocationSettings(context.options).unit, QTimeZone::systemTimeZone(), now};
}

QString SunCycleWidget::placeIdentity(const BuiltInWidgetContext& context) {
    const WeatherLocationSettings settings(context.options);
    if (settings.useCurrentLocation) return QStringLiteral("current");
    return coordinateText(settings.latitude) + u',' + coordinateText(settings.longitude);
}

std::unique_ptr<BuiltInWidgetFace> SunCycleWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<SunCycleFace>(context);
}

QWidget* SunCycleWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new SunCycleLivePanel(context);
}

std::optional<QString> SunCycleWidget::tooltip(const BuiltInWidgetContext& context) const {
    const std::optional<Place> place = resolvePlace(std::nullopt, context);
    if (!place) return widgetName();
    const QDateTime now = nowOf(context.services);
    const SolarDay day(now, QTimeZone::systemTimeZone(), place->latitude, place->longitude);
    if (!day.sunrise || !day.sunset) return widgetName();
    const WeatherFormat format = formatFor(context, now);
    return SafeLocalizedFormat::format("Sunrise %@, sunset %@", format.shortTime(*day.sunrise),
                                       format.shortTime(*day.sunset));
}

} // namespace quayline
