#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace quayline {

// Not completed, and due before now (at its time) or before the day of now (all day).
bool reminderIsOverdue(const CalendarFamilyReminder& reminder, const QDateTime& now);
// The due text of a reminder; `shortForm` for the dock faces.
QString reminderDueLabel(const CalendarFamilyReminder& reminder, const QDateTime& now, bool shortForm);
// The widget's orange, shared by the faces and the panel.
QColor remindersAccent();

// The reminders tile's face as drawn from what its loader holds: the placeholder until access and the first load,
// the list-not-found state, the next reminder, or the count of what is due today or within the week.
struct RemindersView {
    enum class Layout { compact, wide, tall };

    QSizeF size;
    bool isVertical = false;
    RemindersStyle style = RemindersStyle::today;
    QList<CalendarFamilyReminder> items;
    QDateTime now;
    CalendarFamilyAccess access = CalendarFamilyAccess::unknown;
    bool hasLoaded = false;
    bool listMissing = false;

    static Layout layout(QSizeF size, bool isVertical);
    // Longer along the dock than 2.5 times the shorter side.
    static bool isVeryLong(QSizeF size, bool isVertical);
    // The rows the tall and wide count faces have room for; at least one.
    static int tallRowCount(double height, double m);
    static int wideRowCount(double height, double m, bool veryLong);
    // The counted list: within the week for "agenda", else due today; completed ones left out.
    QList<CalendarFamilyReminder> counted() const;
    QList<CalendarFamilyReminder> overdue() const;

    static QString unitText(RemindersStyle style);
    static QString allDoneText();
    static QString lateText(qsizetype count);

    void paint(QPainter& painter, const QPalette& palette) const;

private:
    void paintCount(QPainter& painter, const QPalette& palette) const;
    void paintNext(QPainter& painter, const QPalette& palette) const;
};

// A title that never breaks a word: wrapped when its longest word fits a line, else one word per line, each
// shrunk to fit, the first `lineLimit` words only.
struct RemindersWordSafeTitle {
    QString text;
    QFont font;
    int lineLimit = 3;

    static QStringList words(const QString& text);
    // The word of most characters, the first of equal ones; the whole text when it has no words.
    static QString longestWord(const QString& text);
    // Whether the wrapped form is shown at `width`.
    bool wraps(double width) const;
    double height(double width) const;
    void paint(QPainter& painter, const QRectF& rect, const QColor& colour) const;
};

} // namespace quayline
