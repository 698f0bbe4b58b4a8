#pragma once

#include "widgets/audio/VoiceMemoModel.h"

#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// The round record badge of the face and the panel: a faint disc with a red dot, a red disc with a white stop
// square while recording, the crossed-out microphone when access is denied.
struct VoiceMemoBadge {
    bool isRecording = false;
    bool isDenied = false;
    double size = 0;

    void paint(QPainter& painter, const QRectF& square, const QPalette& palette) const;
};

// The "voiceMemo" face: the badge (with the running time while recording) in a square slot; with the status,
// the time and level bars or the memo count in a longer one, as a row (wide) or a column (tall). A plain
// drawing of a snapshot.
struct VoiceMemoView {
    enum class Kind { compact, wide, tall };

    struct Layout {
        Kind kind = Kind::compact;
        QRectF badge;
        std::optional<QRectF> elapsed;
        std::optional<QRectF> status;
        int statusLines = 1;
        std::optional<QRectF> count;
        std::optional<QRectF> bars;
        int barCount = 0;
        Qt::Orientation barAxis = Qt::Horizontal;
    };

    QSizeF size;
    bool isVertical = false;
    VoiceMemoSnapshot snapshot;

    static QColor red();

    // The slot is longer than 1.5 × its smaller side along the dock.
    static bool isElongated(const QSizeF& size, bool isVertical);
    // "Microphone access needed", "Recording" or "Record".
    static QString statusText(const VoiceMemoSnapshot& snapshot);
    // "%lld memo" / "%lld memos"; none without memos.
    static std::optional<QString> countText(int count);

    Kind kind() const;
    Layout layout() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
