/*
 * Computes the joint size of two boxes stacked along one axis and where each lies in it. Lengths
 * add up along the stacking axis and the larger one counts across it. Both rectangles are relative
 * to the top-left corner of the joint size.
 */
#include "dock/icon/DockIconIndicatorLayout.h"

#include <algorithm>

namespace quayline {

DockIconIndicatorLayout::Result DockIconIndicatorLayout::layout(DockPosition position, const QSizeF& content,
                                                                const QSizeF& indicator) {
    Result result;
    if (isHorizontal(position)) {
        const double width = std::max(content.width(), indicator.width());
        result.size = {width, content.height() + indicator.height()};
        // The narrower box gets the margin: content 40 wide with an indicator 48 wide starts at x
        // = 4, the indicator at 0.
        const double contentX = (width - content.width()) / 2;
        const double indicatorX = (width - indicator.width()) / 2;
        const bool indicatorFirst = position == DockPosition::top;
        result.content = {QPointF(contentX, indicatorFirst ? indicator.height() : 0), content};
        result.indicator = {QPointF(indicatorX, indicatorFirst ? 0 : content.height()), indicator};
    } else {
        const double height = std::max(content.height(), indicator.height());
        result.size = {content.width() + indicator.width(), height};
        const double contentY = (height - content.height()) / 2;
        const double indicatorY = (height - indicator.height()) / 2;
        const bool indicatorFirst = position == DockPosition::left;
        result.content = {QPointF(indicatorFirst ? indicator.width() : 0, contentY), content};
        result.indicator = {QPointF(indicatorFirst ? 0 : content.width(), indicatorY), indicator};
    }
    return result;
}

} // namespace quayline
