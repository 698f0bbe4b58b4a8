#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/SystemMetricRecords.h"

namespace quayline {

// The "cpu" widget: how busy the processors are, as a gauge or a chart (per-processor bars on long slots), its
// hover text the total, a click opening the desktop's system monitor.
class CPUWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("cpu"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("cpu"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The total of a usage: user + system, held to 0...1.
    static double total(const SystemCPUUsage& usage);
    // Red from 0.9, orange from 0.75, else the accent.
    static QColor usageTint(double total);
    static SystemMetricDisplay display(const std::optional<SystemCPUUsage>& usage, const std::vector<double>& history);
    // "CPU 42%"
    static QString tooltipText(const SystemCPUUsage& usage);
    // The singular format for exactly 1, else the plural.
    static QString countText(qint64 count, const char* singular, const char* plural);
};

} // namespace quayline
