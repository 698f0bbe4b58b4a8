#pragma once

#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/calendar/MeetingLink.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// The square mark of a call's provider: a rounded square in the provider's colour with its glyph in white.
struct MeetingProviderBadge {
    MeetingProvider provider = MeetingProvider::zoom;
    double size = 20;

    double cornerRadius() const { return 0.26 * size; }
    // The glyph's box, within a badge at `origin`.
    QRectF glyphBox(const QPointF& origin = {}) const;
    QString glyph() const;
    void paint(QPainter& painter, const QPointF& origin) const;
};

// The "nextMeeting" face: the next video call's badge with how soon it starts, its title and time as the slot has
// room, and a "Join" pill in a very long slot when it can be joined; the placeholder without a call. A plain
// drawing of a state at a time.
struct NextMeetingView {
    enum class Kind { placeholder, compact, wide, tall };

    struct Line {
        QString text;
        QFont font;
        QColor color;
        QRectF rect;
        int maxLines = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString symbol; // drawn before the text in the compact label style
        double symbolSpacing = 0;
    };

    struct Layout {
        Kind kind = Kind::placeholder;
        std::optional<MeetingProvider> provider;
        QRectF badge;
        QList<Line> lines;
        std::optional<QRectF> pill;
        bool joinable = false;
    };

    QSizeF size;
    bool isVertical = false;
    CalendarFamilyEventState state;
    QDateTime now;

    Layout layout(const QPalette& palette) const;
    void paint(QPainter& painter, const QPalette& palette) const;
    static QString joinPillText();
};

} // namespace quayline
