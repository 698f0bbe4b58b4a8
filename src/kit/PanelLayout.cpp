#include "kit/PanelLayout.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

PanelLayout::PanelLayout(PanelSpacingMetrics spacingMetrics, double width, double maxWidth, QList<QWidget*> content,
                         QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_width(width)
    , m_maxWidth(maxWidth) {
    m_stack = new QVBoxLayout(this);
    applySpacing();
    for (QWidget* widget : content) {
        if (!widget) continue;
        // A child that can grow takes the column's width; one that cannot keeps its own, centred.
        const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
        m_stack->addWidget(widget, 0, grows ? Qt::Alignment() : Qt::AlignHCenter);
    }
    m_stack->addStretch(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // No measuring here: a size asked for before the content is complete would stay cached in the layouts.
}

void PanelLayout::setSpacingMetrics(const PanelSpacingMetrics& spacingMetrics) {
    if (spacingMetrics == m_spacingMetrics) return;
    m_spacingMetrics = spacingMetrics;
    applySpacing();
}

void PanelLayout::applySpacing() {
    const int spacing = int(std::lround(m_spacingMetrics.spacing));
    m_stack->setSpacing(spacing);
    m_stack->setContentsMargins(spacing, spacing, spacing, spacing);
}

void PanelLayout::setWidths(double width, double maxWidth) {
    if (width == m_width && maxWidth == m_maxWidth) return;
    m_width = width;
    m_maxWidth = maxWidth;
    if (isVisible())
        updateColumnWidth();
    else
        updateGeometry();
}

double PanelLayout::minimumColumnWidth() const {
    return m_openedWidth.value_or(m_width);
}

double PanelLayout::maximumColumnWidth() const {
    if (m_openedWidth) return *m_openedWidth;
    if (m_spacingMetrics.menuMaxWidth) return std::max(m_width, *m_spacingMetrics.menuMaxWidth);
    return m_maxWidth;
}

double PanelLayout::columnWidth() const {
    const double ideal = m_stack->sizeHint().width();
    return std::max(minimumColumnWidth(), std::min(ideal, maximumColumnWidth()));
}

QSize PanelLayout::sizeHint() const {
    return {int(std::lround(columnWidth())), m_stack->sizeHint().height()};
}

QSize PanelLayout::minimumSizeHint() const {
    return {sizeHint().width(), m_stack->minimumSize().height()};
}

void PanelLayout::updateColumnWidth() {
    const double column = columnWidth();
    if (m_spacingMetrics.menuMaxWidth && !m_openedWidth) m_openedWidth = column;
    const int fixed = int(std::lround(column));
    if (minimumWidth() != fixed || maximumWidth() != fixed) setFixedWidth(fixed);
}

bool PanelLayout::event(QEvent* event) {
    // Measured once the column is laid out for showing, and again whenever its content asks for another size.
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) updateColumnWidth();
    return QWidget::event(event);
}

} // namespace quayline
