#pragma once

#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/media/AppVolumeSnapshot.h"

#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace quayline {

// The "appVolume" widget's face in a dock slot: a ring with a speaker for the system output level and, in a
// slot long enough, the icons of the apps whose volume is changed or that are playing, each over a small level
// bar. Its shape picks one of three layouts. A plain drawing of a snapshot; the live view feeds it.
struct AppVolumeView {
    enum class Kind { compact, wide, tall };

    // Where the parts lie in a face of `size`.
    struct Layout {
        Kind kind = Kind::compact;
        QRectF ring;
        double iconSize = 0;
        std::vector<QRectF> icons; // one per row shown
        std::vector<QRectF> bars;  // below each icon
        // Without rows: the label pair of the wide layout, or the percent (and, in a long slot, the state and
        // the vertical level) of the tall one.
        QRectF percent;
        QRectF label;
        QRectF verticalLevel;
    };

    QSizeF size;
    bool isVertical = false;
    AppVolumeSnapshot snapshot;

    static AppVolumeView from(const BuiltInWidgetContext& context, AppVolumeSnapshot snapshot) {
        return {context.size, context.isVertical, std::move(snapshot)};
    }

    // The speaker of the ring and of the panel's mute buttons: slashed when muted or below 0.005, else one, two
    // or three waves at the thirds.
    static QString speakerSymbol(bool muted, double level);
    // Not bypassed, and playing or away from 100 %: the playing ones first, each group in snapshot order.
    std::vector<AppVolumeRow> tileRows() const;
    Kind kind() const;
    Layout layout() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
