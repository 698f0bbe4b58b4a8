/*
 * Sizes and places one child widget: chosenWidth() clamps the width, and contentHeight() gives the
 * height the child needs at a width. The hints and heightForWidth() answer the surrounding layout,
 * while event() and resizeEvent() place the child. No QLayout is installed here, so this code has
 * to set the child's geometry itself.
 */
#include "widgets/framework/WidgetPanelWidthLayout.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace quayline {

WidgetPanelWidthLayout::WidgetPanelWidthLayout(double minWidth, double maxWidth, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_minWidth(minWidth)
    , m_maxWidth(maxWidth)
    , m_content(content) {
    if (m_content) m_content->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double WidgetPanelWidthLayout::chosenWidth(double proposed) const {
    // A proposal of NaN or infinity stands for the content's own hint.
    if (!std::isfinite(proposed)) proposed = m_content ? m_content->sizeHint().width() : 0;
    // With limits 200 and 300, 150 gives 200 and 400 gives 300. With crossed limits 200 and 100,
    // the upper end is raised to 200, so the result is 200.
    return std::min(std::max(m_minWidth, m_maxWidth), std::max(m_minWidth, proposed));
}

void WidgetPanelWidthLayout::setWidths(double minWidth, double maxWidth) {
    if (minWidth == m_minWidth && maxWidth == m_maxWidth) return;
    m_minWidth = minWidth;
    m_maxWidth = maxWidth;
    updateGeometry();
}

int WidgetPanelWidthLayout::contentHeight(int width) const {
    if (!m_content) return 0;
    if (m_content->hasHeightForWidth()) return m_content->heightForWidth(width);
    // Content that does not trade height for width keeps its hinted height, whatever the width.
    return m_content->sizeHint().height();
}

QSize WidgetPanelWidthLayout::sizeHint() const {
    if (!m_content) return {0, 0};
    const int width = int(std::lround(chosenWidth(m_content->sizeHint().width())));
    return {width, contentHeight(width)};
}

QSize WidgetPanelWidthLayout::minimumSizeHint() const {
    if (!m_content) return {0, 0};
    // The height belongs to the narrowest width, which for wrapping text is the tallest case.
    const int width = int(std::lround(chosenWidth(m_minWidth)));
    return {width, contentHeight(width)};
}

int WidgetPanelWidthLayout::heightForWidth(int width) const {
    if (!m_content) return 0;
    return contentHeight(int(std::lround(chosenWidth(width))));
}

bool WidgetPanelWidthLayout::event(QEvent* event) {
    // The content's wishes changed: place it again and ask the panel to measure again.
    if (event->type() == QEvent::LayoutRequest) {
        // The request need not lead to a resize of this widget, so the content is placed here as
        // well as in resizeEvent().
        if (m_content) m_content->setGeometry(0, 0, width(), contentHeight(width()));
        updateGeometry();
    }
    return QWidget::event(event);
}

void WidgetPanelWidthLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content) m_content->setGeometry(0, 0, width(), contentHeight(width()));
}

} // namespace quayline
