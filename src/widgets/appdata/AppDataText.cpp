/*
 * Trims and splits outside text, reads numbers out of script output, and draws or labels the
 * result at a scaled font. One line-break test serves both the white space trimming and the line
 * splitting, so the two agree on where a line ends. The functions keep no state between calls, and
 * the widgets they build come back without a parent, for the caller to place.
 */
#include "widgets/appdata/AppDataText.h"

#include "kit/WidgetGlyphTile.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quayline {

QFont scaledFont(WidgetTextStyle style, double dimension, QFont::Weight weight) {
    return widgetFont(scaledWidgetTextStyle(style, dimension), weight);
}

bool isAppDataLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString trimmedBlanksAndTabs(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

QString trimmedWhiteSpaceAndBreaks(const QString& text) {
    const auto white = [](QChar c) { return c.isSpace() || isAppDataLineBreak(c); };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && white(text[first]))
        ++first;
    while (last > first && white(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// The loop runs one step past the end so that a last line without a break is collected too. CR LF
// counts as two breaks, and the empty line between them is dropped: "a\r\n b" gives "a" and "b".
QStringList trimmedNonEmptyLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isAppDataLineBreak(text[at])) continue;
        const QString line = trimmedBlanksAndTabs(text.mid(start, at - start));
        if (!line.isEmpty()) lines.append(line);
        start = at + 1;
    }
    return lines;
}

std::optional<double> scriptSeconds(QString text) {
    // "1,5" reads as 1.5, while "1.234,5" becomes "1.234.5" and gives nothing.
    text.replace(u',', u'.');
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QWidget* readingProgressRow() {
    auto* waiting = new QWidget;
    auto* layout = new QHBoxLayout(waiting);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* progress = new QProgressBar;
    // An empty range makes the bar a busy indicator with no percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(16, 16);
    layout->addStretch(1);
    layout->addWidget(progress);
    layout->addStretch(1);
    return waiting;
}

double drawFittedText(QPainter& painter, const QString& text, const QFont& font, const QRectF& rect, int maxLines,
                      WidgetForeground level, Qt::Alignment alignment, const QPalette& palette) {
    WidgetGlyphTile::Text fitted = WidgetGlyphTile::fit(text, font, std::max(1.0, rect.width()), maxLines);
    // Measured with the fitted font, which may be smaller than the one asked for.
    const QFontMetricsF metrics(fitted.font);
    const double height =
        fitted.lines.isEmpty() ? 0 : metrics.height() + double(fitted.lines.size() - 1) * metrics.lineSpacing();
    // Only vertical centring is honoured; any other vertical alignment starts at the top of the
    // rect.
    const double top = (alignment & Qt::AlignVCenter) ? rect.center().y() - height / 2 : rect.top();
    fitted.rect = QRectF(rect.left(), top, rect.width(), height);
    fitted.alignment = alignment & Qt::AlignHorizontal_Mask;
    fitted.level = level;
    WidgetGlyphTile::paintText(painter, fitted, palette);
    return height;
}

QLabel* plainTextLabel(const QString& text, const QFont& font, WidgetForeground level, const QPalette& palette) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The colour is resolved once from the palette passed in, so a later palette change needs a
    // new colour set.
    QPalette own = label->palette();
    own.setColor(QPalette::WindowText, widgetForeground(palette, level));
    label->setPalette(own);
    return label;
}

} // namespace quayline
