/*
 * Shows the processor temperature as a dock tile and a panel, in the unit chosen in the widget's
 * options. The tile is a generic metric face driven by four callbacks, which build the display,
 * run a refresh, connect the signals and supply the empty state. They share no state of their own:
 * each fetches the temperature sampler from the registry and copes with its absence. Temperatures
 * stay in Celsius up to the point where text is made, so tints, bar and chart do not depend on the
 * unit.
 */
#include "widgets/system/TemperatureWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/system/SystemMetricFace.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QCoreApplication>

#include <algorithm>

namespace quayline {

QString TemperatureWidget::name() const {
    return QCoreApplication::translate("TemperatureWidget", "Temperature");
}

QStringList TemperatureWidget::keywords() const {
    return {QCoreApplication::translate("TemperatureWidget", "thermal"),
            QCoreApplication::translate("TemperatureWidget", "heat"),
            QCoreApplication::translate("TemperatureWidget", "sensor"),
            QCoreApplication::translate("TemperatureWidget", "CPU")};
}

std::vector<WidgetOptionDescriptor> TemperatureWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Choice units;
    // unitOption() compares against these same identifiers, so renaming one here without changing
    // it there makes that choice act as the system unit.
    units.choices = {{QStringLiteral("system"), QCoreApplication::translate("TemperatureWidget", "System")},
                     {QStringLiteral("celsius"), QCoreApplication::translate("TemperatureWidget", "Celsius")},
                     {QStringLiteral("fahrenheit"), QCoreApplication::translate("TemperatureWidget", "Fahrenheit")}};
    units.default_ = QStringLiteral("system");
    return {systemStyleOption(),
            {QStringLiteral("unit"), QCoreApplication::translate("TemperatureWidget", "Units"), units, std::nullopt, {}}};
}

WidgetTemperatureUnit TemperatureWidget::unitOption(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("unit"));
    // A missing option and one that is not a string both end as an empty optional, which equals
    // neither literal and so falls through to the system unit, as does an unknown string.
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    if (text == QLatin1String("celsius")) return WidgetTemperatureUnit::celsius;
    if (text == QLatin1String("fahrenheit")) return WidgetTemperatureUnit::fahrenheit;
    return WidgetTemperatureUnit::system;
}

// The tests run from the hottest down and include their limits: 75 is orange, 74.9 is yellow and
// 59.9 is green.
QColor TemperatureWidget::temperatureTint(double celsius) {
    if (celsius >= 90) return SystemTints::red();
    if (celsius >= 75) return SystemTints::orange();
    if (celsius >= 60) return SystemTints::yellow();
    return SystemTints::green();
}

std::vector<double> TemperatureWidget::normalizedHistory(const std::vector<double>& celsius) {
    std::vector<double> points;
    points.reserve(celsius.size());
    // The chart spans 20 to 100 °C: 60 becomes 0.5, while 15 is held at 0 and 110 at 1.
    for (double value : celsius) points.push_back(std::clamp((value - 20) / 80, 0.0, 1.0));
    return points;
}

SystemMetricDisplay TemperatureWidget::display(const std::optional<SystemTemperatureReading>& reading,
                                               const std::vector<double>& history, int thermalState,
                                               WidgetTemperatureUnit unit) {
    // Without a reading the zero gives an empty bar and the green tint, and the text becomes a
    // dash rather than a temperature of 0.
    const double c = reading ? reading->cpu : 0;
    SystemMetricDisplay display;
    display.title = QCoreApplication::translate("TemperatureWidget", "CPU");
    display.symbol = QStringLiteral("thermometer.medium");
    display.value = reading ? temperatureText(c, unit) : QStringLiteral("\u2013");
    // The bar counts from 0 °C, not from 20 as the chart does, so 60 °C fills 0.6 of the bar but
    // stands at 0.5 in the chart.
    display.fraction = std::clamp(c / 100, 0.0, 1.0);
    display.tint = temperatureTint(c);
    display.caption = thermalStateTitle(thermalState);
    display.history = normalizedHistory(history);
    display.accessory.kind = SystemMetricAccessory::Kind::history;
    return display;
}

QString TemperatureWidget::tooltipText(const SystemTemperatureReading& reading, int thermalState,
                                       WidgetTemperatureUnit unit) {
    return SafeLocalizedFormat::format("CPU %@, thermal state %@", temperatureText(reading.cpu, unit),
                                       thermalStateTitle(thermalState));
}

std::unique_ptr<BuiltInWidgetFace> TemperatureWidget::dockView(const BuiltInWidgetContext& context) const {
    // The unit is read once and copied into the callbacks, so this face keeps it for its lifetime.
    const WidgetTemperatureUnit unit = unitOption(context.options);
    return std::make_unique<SystemMetricFace>(
        context, std::vector<SystemSamplerKey>{SystemSamplerKey::temperature},
        [unit] {
            const std::shared_ptr<TemperatureSampler> sampler = SystemSamplerRegistry::temperatureSampler();
            // Gives the face a dash and an empty chart to draw while the registry has no sampler.
            if (!sampler) return display(std::nullopt, {}, 0, unit);
            return display(sampler->reading(), sampler->history(), sampler->thermalState(), unit);
        },
        [unit](SystemMetricFace& face, std::function<void()> done) {
            const std::shared_ptr<TemperatureSampler> sampler = SystemSamplerRegistry::temperatureSampler();
            if (!sampler) return done();
            // Copied out of the face so that the completion below does not touch the face, which
            // may be gone by the time the pass ends.
            const QString instanceId = face.context().instanceId;
            // The completion holds the sampler itself, so its reading can still be used at the end
            // of the pass. The sampler also calls it at once when its gate turns the refresh down.
            sampler->refresh(SystemMetricFace::interval, [sampler, instanceId, unit, done = std::move(done)] {
                // The sampler keeps its last good reading, so after a pass that finds no sensor
                // the text still shows the earlier temperature.
                if (sampler->reading())
                    setSystemWidgetTooltip(instanceId,
                                           tooltipText(*sampler->reading(), sampler->thermalState(), unit));
                done();
            });
        },
        [](SystemMetricFace& face) {
            const std::shared_ptr<TemperatureSampler> sampler = SystemSamplerRegistry::temperatureSampler();
            if (!sampler) return;
            // The thermal state and the availability can change without a new reading, so they
            // need connections of their own. The face is the context object, which ends the
            // connections when it is destroyed.
            for (auto signal : {&TemperatureSampler::readingChanged, &TemperatureSampler::historyChanged,
                                &TemperatureSampler::thermalStateChanged, &TemperatureSampler::isUnavailableChanged})
                QObject::connect(sampler.get(), signal, &face, &BuiltInWidgetFace::repaintRequested);
        },
        [](const WidgetLayout& layout) -> std::optional<WidgetEmptyState> {
            const std::shared_ptr<TemperatureSampler> sampler = SystemSamplerRegistry::temperatureSampler();
            // Asks for the outcome of the last pass, not for a reading, since an old reading
            // outlives a lost sensor. The flag starts out false, so before the first pass the face
            // shows its dash and not this message.
            if (!sampler || !sampler->isUnavailable()) return std::nullopt;
            return WidgetEmptyState{QStringLiteral("thermometer.medium.slash"),
                                    QCoreApplication::translate("TemperatureWidget", "No temperature sensor"), layout};
        });
}

// The panel reads the unit from the options when it is made, separately from the tile's copy.
QWidget* TemperatureWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return makeTemperaturePanel(unitOption(context.options));
}

std::optional<QString> TemperatureWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
