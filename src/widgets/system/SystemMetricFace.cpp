#include "widgets/system/SystemMetricFace.h"

#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplingModifier.h"

#include <QApplication>
#include <QPointer>

namespace quayline {

SystemMetricFace::SystemMetricFace(BuiltInWidgetContext context, std::vector<SystemSamplerKey> keys,
                                   DisplayBuilder display, Refresh refresh, Watch watch, EmptyState emptyState,
                                   QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(std::move(context))
    , m_display(std::move(display))
    , m_emptyState(std::move(emptyState)) {
    QPointer<SystemMetricFace> self(this);
    m_sampling = new SystemSamplingModifier(*this, std::move(keys), interval,
                                            [self, refresh = std::move(refresh)](std::function<void()> done) {
                                                if (self) refresh(*self, std::move(done));
                                            });
    connect(m_sampling, &SystemSamplingModifier::leased, this, [this, watch = std::move(watch)] { watch(*this); });
    if (m_sampling->isLeasing()) watch(*this);
}

SystemMetricFace::~SystemMetricFace() = default;

SystemMetricView SystemMetricFace::view() const {
    return {m_display(), systemMetricStyle(m_context.options), m_context.layout()};
}

void SystemMetricFace::paint(QPainter& painter, const QSizeF& size) {
    if (m_emptyState)
        if (const std::optional<WidgetEmptyState> empty = m_emptyState(WidgetLayout{size, m_context.isVertical})) {
            empty->paint(painter, QPointF(0, 0), QApplication::palette());
            return;
        }
    SystemMetricView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QApplication::palette());
}

} // namespace quayline
