/*
 * Turns the shared CPU sampler's latest usage and history into the value, tint, caption and core
 * list that a generic metric face shows. The face is given three callbacks: one builds the
 * display, one refreshes the sampler and then rewrites the hover text, one ties the sampler's
 * signals to repaints. Each callback asks the registry for the sampler when it runs and handles a
 * null answer, so the widget holds no sampler of its own. Gauge, tint and hover text all go
 * through the same clamped total and therefore agree.
 */
#include "widgets/system/CPUWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/system/CPUSampler.h"
#include "widgets/system/SystemMetricFace.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace quayline {

QString CPUWidget::name() const {
    return QCoreApplication::translate("CPUWidget", "CPU");
}

QStringList CPUWidget::keywords() const {
    return {QCoreApplication::translate("CPUWidget", "processor"), QCoreApplication::translate("CPUWidget", "usage"),
            QCoreApplication::translate("CPUWidget", "load"), QCoreApplication::translate("CPUWidget", "performance")};
}

std::vector<WidgetOptionDescriptor> CPUWidget::optionDescriptors() const {
    return systemStyleOptions();
}

double CPUWidget::total(const SystemCPUUsage& usage) {
    // A sum such as 0.7 + 0.4 is cut to 1.0. A negative or NaN sum fails the t > 0 test and gives
    // 0.0.
    const double t = usage.user + usage.system;
    return t > 0 ? std::min(t, 1.0) : 0.0;
}

QColor CPUWidget::usageTint(double total) {
    // Tested from the highest bound down: 0.92 passes both tests and must meet the red one first.
    if (total >= 0.9) return SystemTints::red();
    if (total >= 0.75) return SystemTints::orange();
    return systemWidgetAccentColor();
}

QString CPUWidget::countText(qint64 count, const char* singular, const char* plural) {
    return count == 1 ? SafeLocalizedFormat::format(singular, qlonglong(1))
                      : SafeLocalizedFormat::format(plural, qlonglong(count));
}

SystemMetricDisplay CPUWidget::display(const std::optional<SystemCPUUsage>& usage, const std::vector<double>& history) {
    SystemMetricDisplay display;
    display.title = QCoreApplication::translate("CPUWidget", "CPU");
    display.symbol = QStringLiteral("cpu");
    display.history = history;
    display.accessory.kind = SystemMetricAccessory::Kind::cores;
    // Without a reading the value is a dash and fraction, caption and cores keep their defaults,
    // while the history set above is still handed on.
    if (!usage) {
        display.value = QStringLiteral("\u2013");
        display.tint = systemWidgetAccentColor();
        return display;
    }
    const double t = total(*usage);
    display.value = formatPercent(t);
    display.fraction = t;
    display.tint = usageTint(t);
    display.caption = countText(qint64(usage->cores.size()), "%lld core", "%lld cores");
    display.accessory.cores = usage->cores;
    return display;
}

QString CPUWidget::tooltipText(const SystemCPUUsage& usage) {
    return SafeLocalizedFormat::format("CPU %@", formatPercent(total(usage)));
}

std::unique_ptr<BuiltInWidgetFace> CPUWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<SystemMetricFace>(
        context, std::vector<SystemSamplerKey>{SystemSamplerKey::cpu},
        [] {
            const std::shared_ptr<CPUSampler> sampler = SystemSamplerRegistry::cpuSampler();
            return display(sampler ? sampler->usage() : std::nullopt,
                           sampler ? sampler->history() : std::vector<double>());
        },
        [](SystemMetricFace& face, std::function<void()> done) {
            const std::shared_ptr<CPUSampler> sampler = SystemSamplerRegistry::cpuSampler();
            // done is called on this path too, so the caller hears of the end of a refresh that
            // had nothing to read.
            if (!sampler) return done();
            // Copied out of the face because the completion may run later; it then needs only the
            // id and the sampler it holds.
            const QString instanceId = face.context().instanceId;
            sampler->refresh(SystemMetricFace::interval, [sampler, instanceId, done = std::move(done)] {
                // A refresh can end without a usage; the earlier hover text then stays.
                if (sampler->usage()) setSystemWidgetTooltip(instanceId, tooltipText(*sampler->usage()));
                done();
            });
        },
        [](SystemMetricFace& face) {
            const std::shared_ptr<CPUSampler> sampler = SystemSamplerRegistry::cpuSampler();
            if (!sampler) return;
            // With the face as receiver, Qt drops the connections when either the face or the
            // sampler is destroyed.
            QObject::connect(sampler.get(), &CPUSampler::usageChanged, &face, &BuiltInWidgetFace::repaintRequested);
            QObject::connect(sampler.get(), &CPUSampler::historyChanged, &face, &BuiltInWidgetFace::repaintRequested);
        });
}

BuiltInWidgetTap CPUWidget::tap(const BuiltInWidgetContext&) const {
    return activityMonitorTap();
}

QWidget* CPUWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    return makeCPUPanel();
}

std::optional<QString> CPUWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
