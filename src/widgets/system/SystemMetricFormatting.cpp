/*
 * Turns sampler figures into the system widgets' texts, colours and style, and finds the desktop's
 * system monitor and settings pages off the main thread. One process-wide record holds the
 * lookup's state: refreshActivityMonitorLookup() hands the reading to the registry, and a queued
 * call brings the answer back to be stored and passed to the waiters. The plain getters return the
 * last answer and start another lookup, so a newly installed program shows up at a later call.
 */
#include "widgets/system/SystemMetricFormatting.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace quayline {

namespace {

// The last answer of the system monitor lookup, and the lookups asked for meanwhile.
struct ActivityMonitorLookup {
    std::optional<QString> id;
    std::array<SystemSettingsRoute, 3> settings; // by SystemSettingsPage
    bool known = false;
    bool inFlight = false;
    // Set by a request made while a lookup runs; however many come, they add one further run.
    bool again = false;
    bool openPending = false; // a tap before the first answer waits for it; further taps join that one
    const platform::Platform* platform = nullptr; // the answer's platform: another install starts over
    // Who waits for the lookup in flight, and who for the one after it (asked for once that one had started).
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waitingNext;
};

ActivityMonitorLookup& activityMonitorLookup() {
    static ActivityMonitorLookup lookup;
    return lookup;
}

// Keeps the lowest matching id in one pass, so the result doesn't depend on the order of the list:
// matches "b", "a", "c" give "a". An id that can't beat the current best is skipped before its
// categories are searched.
std::optional<QString> firstActivityMonitor(const QList<platform::DesktopEntry>& entries) {
    std::optional<QString> first;
    for (const platform::DesktopEntry& entry : entries) {
        if (entry.noDisplay || entry.terminal || (first && entry.id >= *first)) continue;
        if (entry.categories.contains(QLatin1String("System")) && entry.categories.contains(QLatin1String("Monitor")))
            first = entry.id;
    }
    return first;
}

const char* settingsPaneOf(SystemSettingsPage page) {
    switch (page) {
    case SystemSettingsPage::network: return networkSettingsPane;
    case SystemSettingsPage::bluetooth: return bluetoothSettingsPane;
    case SystemSettingsPage::storage: return storageSettingsPane;
    }
    return "";
}

struct LookupAnswer {
    std::optional<QString> monitor;
    // Indexed by the value of SystemSettingsPage, like the array in the record. A fourth page
    // needs both arrays enlarged, a case in settingsPaneOf() and a place in the loop that fills
    // the answer.
    std::array<SystemSettingsRoute, 3> settings;
};

void answerActivityMonitorLookup(const platform::Platform* platform, LookupAnswer answer) {
    ActivityMonitorLookup& lookup = activityMonitorLookup();
    // The late answer leaves the record alone, since the next refresh resets it for the new
    // platform.
    if (platform != SystemSamplerRegistry::platform()) return; // installed again meanwhile
    lookup.inFlight = false;
    lookup.id = std::move(answer.monitor);
    lookup.settings = std::move(answer.settings);
    lookup.known = true;
    // The waiters leave the record before any of them runs, because a callback may ask for another
    // lookup and append to these vectors during the loop. Those who asked after this lookup had
    // started move up and wait for the rerun below.
    auto waiting = std::exchange(lookup.waiting, std::move(lookup.waitingNext));
    lookup.waitingNext.clear();
    for (auto& [context, then] : waiting)
        if (context) then();
    if (std::exchange(lookup.again, false)) refreshActivityMonitorLookup();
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
    // Negative, infinite and NaN rates all count as 0 and give the "B/s" form.
    double v = bytesPerSecond > 0 && std::isfinite(bytesPerSecond) ? bytesPerSecond : 0;
    int step = 0;
    // The limit is 999.5 rather than 1000 because 999.6 would round to a four-digit 1000; it
    // becomes 0.9996 of the next unit instead. Four steps reach T, the last letter in the table,
    // so larger rates stay in T.
    while (step < 4 && v >= 999.5) {
        v /= 1000;
        ++step;
    }
    // One decimal is asked for below 9.95, where rounding still leaves one digit before the point:
    // 1234 becomes 1.234 and shows as "1.2K/s", while 12345 becomes 12.345 and gets no decimal.
    // Plain bytes get none either.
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
    // Replacing a zero result with 0.0 drops the sign of negative zero: -0.4 rounds to -0.0, which
    // could otherwise show as "-0". For the Fahrenheit branch, 36.6 °C is 97.88, shown as "98°F".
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
    // More free space than capacity counts as nothing used, hence purple. With a total of 500, 20
    // available is 4 % free and red, 30 is 6 % and orange, 100 is 20 % and purple.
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
    // None means no text was written for this instance yet, which differs from an empty text.
    if (found == tooltips().constEnd()) return std::nullopt;
    return *found;
}

WidgetOptionDescriptor systemStyleOption() {
    WidgetOptionDescriptor::Choice choice;
    // The titles are translated but the raw values are not: they are what systemMetricStyle()
    // reads back, so they must stay the same in each language.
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
    // A missing option, a value that is not text and an unknown text all end as gauge.
    return text ? systemMetricStyle(*text).value_or(SystemMetricStyle::gauge) : SystemMetricStyle::gauge;
}

void refreshActivityMonitorLookup() {
    ActivityMonitorLookup& lookup = activityMonitorLookup();
    const platform::Platform* platform = SystemSamplerRegistry::platform();
    // A changed platform, including a change to none, clears the whole record: the old answer, its
    // waiters and a pending tap go together.
    if (lookup.platform != platform) lookup = ActivityMonitorLookup{.platform = platform};
    if (!platform) return;
    if (lookup.inFlight) {
        // The running lookup may already have read past a change, so its answer isn't enough for
        // this request.
        lookup.again = true;
        return;
    }
    lookup.inFlight = true;
    // The task works on the platform and its own answer and leaves the record to the main thread,
    // which is why the record has no lock.
    SystemSamplerRegistry::read([platform, entries = &platform->desktopEntries()] {
        LookupAnswer answer{firstActivityMonitor(entries->entries()), {}};
        const auto isInstalled = [entries](const QString& id) {
            const std::optional<platform::DesktopEntry> entry = entries->entry(id);
            // An entry hidden from menus counts as not installed when a settings program is
            // chosen.
            return entry && !entry->noDisplay;
        };
        for (SystemSettingsPage page :
             {SystemSettingsPage::network, SystemSettingsPage::bluetooth, SystemSettingsPage::storage})
            answer.settings[std::size_t(page)] =
                quayline::systemSettingsRoute(platform->permissions(), QLatin1String(settingsPaneOf(page)), isInstalled);
        // Queued on the application object, so the answer is stored from its thread's event loop
        // and not from the reading thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [platform, answer = std::move(answer)]() mutable { answerActivityMonitorLookup(platform, std::move(answer)); },
            Qt::QueuedConnection);
    });
}

