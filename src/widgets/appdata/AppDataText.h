#pragma once

#include "kit/WidgetTextStyle.h"

#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class QLabel;
class QWidget;
class QPainter;

namespace quayline {

// The line breaks of clip titles and note snippets: LF, VT, FF, CR, NEL and the line and paragraph separators.
bool isAppDataLineBreak(QChar c);
// Trimmed of blanks and tabs at both ends (line breaks stay).
QString trimmedBlanksAndTabs(const QString& text);
// Trimmed of white space and line breaks at both ends.
QString trimmedWhiteSpaceAndBreaks(const QString& text);
// The lines of the text (split at every line break), each trimmed of blanks and tabs, the empty ones dropped.
QStringList trimmedNonEmptyLines(const QString& text);

// A number of seconds as a reading script writes it: a decimal comma allowed, an exponent too; the whole text (no
// blanks around it) and finite, or nothing.
std::optional<double> scriptSeconds(QString text);

// Lays `text` out in `rect` on at most `maxLines` lines, shrinking first, and draws it; the height it took.
double drawFittedText(QPainter& painter, const QString& text, const QFont& font, const QRectF& rect, int maxLines,
                      WidgetForeground level, Qt::Alignment alignment, const QPalette& palette);
// The font of a text style at a face of `dimension` points.
QFont scaledFont(WidgetTextStyle style, double dimension, QFont::Weight weight = QFont::Normal);
// The small progress indicator, centred, that a panel shows until its first reading.
QWidget* readingProgressRow();
// A label of outside text, shown as plain text, that lets clicks through to the row under it.
QLabel* plainTextLabel(const QString& text, const QFont& font, WidgetForeground level, const QPalette& palette);

} // namespace quayline
