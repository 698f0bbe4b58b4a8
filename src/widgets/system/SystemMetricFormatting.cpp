#include "widgets/system/SystemMetricFormatting.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Where an application entry is filed in the menus, from its main group: Categories and Terminal.
struct MenuFiling {
    QStringList categories;
    bool terminal = false;
};

MenuFiling menuFiling(const QString& path) {
    MenuFiling filing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return filing;
    // Entries are small; a longer file is read only this far.
    const QByteArray text = file.read(64 * 1024);
    bool inMainGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const int equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "Categories") filing.categories = QString::fromUtf8(value).split(u';', Qt::SkipEmptyParts);
        else if (key == "Terminal") filing.terminal = value == "true";
    }
    return filing;
}

QHash<QString, QString>& tooltips() {
    static QHash<QString, QString> table;
    return table;
}

} // namespace

QString byteRateText(double bytesPerSecond) {
    const auto [number, unit] = byteCountParts(bytesPerSecond, ByteCountStyle::file);
    return SafeLocalizedFormat::format("%@ %@", number, SafeLocalizedFormat::format("%@/s", unit));
}

QString byteCountText(qint64 bytes) {
    return fileSizeText(bytes);
}

QString memoryAmountText(double bytes) {
    const auto [number, unit] = byteCountParts(bytes, ByteCountStyle::memory);
    return SafeLocalizedFormat::format("%@ %@", number, unit);
}

QString compactByteRateText(double bytesPerSecond) {
    double v = bytesPerSecond > 0 && std::isfinite(bytesPerSecond) ? bytesPerSecond : 0;
    int step = 0;
    while (step < 4 && v >= 999.5) {
        v /= 1000;
        ++step;
    }
    const QString number = byteCountNumberText(v, step > 0 && v < 9.95 ? 1 : 0);
    if (step == 0) return SafeLocalizedFormat::format("%@ B/s", number);
    static const char* const letters[] = {"", "K", "M", "G", "T"};
    return SafeLocalizedFormat::format("%@%@/s", number, QString::fromLatin1(letters[step]));
}

QString temperatureText(double celsius, WidgetTemperatureUnit unit) {
    const bool fahrenheit = unit == WidgetTemperatureUnit::fahrenheit ||
                            (unit == WidgetTemperatureUnit::system &&
                             QLocale().measurementSystem() == QLocale::ImperialUSSystem);
    const double value = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    const double rounded = std::isfinite(value) ? std::round(value) : 0;
    return SafeLocalizedFormat::format(fahrenheit ? "%@°F" : "%@°C", QLocale().toString(rounded == 0 ? 0.0 : rounded, 'f', 0));
}

QString thermalStateTitle(int state) {
    switch (state) {
    case 0: return QCoreApplication::translate("ThermalState", "Nominal");
    case 1: return QCoreApplication::translate("ThermalState", "Fair");
    case 2: return QCoreApplication::translate("ThermalState", "Serious");
    case 3: return QCoreApplication::translate("ThermalState", "Critical");
    default: return QCoreApplication::translate("ThermalState", "Unknown");
    }
}

QColor volumeUsageTint(qint64 total, qint64 available) {
    if (total <= 0) return SystemTints::purple();
    const double used = double(std::max<qint64>(total - available, 0));
    const double x = used / double(total);
    if (x <= 0) return SystemTints::purple();
    if (x > 1 || 1 - x < 0.05) return SystemTints::red();
    if (1 - x < 0.1) return SystemTints::orange();
    return SystemTints::purple();
}

namespace SystemTints {
QColor blue() { return QColor(0, 122, 255); }
QColor orange() { return QColor(255, 149, 0); }
QColor purple() { return QColor(175, 82, 222); }
QColor red() { return QColor(255, 59, 48); }
QColor green() { return QColor(52, 199, 89); }
QColor yellow() { return QColor(255, 204, 0); }
QColor pink() { return QColor(255, 45, 85); }
} // namespace SystemTints

QColor systemWidgetAccentColor() {
    static const QColor accent = dockAccentColor(QApplication::palette());
    return accent;
}

void setSystemWidgetTooltip(const QString& instanceId, const QString& text) {
    tooltips().insert(instanceId, text);
}

std::optional<QString> systemWidgetTooltip(const BuiltInWidgetContext& context) {
    const auto found = tooltips().constFind(context.instanceId);
    if (found == tooltips().constEnd()) return std::nullopt;
    return *found;
}

WidgetOptionDescriptor systemStyleOption() {
    WidgetOptionDescriptor::Choice choice;
    choice.choices = {{QStringLiteral("gauge"), QCoreApplication::translate("SystemWidgetStyle", "Gauge")},
                      {QStringLiteral("chart"), QCoreApplication::translate("SystemWidgetStyle", "Chart")}};
    choice.default_ = QStringLiteral("gauge");
    return {QStringLiteral("style"), QCoreApplication::translate("SystemWidgetOption", "Style"), choice, std::nullopt,
            {}};
}

std::vector<WidgetOptionDescriptor> systemStyleOptions() {
    return {systemStyleOption()};
}

SystemMetricStyle systemMetricStyle(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("style"));
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    return text ? systemMetricStyle(*text).value_or(SystemMetricStyle::gauge) : SystemMetricStyle::gauge;
}

std::optional<QString> activityMonitorApplicationId() {
    const platform::Platform* platform = SystemSamplerRegistry::platform();
    if (!platform) return std::nullopt;
    std::optional<QString> first;
    for (const platform::DesktopEntry& entry : platform->desktopEntries().entries()) {
        if (entry.noDisplay || (first && entry.id >= *first)) continue;
        const MenuFiling filing = menuFiling(entry.path);
        if (filing.terminal || !filing.categories.contains(QLatin1String("System")) ||
            !filing.categories.contains(QLatin1String("Monitor")))
            continue;
        first = entry.id;
    }
    return first;
}

BuiltInWidgetTap activityMonitorTap() {
    const std::optional<QString> id = activityMonitorApplicationId();
    return id ? BuiltInWidgetTap::openApp(*id) : BuiltInWidgetTap::none();
}

} // namespace quayline
