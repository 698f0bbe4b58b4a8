#pragma once

#include "kit/WidgetEmptyState.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/system/SystemMetricViews.h"

#include <functional>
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

    const BuiltInWidgetContext& context() const { return m_context; }
    SystemMetricView view() const;
    SystemSamplingModifier* sampling() const { return m_sampling; }

    static constexpr double interval = 2;

private:
    BuiltInWidgetContext m_context;
    DisplayBuilder m_display;
    EmptyState m_emptyState;
    SystemSamplingModifier* m_sampling = nullptr;
};

} // namespace quayline
