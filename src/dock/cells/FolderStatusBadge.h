#pragma once

#include "dock/cells/FolderAccessState.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// The round badge on a pinned folder that cannot be read: a lock when reading was refused, a question mark when
// the folder is gone.
struct FolderStatusBadge {
    FolderAccessState state = FolderAccessState::missing;
    double iconSize = 48; // points
    double textSize = 12; // the dock's adornment text size, points

    // The badge's side: 0.35 of the icon, at least 14, 23 or the text size plus 5, by the text size.
    double diameter() const;
    // The side of the square the glyph is fitted into.
    double glyphSide() const { return 0.55 * diameter(); }
    // "lock.fill", "questionmark"; empty for an accessible folder, which shows no badge.
    QString symbolName() const;
    // The badge's frame in the bottom trailing corner of `iconRect`.
    QRectF frameIn(const QRectF& iconRect) const;
    // `presence` 0 ... 1 is how far the badge has come in: it grows from nothing about its centre as it fades in.
    void paint(QPainter& painter, const QRectF& iconRect, double presence = 1) const;

    // The badge's entrance and exit: `presence` eases in and out over `transitionDuration`, from wherever it was.
    class Transition {
    public:
        static constexpr double transitionDuration = 0.35; // seconds
        // Returns whether this changed where the badge is going.
        bool setShown(bool shown, double now);
        bool isShown() const { return m_shown; }
        double presence(double now) const;
        bool isMoving(double now) const { return now - m_start < transitionDuration; }

    private:
        bool m_shown = false;
        double m_from = 0;
        double m_start = -transitionDuration;
    };
};

} // namespace quayline
