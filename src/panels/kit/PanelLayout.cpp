/*
 * Stacks a panel's widgets in one column and fixes the column's width from their size hint, within
 * bounds. The width is worked out at construction, when the bounds change and whenever the content
 * asks for a new layout.
 */
#include "panels/kit/PanelLayout.h"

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
    const int spacing = int(std::lround(spacingMetrics.spacing));
    m_stack->setSpacing(spacing);
    m_stack->setContentsMargins(spacing, spacing, spacing, spacing);
    for (QWidget* widget : content) {
        if (!widget) continue;
        // A child that can grow takes the column's width; one that cannot keeps its own, centred.
        const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
        m_stack->addWidget(widget, 0, grows ? Qt::Alignment() : Qt::AlignHCenter);
    }
    // Takes up spare height at the bottom, so the widgets stay together at the top.
    m_stack->addStretch(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    updateColumnWidth();
}

void PanelLayout::setWidths(double width, double maxWidth) {
    if (width == m_width && maxWidth == m_maxWidth) return;
    m_width = width;
    m_maxWidth = maxWidth;
    updateColumnWidth();
}

double PanelLayout::minimumColumnWidth() const {
    return m_openedWidth.value_or(m_width);
}

double PanelLayout::maximumColumnWidth() const {
    if (m_openedWidth) return *m_openedWidth;
    if (m_spacingMetrics.menuMaxWidth) return std::max(m_width, *m_spacingMetrics.menuMaxWidth);
    return m_maxWidth;
}

void PanelLayout::updateColumnWidth() {
    const double ideal = m_stack->sizeHint().width();
    // With bounds 200 and 320, an ideal of 260 is kept, 150 becomes 200 and 400 becomes 320. The
    // minimum is applied last and wins if the bounds cross.
    const double column = std::max(minimumColumnWidth(), std::min(ideal, maximumColumnWidth()));
    // With a menu maximum, the first result becomes both bounds. The constructor's call already
    // sets it, so later content or setWidths() no longer changes the width.
    if (m_spacingMetrics.menuMaxWidth && !m_openedWidth) m_openedWidth = column;
    const int fixed = int(std::lround(column));
    if (minimumWidth() != fixed || maximumWidth() != fixed) setFixedWidth(fixed);
}

bool PanelLayout::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) updateColumnWidth();
    return QWidget::event(event);
}

} // namespace quayline
