/*
 * Measures preview cards and cuts them into rows of indices, keeping no state between calls.
 * flowGridLayout sizes each card through cardSize, takes the largest width and height as a common
 * cell to decide how many cards go in a row, then measures the rows it got with the cards' real
 * sizes. flowGridRowItems turns such rows into window ids with horizontal centres. It sizes the
 * cards again from the previews, so the rows must come with the list they were computed from.
 */
#include "panels/previews/WindowPreviewPanelFlowGrid.h"

#include "panels/previews/PreviewCardControlBar.h"
#include "panels/previews/PreviewCardRules.h"

#include <algorithm>
#include <cmath>

namespace quayline::WindowPreviewPanelFlowGrid {

namespace {

// Stands in for a real picture's proportions when there are no previews: a cardWidth of 320 gives
// a cell 200 high.
constexpr double imageHeightShare = 0.625;

// A bar above or below the picture, holding what the positions put on it: its height and the gap to the picture.
double barRoom(const WindowPreview& preview, const PreviewConfiguration& configuration, bool top) {
    using Bar = PreviewCardControlBar;
    // Only `hidden` gives up the buttons' room. Any other visibility keeps it, so the measured
    // height does not depend on whether the buttons show at the moment.
    const bool buttonsCount = !PreviewCardRules::cardButtonActions(preview, configuration).empty() &&
                              configuration.buttonVisibility != PreviewElementVisibility::hidden;
    // The switcher's app header fills the title slot whatever the title settings say; otherwise a
    // title must exist, be switched on and not be hidden.
    const bool titleCounts = PreviewCardRules::showsSwitcherAppHeader(configuration) ||
                             (PreviewCardRules::displayTitle(preview, configuration) && configuration.showTitle &&
                              configuration.titleVisibility != PreviewElementVisibility::hidden);
    // Comparing with `top` puts each element on exactly one side, so the two calls in cardSize
    // never count it twice.
    const bool buttons = buttonsCount && Bar::isTop(configuration.buttonPosition) == top;
    const bool title = titleCounts && Bar::isTop(configuration.titlePosition) == top;
    // Without a bar the gap to the picture goes too.
    if (!buttons && !title) return 0;
    return Bar::controlBarHeight(configuration, preview, buttons, false, title, false) + barGap;
}

double rowWidth(const QList<int>& row, const QList<QSizeF>& sizes) {
    double width = 0;
    for (int index : row)
        width += sizes[index].width();
    // Gaps lie only between cards: three cards of 100 take 300 + 2 * 12 = 324. The lower bound
    // keeps an empty row at 0 instead of -12.
    return width + spacing * std::max<qsizetype>(0, row.size() - 1);
}

double rowHeight(const QList<int>& row, const QList<QSizeF>& sizes) {
    double height = 0;
    for (int index : row)
        height = std::max(height, sizes[index].height());
    return height;
}

QList<QSizeF> cardSizes(const QList<WindowPreview>& previews, const PreviewConfiguration& configuration) {
    QList<QSizeF> sizes;
    sizes.reserve(previews.size());
    for (const WindowPreview& preview : previews)
        sizes.append(cardSize(preview, configuration));
    return sizes;
}

// Cuts the indices 0 to count - 1 into runs, the last one possibly shorter: 7 by 3 gives 0-2, 3-5
// and 6. The length must be at least 1, or the loop would not advance.
QList<QList<int>> runsOf(int count, int length) {
    QList<QList<int>> rows;
    for (int start = 0; start < count; start += length) {
        QList<int> row;
        for (int index = start; index < std::min(count, start + length); ++index)
            row.append(index);
        rows.append(row);
    }
    return rows;
}

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

QSizeF cardSize(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    const QSizeF image = PreviewCardRules::cardImageSize(preview, configuration);
    double height = image.height() + 2 * cardPadding;
    // Embedded controls add no height of their own, so the card is then just the picture and its
    // padding.
    if (!configuration.embedControls)
        height += barRoom(preview, configuration, true) + barRoom(preview, configuration, false);
    return {image.width() + 2 * cardPadding, height};
}

double maxViewportWidthLimit(const Inputs& inputs) {
    // A given width wins over the screen but not over the minimum: 60 becomes 100.
    if (inputs.maxViewportWidth) return std::max(*inputs.maxViewportWidth, minimumViewportWidth);
    const double screenWidth = inputs.visibleFrame ? inputs.visibleFrame->width() : fallbackScreenWidth;
    // On a screen 1000 wide a grid may take 896 and a strip 964.
    const double limit = inputs.layout == WindowPreviewPanelLayout::grid ? 0.92 * screenWidth - 24 : screenWidth - 36;
    return std::max(limit, minimumViewportWidth);
}

Measurement flowGridLayout(const QList<WindowPreview>& previews, const Inputs& inputs) {
    const PreviewConfiguration& configuration = inputs.configuration;
    const int count = int(previews.size());
    const QList<QSizeF> sizes = cardSizes(previews, configuration);
    // With no previews the cell comes from the settings, and its width later becomes the width of
    // the empty panel.
    double cellW = count ? 0 : configuration.cardWidth;
    double cellH = count ? 0 : imageHeightShare * configuration.cardWidth;
    for (const QSizeF& size : sizes) {
        cellW = std::max(cellW, size.width());
        cellH = std::max(cellH, size.height());
    }
    cellW = std::max(cellW, 1.0);
    cellH = std::max(cellH, 1.0);

    const double maxW = maxViewportWidthLimit(inputs);
    const double screenHeight = inputs.visibleFrame ? inputs.visibleFrame->height() : fallbackScreenHeight;
    // A card taller than the screen share raises the limit, so one whole row always fits.
    const double maxH = std::max({screenHeightShare * screenHeight, cellH, 1.0});
    // n cards need n - 1 gaps, hence one extra spacing on both sides of the division: with 896
    // available and cells of 212, 908 / 224 gives 4. The result is 0 when a single cell is too
    // wide, which the branches below have to cope with.
    const int colsFit = int((maxW + spacing) / (cellW + spacing));
    const int rowsFit = std::max(1, int((maxH + spacing) / (cellH + spacing)));
    const int tracks = configuration.maxGridTracks;

    Measurement result;
    if (count > 0) {
        if (configuration.gridScrollDirection == PreviewPanelScrollDirection::horizontal) {
            // Everything fits side by side, so one row is enough and the track setting is not
            // consulted.
            if (colsFit >= count) {
                result.rows = runsOf(count, count);
            } else {
                // A track setting below 1 sets no number of its own, and what fits the screen
                // takes its place, even with ignoresScreenLimit.
                const int limit = tracks >= 1 ? tracks : rowsFit;
                int rows = configuration.ignoresScreenLimit ? std::min(count, limit)
                                                            : std::min({count, rowsFit, limit});
                rows = std::max(rows, 1);
                const int perRow = std::max(1, ceilDiv(count, rows));
                // Rounding up the cards per row can fill fewer rows than planned: 5 cards in 4
                // rows make 2 per row, which fills 3. The final length is worked out from the rows
                // really filled, here 2, 2 and 1.
                const int filled = ceilDiv(count, perRow);
                result.rows = runsOf(count, ceilDiv(count, std::min(rows, filled)));
            }
        } else {
            const int fit = std::max(colsFit, 1);
            const int limit = tracks >= 1 ? tracks : fit;
            // With 10 cards, 4 fitting and 3 tracks, the rows are 3, 3, 3 and 1. With
            // ignoresScreenLimit, 6 tracks give 6 columns although only 4 fit.
            int columns = configuration.ignoresScreenLimit ? std::min(count, limit) : std::min({count, fit, limit});
            result.rows = runsOf(count, std::max(columns, 1));
        }
    }

    double contentWidth = result.rows.isEmpty() ? cellW : 0;
    double contentHeight = 0;
    for (const QList<int>& row : result.rows) {
        contentWidth = std::max(contentWidth, rowWidth(row, sizes));
        contentHeight += rowHeight(row, sizes);
    }
    contentWidth += 2 * gridPadding;
    contentHeight += spacing * std::max<qsizetype>(0, result.rows.size() - 1) + 2 * gridPadding;
    if (configuration.ignoresScreenLimit) {
        result.width = contentWidth;
        result.height = contentHeight;
    } else {
        // The width limit applies to the padded content, while the height limit covers the rows
        // alone and gets the padding on top.
        result.width = std::min(maxW, contentWidth);
        result.height = std::min(contentHeight, maxH + 2 * gridPadding);
    }
    return result;
}

PreviewPanelRows flowGridRowItems(const QList<WindowPreview>& previews, const QList<QList<int>>& rows,
                                  const PreviewConfiguration& configuration) {
    const QList<QSizeF> sizes = cardSizes(previews, configuration);
    QList<QList<int>> kept;
    for (const QList<int>& row : rows) {
        // Indices outside the previews are dropped before they are used to look up sizes. A row
        // emptied this way stays as an empty line, so row numbers keep matching the input.
        QList<int> inRange;
        for (int index : row)
            if (index >= 0 && index < previews.size()) inRange.append(index);
        kept.append(inRange);
    }
    double widest = 0;
    for (const QList<int>& row : kept)
        widest = std::max(widest, rowWidth(row, sizes));
    const bool centred = configuration.gridScrollDirection == PreviewPanelScrollDirection::vertical;
    PreviewPanelRows items;
    for (const QList<int>& row : kept) {
        // Positions count from the left edge of the widest row, without the grid's padding. Beside
        // a row of 324, a lone card of 100 starts at 112 and has its centre at 162.
        double x = centred ? (widest - rowWidth(row, sizes)) / 2 : 0;
        QList<PreviewPanelRowLayoutItem> line;
        for (int index : row) {
            line.append({previews[index].windowId, x + sizes[index].width() / 2});
            x += sizes[index].width() + spacing;
        }
        items.append(line);
    }
    return items;
}

QString rowIdentifier(int row) {
    return QStringLiteral("window-preview-flow-row-") + QString::number(row);
}

} // namespace quayline::WindowPreviewPanelFlowGrid
