#pragma once

#include "widgets/audio/BackgroundSound.h"

#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

class BackgroundSoundsModel;

// What the background sounds face and panel draw, copied from the model at every paint. While the sounds are
// off it names the sound a click turns on: the preferred one, else the system's.
struct BackgroundSoundsSnapshot {
    bool isAvailable = false;
    bool isEnabled = false;
    double volume = 0.5;
    std::optional<BackgroundSound> sound;

    static BackgroundSoundsSnapshot of(const BackgroundSoundsModel* model, std::optional<BackgroundSound> preferred);
    bool operator==(const BackgroundSoundsSnapshot&) const = default;
};

// The round sound badge: the accent with a white symbol while on, a faint disc with a grey one while off.
struct BackgroundSoundsBadge {
    std::optional<BackgroundSound> sound;
    bool isEnabled = false;

    void paint(QPainter& painter, const QRectF& square, const QPalette& palette) const;
};

// The "backgroundSounds" face: the badge alone in a square slot; with the title and status in a longer one, as
// a row (wide) or a column (tall), and the volume where the slot is very long. A plain drawing of a snapshot.
struct BackgroundSoundsView {
    enum class Kind { unavailable, compact, wide, tall };

    struct Layout {
        Kind kind = Kind::compact;
        QRectF badge;
        std::optional<QRectF> title;
        int titleLines = 0;
        std::optional<QRectF> status;
        std::optional<QRectF> speaker;
        std::optional<QRectF> volumeBar;   // wide: a horizontal bar
        std::optional<QRectF> volumeLevel; // tall: a vertical gauge
    };

    QSizeF size;
    bool isVertical = false;
    BackgroundSoundsSnapshot snapshot;

    static QString speakerSymbol(double volume);

    Kind kind() const;
    Layout layout() const;
    QString title() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
