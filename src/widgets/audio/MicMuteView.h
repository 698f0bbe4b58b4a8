#pragma once

#include "widgets/audio/MediaLevelBars.h"
#include "widgets/audio/MicMuteModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// The round microphone badge of the face and the panel: red and slashed while muted.
struct MicBadge {
    bool isMuted = false;
    double size = 0;

    void paint(QPainter& painter, const QRectF& square, const QPalette& palette) const;
};

// The "micMute" face: the badge alone in a square slot; with the status, the name and (when metering) level bars
// in a longer one, as a row (wide) or a column (tall). A plain drawing of a snapshot.
struct MicMuteView {
    enum class Kind { empty, compact, wide, tall };

    struct Layout {
        Kind kind = Kind::compact;
        QRectF badge;
        QRectF status;
        std::optional<QRectF> name;
        int nameLines = 0;
        std::optional<QRectF> bars;
        int barCount = 0;
        Qt::Orientation barAxis = Qt::Horizontal;
    };

    QSizeF size;
    bool isVertical = false;
    MicMuteSnapshot snapshot;

    // " Microphone" at the end becomes " Mic", unless that is the whole name.
    static QString shortName(const QString& deviceName);
    // The slot is longer than 1.5 × its smaller side along the dock.
    static bool isElongated(const QSizeF& size, bool isVertical);

    Kind kind() const;
    Layout layout(const QFontMetricsF* tallNameMetrics = nullptr) const;
    // Bars show the level, 0 while muted; none without a level.
    std::optional<double> shownLevel() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
