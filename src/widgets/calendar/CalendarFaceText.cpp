/*
 * Fits short texts into the small space of a calendar tile by shrinking the font, wrapping, and
 * cutting the last line. height and paint both pick the font with fittedFont and wrap with
 * breakLines, so a height asked for one width matches what paint draws in a rectangle of that
 * width.
 */
#include "widgets/calendar/CalendarFaceText.h"

#include "core/ScaledFont.h"
#include "core/SharedFormatting.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>
#include <QTimeZone>

#include <cmath>

namespace quayline {

namespace {

// `start` is the line's offset in the full text, kept so that breakLines can cut the last line
// again from there.
struct Line {
    QString text;
    double width = 0;
    int start = 0;
};

// The text broken into lines of `width`, the last allowed line cut with an ellipsis when text remains.
QList<Line> breakLines(const QString& text, const QFont& font, double width, int maxLines, bool* overflows) {
    QList<Line> lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool more = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, width));
        // One line beyond the limit is created just to learn that text remains; it is not kept.
        if (lines.size() == maxLines) {
            more = true;
            break;
        }
        lines.append(
            {text.mid(line.textStart(), line.textLength()).trimmed(), line.naturalTextWidth(), line.textStart()});
    }
    layout.endLayout();
    if (overflows) *overflows = more;
    if (more && !lines.isEmpty()) {
        const QFontMetricsF metrics(font);
        Line& last = lines.last();
        // Elides everything from the last line's start, not just its own words, so the ellipsis
        // stands for the text that was left out.
        last.text = metrics.elidedText(text.mid(last.start).simplified(), Qt::ElideRight, width);
        last.width = metrics.horizontalAdvance(last.text);
    }
    return lines;
}

QFont scaled(QFont font, double scale) {
    // Pixels rounded down, so a text shrunk to fit never grows back by rounding.
    if (font.pixelSize() > 0) return fontAtPixels(font, std::floor(font.pixelSize() * scale));
    return scaledFont(font, scale);
}

} // namespace

QString shortTimeText(const QDateTime& date, const QDateTime& now) {
    return shortTimeText(date.toTimeZone(now.timeZone()).time());
}

QFont FaceTextBlock::fittedFont(double width) const {
    // Tries steps of 0.05 from full size: a minimum of 0.9 tries 1, 0.95 and 0.9. The small
    // tolerance keeps the last step from being lost to floating-point error.
    for (double scale = 1; scale >= minimumScale - 1e-9; scale -= 0.05) {
        const QFont candidate = scaled(font, scale);
        bool overflows = false;
        const QList<Line> lines = breakLines(text, candidate, width, maxLines, &overflows);
        bool fits = !overflows;
        for (const Line& line : lines)
            fits = fits && line.width <= width + 0.5;
        if (fits) return candidate;
    }
    // Nothing fitted, so the smallest size is used and breakLines cuts the text.
    return scaled(font, minimumScale);
}

double FaceTextBlock::height(double width) const {
    const QFont shown = fittedFont(width);
    // Counts at least one line, so the block never reports a height of zero lines.
    const qsizetype lines = std::max<qsizetype>(1, breakLines(text, shown, width, maxLines, nullptr).size());
    return lines * QFontMetricsF(shown).height();
}

double FaceTextBlock::idealWidth() const {
    return QFontMetricsF(font).horizontalAdvance(text);
}

void FaceTextBlock::paint(QPainter& painter, const QRectF& rect, const QColor& colour) const {
    const QFont shown = fittedFont(rect.width());
    const QFontMetricsF metrics(shown);
    painter.setFont(shown);
    painter.setPen(colour);
    double y = rect.top();
    for (const Line& line : breakLines(text, shown, rect.width(), maxLines, nullptr)) {
        // The first line is drawn even in a rectangle too low for it; a later one only if it fits,
        // with half a pixel of tolerance for rounding.
        if (y + metrics.height() > rect.bottom() + 0.5 && y > rect.top()) break;
        const QString drawn = metrics.elidedText(line.text, Qt::ElideRight, rect.width());
        painter.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()),
                         (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, drawn);
        y += metrics.height();
    }
}

} // namespace quayline
