/*
 * Stacks a panel's widgets in one column and limits its width.
 */
#include "dock/cells/PanelLayout.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

PanelLayout::PanelLayout(PanelSpacingMetrics spacingMetrics, double width, double maxWidth, QList<QWidget*> content,
                         QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const int spacing = int(std::lround(spacingMetrics.spacing));
    layout->setSpacing(spacing);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (QWidget* widget : content)
        layout->addWidget(widget);
    // The maximum is never below the minimum: a width of 300 with a menu width of 250 gives 300
    // for both, and the passed maximum is then ignored.
    const double widest = spacingMetrics.menuMaxWidth ? std::max(*spacingMetrics.menuMaxWidth, width) : maxWidth;
    setMinimumWidth(int(std::lround(width)));
    setMaximumWidth(int(std::lround(std::max(widest, width))));
}

} // namespace quayline
