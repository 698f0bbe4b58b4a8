#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/system/SystemMetricRecords.h"

#include <QColor>
#include <QPalette>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// The rounded history chart of faces and panels: a faint card, the series as a filled line over it (one value is a
// flat line), an optional second series as a plain line, and "Collecting…" while there is no value yet.
struct SystemChart {
    std::vector<double> values;
    QColor tint;
    std::optional<double> maxValue;
    std::optional<std::vector<double>> secondary;
    QColor secondaryTint;

    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
    // The placeholder is shown from 36 × 12 up.
    static bool showsPlaceholder(const QSizeF& size) { return size.width() >= 36 && size.height() >= 12; }
};

// One bar per processor, rising from the bottom: orange from 0.75, red from 0.9, else the tint.
struct SystemCoreBars {
    std::vector<double> values;
    QColor tint;

    static double spacing(double width, std::size_t count);
    static double barWidth(double width, std::size_t count);
    static QColor barColor(double value, const QColor& tint);
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The coloured parts side by side over a faint track, in a capsule.
struct SystemSegmentBar {
    std::vector<SystemMetricSegment> segments;
    double thickness = 4;

    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The dock face of the processor, memory and temperature widgets: a gauge ring or a history chart, in the square,
// tall or wide arrangement of the slot.
struct SystemMetricView {
    SystemMetricDisplay display;
    SystemMetricStyle style = SystemMetricStyle::gauge;
    WidgetLayout layout;

    // Whether the larger arrangements draw their accessory: when the slot's length along the dock exceeds 2.5
    // short sides.
    bool showsAccessory() const;
    // The accessory column of a wide gauge: 0.36 × the width.
    double accessoryColumnWidth() const { return 0.36 * layout.size.width(); }
    // The accessory's height in the wide gauge: less when the caption is shown under it (from a 60-point side).
    bool showsCaption() const;
    double segmentThickness() const;
    // Whether painting `other` draws what this draws: the parts its arrangement shows are equal, the ring's share
    // to a 2048th of a turn (well under a pixel of its arc), so a figure that did not change repaints nothing.
    bool drawsSameAs(const SystemMetricView& other) const;

    void paint(QPainter& painter, const QPalette& palette) const;

private:
    // The display with what this arrangement does not draw left empty.
    SystemMetricDisplay drawnDisplay() const;
};

} // namespace quayline
