/*
 * Paints a gauge-or-chart face and repaints it when a sampler's news would change the picture or
 * an empty state applies. The sampling modifier runs the refresh passes, and once leased, the
 * watch hook ties sampler signals to samplesChanged(). That builds a fresh view, compares it with
 * the last painted one, and parks a changed one in m_next for the paint it requests.
 */
#include "widgets/system/SystemMetricFace.h"

#include "widgets/system/PendingFaceView.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplingModifier.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace quayline {

SystemMetricFace::SystemMetricFace(BuiltInWidgetContext context, std::vector<SystemSamplerKey> keys,
                                   DisplayBuilder display, Refresh refresh, Watch watch, EmptyState emptyState,
                                   QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(std::move(context))
    , m_display(std::move(display))
    , m_emptyState(std::move(emptyState)) {
    // A pass that arrives after the face is destroyed finds a null pointer here and does nothing.
    QPointer<SystemMetricFace> self(this);
    m_sampling = new SystemSamplingModifier(*this, std::move(keys), interval,
                                            [self, refresh = std::move(refresh)](std::function<void()> done) {
                                                if (self) refresh(*self, std::move(done));
                                            });
    m_sampling->whenLeased([this, watch = std::move(watch)] { watch(*this); });
}

SystemMetricFace::~SystemMetricFace() = default;

SystemMetricView SystemMetricFace::view() const {
    return {m_display(), systemMetricStyle(m_context.options), m_context.layout()};
}

void SystemMetricFace::paint(QPainter& painter, const QSizeF& size) {
    // Both stored views are cleared first: an empty state then leaves nothing to compare against,
    // so the next publication repaints, and a parked view can't outlive this paint.
    m_painted.reset();
    std::optional<SystemMetricView> next = std::exchange(m_next, std::nullopt);
    if (m_emptyState)
        if (const std::optional<WidgetEmptyState> empty = m_emptyState(WidgetLayout{size, m_context.isVertical})) {
            empty->paint(painter, QPointF(0, 0), QApplication::palette());
            return;
        }
    // A parked view laid out for another size, as after a resize, is dropped and rebuilt.
    SystemMetricView shown = next && next->layout.size == size ? std::move(*next) : view();
    shown.layout.size = size;
    shown.paint(painter, QApplication::palette());
    m_painted = std::move(shown);
}

void SystemMetricFace::samplesChanged() {
    if (m_painted) {
        const QSizeF size = m_painted->layout.size;
        if (!m_emptyState || !m_emptyState(WidgetLayout{size, m_context.isVertical})) {
            SystemMetricView next = view();
            next.layout.size = size;
            if (!keepForRepaint(std::move(next), m_next, *m_painted)) return;
        }
    }
    Q_EMIT repaintRequested();
}

} // namespace quayline
