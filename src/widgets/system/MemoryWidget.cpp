/*
 * Turns the memory sampler's last reading into what the dock face and the hover text show.
 * dockView hands the shared metric face three callbacks, which draw, refresh and subscribe; each
 * looks the sampler up in the registry and copes with finding none. display does the conversion
 * for the drawing callback, while the refresh callback stores the hover text under the widget's
 * instance id.
 */
#include "widgets/system/MemoryWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/system/MemorySampler.h"
#include "widgets/system/SystemMetricFace.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QCoreApplication>

#include <algorithm>

namespace quayline {

QString MemoryWidget::name() const {
    return QCoreApplication::translate("MemoryWidget", "Memory");
}

QStringList MemoryWidget::keywords() const {
    return {QCoreApplication::translate("MemoryWidget", "RAM"),
            QCoreApplication::translate("MemoryWidget", "memory pressure"),
            QCoreApplication::translate("MemoryWidget", "usage")};
}

std::vector<WidgetOptionDescriptor> MemoryWidget::optionDescriptors() const {
    return systemStyleOptions();
}

QColor MemoryWidget::pressureColor(SystemMemoryPressure pressure) {
    switch (pressure) {
    case SystemMemoryPressure::normal: return SystemTints::green();
    case SystemMemoryPressure::warning: return SystemTints::yellow();
    case SystemMemoryPressure::critical: return SystemTints::red();
    }
    // Reached only by a value outside the three enumerators, which is then tinted like normal
    // pressure.
    return SystemTints::green();
}

std::vector<SystemMetricSegment> MemoryWidget::segments(const SystemMemoryUsage& usage) {
    // Dividing by a zero total would give infinite or undefined shares, so the bar gets no
    // segments at all.
    if (usage.total <= 0) return {};
    // The shares are of the total, not of the used amount: 4 GB of app memory in 16 GB gives 0.25,
    // and the unused rest of the bar belongs to no segment.
    return {{QCoreApplication::translate("MemoryWidget", "App"), usage.app / usage.total, SystemTints::green()},
            {QCoreApplication::translate("MemoryWidget", "Wired"), usage.wired / usage.total, SystemTints::orange()},
            {QCoreApplication::translate("MemoryWidget", "Compressed"), usage.compressed / usage.total,
             SystemTints::pink()}};
}

SystemMetricDisplay MemoryWidget::display(const std::optional<SystemMemoryUsage>& usage,
                                          const std::vector<double>& history) {
    SystemMetricDisplay display;
    display.title = QCoreApplication::translate("MemoryWidget", "Memory");
    display.symbol = QStringLiteral("memorychip");
    display.history = history;
    display.accessory.kind = SystemMetricAccessory::Kind::segments;
    // Before the first good reading the face shows a dash in the normal tint, with no fraction,
    // caption or segments.
    if (!usage) {
        display.value = QStringLiteral("\u2013");
        display.tint = SystemTints::green();
        return display;
    }
    const double used = systemMemoryUsed(*usage);
    // 12 GB of 16 GB gives 0.75. A sum above the total is held at 1, while the caption below still
    // prints the unclamped amount.
    const double fraction = usage->total > 0 ? std::clamp(used / usage->total, 0.0, 1.0) : 0.0;
    display.value = formatPercent(fraction);
    display.fraction = fraction;
    display.tint = pressureColor(usage->pressure);
    display.caption = SafeLocalizedFormat::format("%@ of %@", memoryAmountText(used), memoryAmountText(usage->total));
    display.accessory.segments = segments(*usage);
    return display;
}

QString MemoryWidget::tooltipText(const SystemMemoryUsage& usage) {
    return SafeLocalizedFormat::format("Memory %@ of %@", memoryAmountText(systemMemoryUsed(usage)),
                                       memoryAmountText(usage.total));
}

std::unique_ptr<BuiltInWidgetFace> MemoryWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<SystemMetricFace>(
        context, std::vector<SystemSamplerKey>{SystemSamplerKey::memory},
        [] {
            const std::shared_ptr<MemorySampler> sampler = SystemSamplerRegistry::memorySampler();
            return display(sampler ? sampler->usage() : std::nullopt,
                           sampler ? sampler->history() : std::vector<double>());
        },
        [](SystemMetricFace& face, std::function<void()> done) {
            const std::shared_ptr<MemorySampler> sampler = SystemSamplerRegistry::memorySampler();
            // done is called even without a sampler, so the caller's pass still comes to its end.
            if (!sampler) return done();
            const QString instanceId = face.context().instanceId;
            // The callback holds the sampler and a copy of the id but not the face, which may be
            // gone when the reading arrives.
            sampler->refresh(SystemMetricFace::interval, [sampler, instanceId, done = std::move(done)] {
                // A failed pass leaves the earlier usage in place, so the text then repeats the
                // last good reading. Before the first one no text is set.
                if (sampler->usage()) setSystemWidgetTooltip(instanceId, tooltipText(*sampler->usage()));
                done();
            });
        },
        [](SystemMetricFace& face) {
            const std::shared_ptr<MemorySampler> sampler = SystemSamplerRegistry::memorySampler();
            if (!sampler) return;
            // With the face as the receiver, Qt drops the connection when either object is
            // destroyed.
            QObject::connect(sampler.get(), &MemorySampler::usageChanged, &face, &BuiltInWidgetFace::repaintRequested);
            QObject::connect(sampler.get(), &MemorySampler::historyChanged, &face,
                             &BuiltInWidgetFace::repaintRequested);
        });
}

BuiltInWidgetTap MemoryWidget::tap(const BuiltInWidgetContext&) const {
    return activityMonitorTap();
}

QWidget* MemoryWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    return makeMemoryPanel();
}

std::optional<QString> MemoryWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