namespace {

// Answers from a lookup that starts now, so a program installed since the last one is seen.
void whenLookupKnown(QObject* context, std::function<void()> then) {
    // The refresh must come before the list is chosen, as it decides `again`. A caller who finds
    // the record idle starts a lookup and joins `waiting`; one who comes while that runs sets
    // `again` and joins `waitingNext`, answered by the rerun.
    refreshActivityMonitorLookup();
    ActivityMonitorLookup& lookup = activityMonitorLookup();
    // Without a platform no lookup starts, so `then` is dropped instead of being kept for an
    // answer that won't come.
    if (!SystemSamplerRegistry::platform()) return;
    (lookup.again ? lookup.waitingNext : lookup.waiting).emplace_back(context, std::move(then));
}

} // namespace

void whenActivityMonitorKnown(QObject* context, std::function<void(const std::optional<QString>&)> then) {
    whenLookupKnown(context, [then = std::move(then)] { then(activityMonitorLookup().id); });
}

SystemSettingsRoute systemSettingsRoute(SystemSettingsPage page) {
    refreshActivityMonitorLookup();
    // Read after the refresh, which may just have reset the record for a new platform; the route
    // is then empty until the new answer arrives.
    const ActivityMonitorLookup& lookup = activityMonitorLookup();
    return lookup.known ? lookup.settings[std::size_t(page)] : SystemSettingsRoute{};
}

void whenSystemSettingsKnown(QObject* context, SystemSettingsPage page,
                             std::function<void(const SystemSettingsRoute&)> then) {
    whenLookupKnown(context, [page, then = std::move(then)] { then(activityMonitorLookup().settings[std::size_t(page)]); });
}

std::optional<QString> activityMonitorApplicationId() {
    refreshActivityMonitorLookup();
    const ActivityMonitorLookup& lookup = activityMonitorLookup();
    return lookup.known ? lookup.id : std::nullopt;
}

BuiltInWidgetTap activityMonitorTap() {
    refreshActivityMonitorLookup();
    // Without a platform there is nothing to wait for: the id is empty and the tap does nothing.
    if (activityMonitorLookup().known || !SystemSamplerRegistry::platform()) {
        const std::optional<QString> id = activityMonitorLookup().id;
        return id ? BuiltInWidgetTap::openApp(*id) : BuiltInWidgetTap::none();
    }
    // A tap before the first lookup answered (the entries are still being read) opens what that lookup finds.
    return BuiltInWidgetTap::perform([] {
        // Reads the platform and the id when it runs, since both may have changed after the tap
        // was built; nothing opens if the lookup found no monitor.
        const auto open = [] {
            const platform::Platform* platform = SystemSamplerRegistry::platform();
            const std::optional<QString> id = activityMonitorLookup().id;
            if (!id || !platform) return;
            platform::LaunchRequest launch;
            launch.bundleIdentifier = *id;
            platform->workspace().launchApplication(launch, {});
        };
        ActivityMonitorLookup& lookup = activityMonitorLookup();
        // The answer may have come between building this tap and performing it. With no lookup in
        // flight, a waiter added here would have nothing to wake it.
        if (lookup.known || !lookup.inFlight) {
            open();
            return;
        }
        // Taps while the entries are read start one monitor, not one each.
        if (std::exchange(lookup.openPending, true)) return;
        // Joins the running lookup even if a rerun is due, as its answer is enough to open a
        // monitor. The application object is the context, so the wait doesn't depend on the tapped
        // widget staying alive.
        lookup.waiting.emplace_back(QCoreApplication::instance(), [open] {
            activityMonitorLookup().openPending = false;
            open();
        });
    });
}

} // namespace quayline
