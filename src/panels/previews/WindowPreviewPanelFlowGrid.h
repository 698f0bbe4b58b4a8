#pragma once

#include "model/PreviewConfiguration.h"
#include "panels/previews/PreviewPanelRowLayoutItem.h"
#include "panels/previews/WindowPreviewPanelLayout.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quayline {

// How the cards of a preview panel are cut into rows that fit the screen, computed from the settings and the
// pictures' pixel sizes alone, without laying out a view. Rows grow sideways (`horizontal`: the dock and Reride)
// or as a fixed number of columns downwards (`vertical`: the window switcher).
namespace WindowPreviewPanelFlowGrid {

constexpr double cardPadding = 6;
constexpr double barGap = 4;
constexpr double spacing = 12; // between cards and between rows
constexpr double gridPadding = 2;
constexpr double screenHeightShare = 0.72;
constexpr double fallbackScreenHeight = 700;
constexpr double fallbackScreenWidth = 800;
constexpr double minimumViewportWidth = 100;

struct Inputs {
    PreviewConfiguration configuration;
    WindowPreviewPanelLayout layout = WindowPreviewPanelLayout::strip;
    std::optional<double> maxViewportWidth;
    // Of the panel's screen, else of the main screen; none without any screen.
    std::optional<QRectF> visibleFrame;
};

struct Measurement {
    QList<QList<int>> rows; // indices into the previews, top row first
    double width = 0;
    double height = 0;

    bool operator==(const Measurement&) const = default;
};

QSizeF cardSize(const WindowPreview& preview, const PreviewConfiguration& configuration);
double maxViewportWidthLimit(const Inputs& inputs);
Measurement flowGridLayout(const QList<WindowPreview>& previews, const Inputs& inputs);
// What the panel reports through onRowLayoutChange: each card's window and centre, shorter rows centred in a
// vertical grid.
PreviewPanelRows flowGridRowItems(const QList<WindowPreview>& previews, const QList<QList<int>>& rows,
                                  const PreviewConfiguration& configuration);
// The identifier of a row, which the panel scrolls to.
QString rowIdentifier(int row);

} // namespace WindowPreviewPanelFlowGrid

} // namespace quayline
