#pragma once

#include "core/PermissionNames.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetTap.h"
#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/framework/WidgetOptionDescriptor.h"
#include "widgets/framework/marketplace/FileSizeText.h"
#include "widgets/system/SystemMetricRecords.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quayline {

// "1.2 MB/s"
QString byteRateText(double bytesPerSecond);
// "512 GB": the file style, as fileSizeText.
QString byteCountText(qint64 bytes);
// "%@ %@" of the parts in the memory style: "16 GB".
QString memoryAmountText(double bytes);
// "1.2K/s", "512 B/s"
QString compactByteRateText(double bytesPerSecond);

// "45°C": whole degrees in the unit, `system` giving Fahrenheit under a locale of the US measurement system.
QString temperatureText(double celsius, WidgetTemperatureUnit unit);
// 0 "Nominal", 1 "Fair", 2 "Serious", 3 "Critical", else "Unknown".
QString thermalStateTitle(int state);

// A volume's colour: red with less than 5 % free, orange with less than 10 %, else purple (also without capacity).
QColor volumeUsageTint(qint64 total, qint64 available);

// The colours the system widgets name.
namespace SystemTints {
QColor blue();
QColor orange();
QColor purple();
QColor red();
QColor green();
QColor yellow();
QColor pink();
} // namespace SystemTints

// The user's customAccentColor, else the desktop's accent; fixed on first use for the life of the process.
QColor systemWidgetAccentColor();

// The hover texts of the system widgets' instances, by instance id; entries are replaced, never removed. Main
// thread.
void setSystemWidgetTooltip(const QString& instanceId, const QString& text);
std::optional<QString> systemWidgetTooltip(const BuiltInWidgetContext& context);

// The "style" option of the processor, memory and temperature widgets: gauge (the default) or chart.
WidgetOptionDescriptor systemStyleOption();
std::vector<WidgetOptionDescriptor> systemStyleOptions();
// The instance's style: its "style" text when that is exactly a style's raw value, else gauge.
SystemMetricStyle systemMetricStyle(const WidgetOptionValues& options);

// Opens the desktop's system monitor: the first application (by id) filed under both System and Monitor that is
// no terminal program; nothing (`none`) where the desktop has none. The entries are read on the reading thread:
// these answer what the last lookup found and start another, so the main thread never opens an entry file. A tap
// before the first answer opens the monitor once the answer comes.
BuiltInWidgetTap activityMonitorTap();
std::optional<QString> activityMonitorApplicationId();
// Starts a lookup of the system monitor and the settings programs below (a face coming on screen does, so that its
// first tap finds the answer).
void refreshActivityMonitorLookup();
// Runs `then` with the answer of a lookup started now, once it has answered, while `context` lives.
void whenActivityMonitorKnown(QObject* context, std::function<void(const std::optional<QString>&)> then);

// The settings pages the network, battery and storage widgets offer.
enum class SystemSettingsPage { network, bluetooth, storage };
// How the desktop opens that page (its settings pane, else a program that shows it), found by the same lookup;
// nowhere until it answered, or where the desktop has nothing for it (and then no control offers the page).
SystemSettingsRoute systemSettingsRoute(SystemSettingsPage page);
void whenSystemSettingsKnown(QObject* context, SystemSettingsPage page,
                             std::function<void(const SystemSettingsRoute&)> then);

} // namespace quayline
