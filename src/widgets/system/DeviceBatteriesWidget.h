#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/DeviceBatteryReader.h"

#include <QColor>

class QPainter;
class QPalette;

namespace quayline {

// How the device batteries views show their devices.
namespace DeviceBatteryStyle {

// One ring of the gauge strip: a battery of a device.
struct Gauge {
    QString id; // the device's id and the cell's role
    QString symbol;
    int percent = 0;
    bool operator==(const Gauge&) const = default;
};

// Lowest level first; equal levels by name, digits read as numbers.
std::vector<DeviceBattery> sorted(const std::vector<DeviceBattery>& devices);
QString deviceSymbol(const QString& name, DeviceBattery::Kind kind);
// "L", "R", "Case"; empty for the main battery.
QString cellLabel(DeviceBattery::Cell::Role role);
// Every battery of the devices in display order.
std::vector<Gauge> gauges(const std::vector<DeviceBattery>& devices);
// Red up to 10 %, orange up to 20 %, else green.
QColor levelTint(int percent);
QString percentText(int percent);

} // namespace DeviceBatteryStyle

// The face: the lowest device's ring on a square slot, one device's ring with its name and level on a long slot, or a
// strip of rings, one per battery; the empty state (with "No devices" once a pass found none).
struct DeviceBatteriesView {
    std::vector<DeviceBattery> devices;
    bool isLoading = true;
    WidgetLayout layout;

    enum class Arrangement { empty, square, single, strip };
    Arrangement arrangement() const;
    // How many gauges the strip shows.
    int stripCount() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The battery widget's "deviceBatteries" style: the batteries of the connected accessories, its hover text each
// device and its level, its panel the devices with their bars.
class DeviceBatteriesWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("deviceBatteries"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("airpods"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // One line per device, "Mouse 45%", in the sampler's order; "No devices" without any.
    static QString tooltipText(const std::vector<DeviceBattery>& devices);

    static constexpr double interval = 60;
};

} // namespace quayline
