/*
 * Asks the hover sources below the root for their tooltips, merges the answers and signals a
 * changed result. A source counts only if this is its nearest collector, so a nested panel with
 * its own collector keeps its requests to itself.
 */
#include "kit/TooltipAnchorCollector.h"

#include "kit/HoverNamePillSource.h"

namespace quayline {

TooltipAnchorCollector::TooltipAnchorCollector(QWidget* root)
    : QObject(root)
    , m_root(root) {}

TooltipAnchorCollector* TooltipAnchorCollector::above(const QWidget* widget) {
    // Looks at direct children only; a deeper search would find collectors of sibling branches.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* collector = w->findChild<TooltipAnchorCollector*>(QString(), Qt::FindDirectChildrenOnly))
            return collector;
    return nullptr;
}

void TooltipAnchorCollector::refresh() {
    // The root may already be going while this child of it still exists.
    if (!m_root) return;
    std::optional<TooltipData> collected = TooltipAnchorPref::defaultValue();
    // findChildren lists the tree depth first, in the order the widgets were added.
    for (const HoverNamePillSource* source : m_root->findChildren<HoverNamePillSource*>())
        if (above(source->view()) == this) TooltipAnchorPref::reduce(collected, source->tooltip(m_root));
    if (collected == m_tooltip) return;
    m_tooltip = std::move(collected);
    Q_EMIT tooltipChanged(m_tooltip);
}

} // namespace quayline
