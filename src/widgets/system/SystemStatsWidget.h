#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/StorageSampler.h"
#include "widgets/system/SystemMetricRecords.h"

#include <QColor>
#include <QPalette>

class QPainter;

namespace quayline {

// One row of the system stats tile.
struct SystemStatMetric {
    QString id;
    QString label;
    QString value;
    std::optional<QString> compactValue;
    double fraction = 0;
    QColor tint;
    bool operator==(const SystemStatMetric&) const = default;
};

// CPU, RAM, Net and Disk as labels, values and bars, as many as the slot holds.
struct SystemStatsView {
    enum class Arrangement { tallRows, twoColumns, barRows, cells };

    std::vector<SystemStatMetric> metrics;
    WidgetLayout layout;

    Arrangement arrangement() const;
    std::size_t shownCount() const;
    // Whether the slot shows the Disk row (and so reads the disk).
    static bool showsDisk(const WidgetLayout& layout);
    // Whether painting `other` draws what this draws: the shown rows equal, their bars to a 2048th of their length.
    bool drawsSameAs(const SystemStatsView& other) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The "systemStats" widget: processor, memory, download rate and startup disk in one tile; no panel.
class SystemStatsWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("systemStats"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("chart.bar.doc.horizontal"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static SystemStatMetric cpuStatMetric(const std::optional<SystemCPUUsage>& usage);
    static SystemStatMetric memoryStatMetric(const std::optional<SystemMemoryUsage>& usage);
    static SystemStatMetric networkStatMetric(const std::optional<double>& download, double peak);
    static SystemStatMetric diskStatMetric(const std::optional<SystemVolume>& volume);
};

} // namespace quayline
