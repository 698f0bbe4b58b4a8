#pragma once

#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/SystemMetricRecords.h"
#include "widgets/system/TemperatureSampler.h"

namespace quayline {

// The "temperature" widget: the processor's temperature as a gauge or a chart, tinted by its heat, with the
// thermal state as its caption; "No temperature sensor" where the machine has none that can be read.
class TemperatureWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("temperature"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("thermometer.medium"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The "unit" option: celsius or fahrenheit by its exact text, anything else the system's.
    static WidgetTemperatureUnit unitOption(const WidgetOptionValues& options);
    // Red from 90 °C, orange from 75, yellow from 60, else green.
    static QColor temperatureTint(double celsius);
    // 20 °C and below at the bottom of a chart, 100 °C and above at its top.
    static std::vector<double> normalizedHistory(const std::vector<double>& celsius);
    static SystemMetricDisplay display(const std::optional<SystemTemperatureReading>& reading,
                                       const std::vector<double>& history, int thermalState,
                                       WidgetTemperatureUnit unit);
    // "CPU 45°C, thermal state Nominal"
    static QString tooltipText(const SystemTemperatureReading& reading, int thermalState, WidgetTemperatureUnit unit);
};

} // namespace quayline
