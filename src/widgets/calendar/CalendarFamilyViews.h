#pragma once

#include "kit/WidgetEmptyState.h"
#include "kit/WidgetLayout.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/MeetingLink.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>

class QPainter;

namespace quayline {

// The small drawings every calendar face and panel shares, so that they all look and behave alike. Plain values,
// drawn from their fields, the settings and the clock value they are given. Main thread.

// The colour of an event's calendar: a bar `width` wide with round ends, as tall as it is given.
struct CalendarFamilyColorBar {
    QColor color;
    double width = 3;

    void paint(QPainter& painter, const QRectF& rect) const;
};

// A date as on a tear-off calendar: the abbreviated weekday in capitals in the accent colour above the day number,
// the two lines overlapping by one point. With `dim` the fonts grow with that slot width.
struct CalendarFamilyDateBlock {
    QDateTime date;
    std::optional<double> dim;
    QFont::Weight dayWeight = QFont::Normal;
    double weekdayMinimumScale = 1;
    double dayMinimumScale = 1;

    struct Layout {
        QRectF weekday;
        QRectF day;
        QFont weekdayFont;
        QFont dayFont;
    };

    QString weekdayText() const;
    QString dayText() const;
    QFont weekdayFont() const;
    QFont dayFont() const;
    // The two lines centred in the rectangle, each font shrunk to its width down to its minimum scale.
    Layout layout(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The face of a calendar or reminders widget with nothing else to draw: no access, still loading (the symbol
// alone at half opacity), or loaded and empty.
struct CalendarFamilyPlaceholder {
    CalendarFamilyAccess access = CalendarFamilyAccess::unknown;
    bool hasLoaded = false;
    CalendarFamilyApp entity = CalendarFamilyApp::calendar; // events or reminders
    QString emptySymbol;
    QString emptyMessage;
    WidgetLayout layout;

    WidgetEmptyState emptyState() const;
    double opacity() const;
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const;
};

// Icon and title side by side, `spacing` apart.
struct CalendarFamilyCompactLabelStyle {
    double spacing = 4;

    // The icon is a square as tall as the font's line.
    QSizeF size(const QString& title, const QFont& font) const;
    void paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& symbol,
               const QString& title, const QFont& font, const QColor& color) const;
};

// How a calendar face lays out in its slot: m is the smaller side, the length runs along the dock; compact while
// the length is at most 1.5 × m, tall when longer and the height exceeds 1.2 × the width, else wide; very long past
// 2.5 × m.
struct CalendarFamilyFaceShape {
    enum class Kind { compact, wide, tall };

    Kind kind = Kind::compact;
    double m = 0;
    bool veryLong = false;

    static CalendarFamilyFaceShape of(const QSizeF& size, bool isVertical);
};

// The user's accent colour (customAccentColor), else the desktop's, read at every call.
QColor calendarFamilyAccentColor();

inline constexpr QLatin1StringView calendarFamilyRemindersAppIdentifier{"com.apple.reminders"};

// The bundle identifier of a family application: the chosen or default calendar application (the system
// calendar's identifier when none resolves), or the reminders application where it is installed, else the
// calendar application's.
QString calendarFamilyAppBundleIdentifier(CalendarFamilyApp app);

// The symbol of a call's provider.
QString meetingProviderSymbol(MeetingProvider provider);

// Hour and minute in the current locale, never with a day-period marker.
QString compactClockTime(const QDateTime& date);

// The point sizes of the text styles that widgets scale.
const std::map<WidgetTextStyle, double>& textStylePointSizes();
// The line height of text of `style` in a slot `width` wide: 1.2 × the size of its scaled style, 15.6 when that
// style has no size in the table.
double scaledLineHeight(WidgetTextStyle style, double width);

} // namespace quayline
