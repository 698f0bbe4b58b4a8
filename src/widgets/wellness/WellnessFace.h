#pragma once

#include "kit/WidgetTextStyle.h"
#include "widgets/framework/BuiltInWidgetServices.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

// The clock and scheduler a face ticks on: the services' when given, else the installed platform's; both null
// when neither is there (the face then draws the present once per change).
struct WellnessTimers {
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;

    static WellnessTimers from(const BuiltInWidgetServices& services);
    bool isUsable() const { return clock && scheduler; }
};

// The installed platform's wall clock, else the system's.
QDateTime wellnessNow();

// A number option read rounded half away from zero and held to [lowest, highest]; absent, not a number or not
// finite gives `lowest`. Computed in double, so no option value overflows what is made of it.
qint64 boundedOption(const WidgetOptionValues& options, const QString& key, qint64 lowest, qint64 highest);

// A colour at an opacity.
QColor withOpacity(QColor colour, double opacity);

// One line of `text` in `font` shrunk down to `minimumScale` to fit the rectangle's width, elided past that.
void paintFittedLine(QPainter& painter, const QRectF& rect, const QString& text, QFont font, const QColor& colour,
                     Qt::Alignment alignment, double minimumScale);
// `text` wrapped at word boundaries (its own line breaks kept) into at most `maxLines` lines of the rectangle's
// width from its top, as many as its height holds; the last line shown ends in an ellipsis when text is left.
void paintWrappedLines(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                       const QColor& colour, int maxLines);
// How much of a text the two functions above lay out at most for `lines` lines of `width`; the length of the
// prefix the last of their calls laid out.
qsizetype shownTextLimit(double width, int lines);
qsizetype lastShownTextLength();
// The height of a line of the font.
double lineHeight(const QFont& font);

} // namespace quayline
