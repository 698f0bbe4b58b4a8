#pragma once

#include "kit/WidgetEmptyState.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemMetricViews.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class SystemSamplingModifier;

// The face of a gauge-or-chart metric: its display built afresh from the samplers at each paint, in the instance's
// style, with the samplers leased and refreshed every 2 s by `refresh` while it can be seen.
class SystemMetricFace : public BuiltInWidgetFace {
    Q_OBJECT
public:
    using DisplayBuilder = std::function<SystemMetricDisplay()>;
    // Runs one pass and calls `done` after it; connects the face to the samplers' changes with `watch`.
    using Refresh = std::function<void(SystemMetricFace& face, std::function<void()> done)>;
    using Watch = std::function<void(SystemMetricFace& face)>;
    // What the face shows instead of its metric when it has none to show; none: the metric.
    using EmptyState = std::function<std::optional<WidgetEmptyState>(const WidgetLayout& layout)>;

    SystemMetricFace(BuiltInWidgetContext context, std::vector<SystemSamplerKey> keys, DisplayBuilder display,
                     Refresh refresh, Watch watch, EmptyState emptyState = {}, QObject* parent = nullptr);
    ~SystemMetricFace() override;

    void paint(QPainter& painter, const QSizeF& size) override;
    // A sampler published: repaints unless the face would draw what it drew last.
    void samplesChanged();

    const BuiltInWidgetContext& context() const { return m_context; }
    SystemMetricView view() const;
    SystemSamplingModifier* sampling() const { return m_sampling; }

    static constexpr double interval = 2;

private:
    BuiltInWidgetContext m_context;
    DisplayBuilder m_display;
    EmptyState m_emptyState;
    SystemSamplingModifier* m_sampling = nullptr;
    // What the last paint drew; none after an empty state or before the first paint.
    std::optional<SystemMetricView> m_painted;
    // The changed view a publication built, drawn by the paint it asked for.
    std::optional<SystemMetricView> m_next;
};

// The face of one shared sampler's metric: `display` builds what it shows from the sampler (null before the registry
// is installed), each pass writes the instance's hover text from `tooltip` (none keeps the last), and every signal
// in `changes` repaints the face.
template <class Sampler>
std::unique_ptr<BuiltInWidgetFace> makeSamplerMetricFace(
    const BuiltInWidgetContext& context, SystemSamplerKey key, std::shared_ptr<Sampler> (*sampler)(),
    std::function<SystemMetricDisplay(const Sampler* sampler)> display,
    std::function<std::optional<QString>(const Sampler& sampler)> tooltip, std::vector<void (Sampler::*)()> changes,
    SystemMetricFace::EmptyState emptyState = {}) {
    return std::make_unique<SystemMetricFace>(
        context, std::vector<SystemSamplerKey>{key},
        [key, display = std::move(display)] {
            // Drawn from what the shared sampler last published: painting never makes one.
            const std::shared_ptr<Sampler> shared = SystemSamplerRegistry::existing<Sampler>(key);
            return display(shared.get());
        },
        [sampler, tooltip = std::move(tooltip)](SystemMetricFace& face, std::function<void()> done) {
            const std::shared_ptr<Sampler> shared = sampler();
            if (!shared) return done();
            shared->refresh(SystemMetricFace::interval,
                            [shared, tooltip, instanceId = face.context().instanceId, done = std::move(done)] {
                                if (const std::optional<QString> text = tooltip(*shared))
                                    setSystemWidgetTooltip(instanceId, *text);
                                done();
                            });
        },
        [sampler, changes = std::move(changes)](SystemMetricFace& face) {
            const std::shared_ptr<Sampler> shared = sampler();
            if (!shared) return;
            for (auto change : changes)
                QObject::connect(shared.get(), change, &face, &SystemMetricFace::samplesChanged);
        },
        std::move(emptyState));
}

} // namespace quayline
