#pragma once

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// Hours and minutes of `date` in the short time format of the current locale, in the time zone of `now`.
QString shortTimeText(const QDateTime& date, const QDateTime& now);

// `text` in `font` shrunk down to `minimumScale` until it fits `width` in at most `maxLines` lines, the last one
// cut with an ellipsis when it still doesn't. The height it takes at `width`.
struct FaceTextBlock {
    QString text;
    QFont font;
    int maxLines = 1;
    double minimumScale = 1;
    Qt::Alignment alignment = Qt::AlignLeft;

    QFont fittedFont(double width) const;
    double height(double width) const;
    double idealWidth() const;
    // Draws from the top of `rect`; the lines that do not fit its height are left out.
    void paint(QPainter& painter, const QRectF& rect, const QColor& colour) const;
};

} // namespace quayline
