#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/SystemMetricRecords.h"

namespace quayline {

// The "memory" widget: used memory with its pressure colour, as a gauge with the App / Wired / Compressed bar or
// as a chart; its hover text the used and total amounts.
class MemoryWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("memory"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("memorychip"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // Green, yellow, red.
    static QColor pressureColor(SystemMemoryPressure pressure);
    static std::vector<SystemMetricSegment> segments(const SystemMemoryUsage& usage);
    static SystemMetricDisplay display(const std::optional<SystemMemoryUsage>& usage,
                                       const std::vector<double>& history);
    // "Memory 9.5 GB of 16 GB"
    static QString tooltipText(const SystemMemoryUsage& usage);
};

} // namespace quayline
