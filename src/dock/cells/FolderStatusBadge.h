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
    void paint(QPainter& painter, const QRectF& iconRect) const;
};

} // namespace quayline
