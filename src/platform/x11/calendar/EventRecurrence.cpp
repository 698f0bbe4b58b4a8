#include "platform/x11/calendar/EventRecurrence.h"

#include <libecal/libecal.h>

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <vector>

namespace platform::x11 {

namespace {

// Steps of a rule that may be taken before the range without an occurrence there.
constexpr int mostStepsBeforeRange = 100000;

QString joinedId(const QString& sourceId, const char* componentId) {
    return sourceId + u'/' + QString::fromUtf8(componentId ? componentId : "");
}

std::optional<QString> textOf(const char* text) {
    if (!text) return std::nullopt;
    return QString::fromUtf8(text);
}

std::optional<QUrl> urlOf(ICalComponent* component) {
    ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY);
    if (!property) return std::nullopt;
    std::optional<QUrl> url;
    if (const char* text = i_cal_property_get_url(property); text && *text) url = QUrl(QString::fromUtf8(text));
    g_object_unref(property);
    return url;
}

// Gives a time that its property names a TZID of the zone itself: libical finds only the zones of a calendar it
// parsed whole, and the server hands over its events without their calendar.
ICalTime* zoned(ICalTime* time, ICalProperty* property, const ZoneLookup& zones) {
    if (!time || !property || i_cal_time_is_utc(time) || i_cal_time_is_date(time) || i_cal_time_get_timezone(time))
        return time;
    ICalParameter* tzid = i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER);
    if (!tzid) return time;
    if (const char* name = i_cal_parameter_get_tzid(tzid); name && *name)
        if (ICalTimezone* zone = zones ? zones(name) : builtInZone(name)) i_cal_time_set_timezone(time, zone);
    g_object_unref(tzid);
    return time;
}

ICalTime* propertyTime(ICalComponent* component, ICalPropertyKind kind, ICalTime* (*read)(ICalProperty*),
                       const ZoneLookup& zones) {
    ICalProperty* property = i_cal_component_get_first_property(component, kind);
    if (!property) return nullptr;
    ICalTime* time = zoned(read(property), property, zones);
    g_object_unref(property);
    return time;
}

// Adds an occurrence whose times are set, with the component's details.
void appendOccurrence(ICalComponent* component, Calendars::Event event, EventsCollection& collection) {
    event.id = joinedId(collection.calendar.id, i_cal_component_get_uid(component));
    event.calendar = collection.calendar;
    event.title = QString::fromUtf8(i_cal_component_get_summary(component));
    event.location = textOf(i_cal_component_get_location(component));
    event.url = urlOf(component);
    event.notes = textOf(i_cal_component_get_description(component));
    event.attendeeCount = i_cal_component_count_properties(component, I_CAL_ATTENDEE_PROPERTY);
    collection.events->append(std::move(event));
    ++collection.ofThisEvent;
}

bool isSavedInstance(ICalComponent* component) {
    ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_RECURRENCEID_PROPERTY);
    if (!property) return false;
    g_object_unref(property);
    return true;
}

bool replacedBySavedInstance(ICalComponent* component, const QDateTime& start, const EventsCollection& collection) {
    return collection.replaced && !collection.replaced->isEmpty() && !isSavedInstance(component) &&
           collection.replaced->contains(
               {QString::fromUtf8(i_cal_component_get_uid(component)), start.toSecsSinceEpoch()});
}

struct Span {
    QDateTime start;
    QDateTime end;
};

// What the component adds to and takes from its rule's occurrences: RDATE and EXDATE.
struct RuleExtras {
    std::vector<Span> added; // in order of start
    QSet<qint64> excludedStarts;
    QSet<QDate> excludedDays;
};

RuleExtras extrasOf(ICalComponent* component, qint64 length, const ZoneLookup& zones) {
    RuleExtras extras;
    for (ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_EXDATE_PROPERTY); property;) {
        bool isDate = false;
        ICalTime* time = zoned(i_cal_property_get_exdate(property), property, zones);
        const QDateTime when = dateTimeOf(time, &isDate);
        if (time) g_object_unref(time);
        if (when.isValid()) {
            if (isDate)
                extras.excludedDays.insert(when.date());
            else
                extras.excludedStarts.insert(when.toSecsSinceEpoch());
        }
        g_object_unref(property);
        property = i_cal_component_get_next_property(component, I_CAL_EXDATE_PROPERTY);
    }
    for (ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_RDATE_PROPERTY); property;) {
        ICalDatetimeperiod* value = i_cal_property_get_rdate(property);
        ICalTime* time = value ? zoned(i_cal_datetimeperiod_get_time(value), property, zones) : nullptr;
        Span span;
        if (time && !i_cal_time_is_null_time(time)) {
            span.start = dateTimeOf(time);
            span.end = span.start.addSecs(length);
        } else if (ICalPeriod* period = value ? i_cal_datetimeperiod_get_period(value) : nullptr) {
            ICalTime* start = zoned(i_cal_period_get_start(period), property, zones);
            ICalTime* end = zoned(i_cal_period_get_end(period), property, zones);
            span.start = dateTimeOf(start);
            span.end = dateTimeOf(end);
            if (!span.end.isValid() || span.end < span.start) {
                ICalDuration* duration = i_cal_period_get_duration(period);
                span.end = span.start.addSecs(duration ? std::max(0, i_cal_duration_as_int(duration)) : length);
                if (duration) g_object_unref(duration);
            }
            if (start) g_object_unref(start);
            if (end) g_object_unref(end);
            g_object_unref(period);
        }
        if (time) g_object_unref(time);
        if (value) g_object_unref(value);
        if (span.start.isValid()) extras.added.push_back(span);
        g_object_unref(property);
        property = i_cal_component_get_next_property(component, I_CAL_RDATE_PROPERTY);
    }
    std::stable_sort(extras.added.begin(), extras.added.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    return extras;
}

// Takes a rule's occurrences in order of start, merges in the added dates, leaves out the excluded ones, the ones a
// saved instance replaces and the ones outside the range, and adds the rest until a bound is reached.
class OccurrenceSink {
public:
    OccurrenceSink(ICalComponent* component, const QDateTime& rangeStart, const QDateTime& rangeEnd, RuleExtras extras,
                   EventsCollection& collection)
        : m_component(component)
        , m_rangeStart(rangeStart)
        , m_rangeEnd(rangeEnd)
        , m_extras(std::move(extras))
        , m_collection(collection) {}

    // The rule's next occurrence; false once no later one can be added.
    bool offer(const Span& occurrence) {
        while (m_nextAdded < m_extras.added.size() && m_extras.added[m_nextAdded].start < occurrence.start)
            if (!take(m_extras.added[m_nextAdded++])) return false;
        return take(occurrence);
    }
    // The added dates after the rule's last occurrence.
    void finish() {
        while (m_nextAdded < m_extras.added.size() && take(m_extras.added[m_nextAdded++])) {
        }
    }

private:
    bool take(const Span& span) {
        if (m_collection.isFull() || span.start >= m_rangeEnd) return false;
        if (span.start == m_lastStart) return true; // an added date the rule has too
        m_lastStart = span.start;
        if (m_extras.excludedStarts.contains(span.start.toSecsSinceEpoch()) ||
            m_extras.excludedDays.contains(span.start.toLocalTime().date()))
            return true;
        if (span.end <= m_rangeStart && span.start < m_rangeStart) return ++m_skipped < mostStepsBeforeRange;
        if (replacedBySavedInstance(m_component, span.start, m_collection)) return true;
        Calendars::Event event;
        event.start = span.start;
        event.end = span.end;
        appendOccurrence(m_component, std::move(event), m_collection);
        return !m_collection.isFull();
    }

    ICalComponent* m_component;
    QDateTime m_rangeStart;
    QDateTime m_rangeEnd;
    RuleExtras m_extras;
    EventsCollection& m_collection;
    std::size_t m_nextAdded = 0;
    QDateTime m_lastStart;
    int m_skipped = 0;
};

template <std::size_t size>
std::vector<int> listOf(ICalRecurrence* rule, gshort (*read)(ICalRecurrence*, guint), int maximum) {
    std::vector<int> values;
    for (guint index = 0; index < size; ++index) {
        const gshort value = read(rule, index);
        if (value == I_CAL_RECURRENCE_ARRAY_MAX) break;
        if (value >= 0 && value <= maximum) values.push_back(value);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The wall time `seconds` since the epoch in the zone (or the UTC or floating form) of `like`.
ICalTime* wallTimeLike(ICalTime* like, qint64 seconds) {
    if (i_cal_time_is_utc(like))
        return i_cal_time_new_from_timet_with_zone(time_t(seconds), FALSE, i_cal_timezone_get_utc_timezone());
    if (ICalTimezone* zone = i_cal_time_get_timezone(like))
        return i_cal_time_new_from_timet_with_zone(time_t(seconds), FALSE, zone);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    ICalTime* wall = i_cal_time_clone(like);
    i_cal_time_set_date(wall, local.date().year(), local.date().month(), local.date().day());
    i_cal_time_set_time(wall, local.time().hour(), local.time().minute(), local.time().second());
    return wall;
}

// A day's wall time in the zone (or the UTC or floating form) of `like`.
QDateTime atWallTime(ICalTime* like, const QDate& day, int hour, int minute, int second) {
    ICalTime* wall = i_cal_time_clone(like);
    i_cal_time_set_date(wall, day.year(), day.month(), day.day());
    i_cal_time_set_time(wall, hour, minute, second);
    const QDateTime result = dateTimeOf(wall);
    g_object_unref(wall);
    return result;
}

QDate dateOf(ICalTime* time) {
    return QDate(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time));
}

// Rules that repeat within the hour: stepped from the range's start (less one period, so that an occurrence that
// began before it is seen), kept in step with DTSTART. Where the rule has a COUNT (the iterator cannot then start
// late) the steps before the range are bounded instead.
void stepWithinTheHour(ICalRecurrence* rule, ICalTime* dtstart, const QDateTime& first, qint64 length,
                       const QDateTime& rangeStart, OccurrenceSink& sink) {
    ICalRecurIterator* iterator = i_cal_recur_iterator_new(rule, dtstart);
    if (!iterator) return;
    const QDateTime from = rangeStart.addSecs(-length);
    if (i_cal_recurrence_get_count(rule) == 0 && from > first) {
        const qint64 unit = i_cal_recurrence_get_freq(rule) == I_CAL_SECONDLY_RECURRENCE   ? 1
                            : i_cal_recurrence_get_freq(rule) == I_CAL_MINUTELY_RECURRENCE ? 60
                                                                                           : 3600;
        const qint64 period = unit * std::max<qint64>(1, i_cal_recurrence_get_interval(rule));
        const qint64 periods = std::max<qint64>(0, first.secsTo(from) / period - 1);
        ICalTime* start = wallTimeLike(dtstart, first.toSecsSinceEpoch() + periods * period);
        i_cal_recur_iterator_set_start(iterator, start);
        g_object_unref(start);
    }
    for (;;) {
        ICalTime* next = i_cal_recur_iterator_next(iterator);
        const bool done = !next || i_cal_time_is_null_time(next);
        const QDateTime start = done ? QDateTime() : dateTimeOf(next);
        if (next) g_object_unref(next);
        if (!start.isValid() || !sink.offer({start, start.addSecs(length)})) break;
    }
    g_object_unref(iterator);
}

// The rule of the days alone: without its time lists and positions, and without COUNT and UNTIL, with the parts
// DTSTART implies spelled out (`implied`), so that it may start earlier than DTSTART and give the same days.
ICalRecurrence* withoutTimesAndEnd(ICalRecurrence* rule, const QStringList& implied = {}) {
    gchar* text = i_cal_recurrence_to_string(rule);
    QStringList kept;
    for (const QString& part : QString::fromUtf8(text ? text : "").split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.section(u'=', 0, 0).trimmed().toUpper();
        if (name != u"BYHOUR" && name != u"BYMINUTE" && name != u"BYSECOND" && name != u"BYSETPOS" &&
            name != u"COUNT" && name != u"UNTIL")
            kept.append(part);
    }
    g_free(text);
    kept += implied;
    return i_cal_recurrence_new_from_string(kept.join(u';').toUtf8().constData());
}

bool hasAny(ICalRecurrence* rule, gshort (*read)(ICalRecurrence*, guint)) {
    return read(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX;
}

// Positions pick among the occurrences of a whole interval of the rule's frequency (RFC 5545: the week, month or
// year after the times are added). How days are grouped into those intervals, and where the first one begins.
struct RulePeriods {
    ICalRecurrenceFrequency frequency = I_CAL_DAILY_RECURRENCE;
    int weekStart = Qt::Monday; // Qt's numbering
    bool byWeekNumber = false;

    qint64 keyOf(const QDate& day) const {
        switch (frequency) {
        case I_CAL_WEEKLY_RECURRENCE:
            return day.addDays(-((day.dayOfWeek() - weekStart + 7) % 7)).toJulianDay();
        case I_CAL_MONTHLY_RECURRENCE:
            return qint64(day.year()) * 12 + day.month();
        case I_CAL_YEARLY_RECURRENCE:
            if (byWeekNumber) {
                int year = day.year();
                day.weekNumber(&year);
                return year;
            }
            return day.year();
        default:
            return day.toJulianDay();
        }
    }
    QDate firstDayOf(const QDate& day) const {
        switch (frequency) {
        case I_CAL_WEEKLY_RECURRENCE:
            return day.addDays(-((day.dayOfWeek() - weekStart + 7) % 7));
        case I_CAL_MONTHLY_RECURRENCE:
            return QDate(day.year(), day.month(), 1);
        case I_CAL_YEARLY_RECURRENCE:
            // Numbered weeks straddle the years: the rule's own days from DTSTART on.
            return byWeekNumber ? day : QDate(day.year(), 1, 1);
        default:
            return day;
        }
    }
};

// The parts that DTSTART stands in for when the rule leaves them out, spelled out.
QStringList impliedByStart(ICalRecurrence* rule, const QDate& start) {
    static const char* const dayNames[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const QString weekday = QString::fromLatin1(dayNames[start.dayOfWeek() - 1]);
    const bool byDay = hasAny(rule, i_cal_recurrence_get_by_day);
    const bool byMonthDay = hasAny(rule, i_cal_recurrence_get_by_month_day);
    const bool byYearDay = hasAny(rule, i_cal_recurrence_get_by_year_day);
    const bool byWeekNumber = hasAny(rule, i_cal_recurrence_get_by_week_no);
    const bool byMonth = hasAny(rule, i_cal_recurrence_get_by_month);
    QStringList implied;
    switch (i_cal_recurrence_get_freq(rule)) {
    case I_CAL_WEEKLY_RECURRENCE:
        if (!byDay) implied << QStringLiteral("BYDAY=") + weekday;
        break;
    case I_CAL_MONTHLY_RECURRENCE:
        if (!byDay && !byMonthDay) implied << QStringLiteral("BYMONTHDAY=%1").arg(start.day());
        break;
    case I_CAL_YEARLY_RECURRENCE:
        if (byWeekNumber && !byDay) implied << QStringLiteral("BYDAY=") + weekday;
        if (byWeekNumber || byYearDay || byDay || byMonthDay) break;
        if (!byMonth) implied << QStringLiteral("BYMONTH=%1").arg(start.month());
        implied << QStringLiteral("BYMONTHDAY=%1").arg(start.day());
        break;
    default:
        break;
    }
    return implied;
}

// Rules of a day or longer whose BYHOUR, BYMINUTE and BYSECOND lists make several occurrences a day: the days come
// from the rule without those lists (and without COUNT and UNTIL, which count and end the occurrences, not the
// days), one a day however long ago DTSTART was; each day in the range then gets its times here. With BYSETPOS the
// days are gathered an interval of the rule at a time (from the start of DTSTART's interval, so that positions
// count from the interval's first occurrence) and the positions pick among that interval's occurrences.
bool stepDaysWithTimes(ICalRecurrence* rule, ICalTime* dtstart, const QDateTime& first, qint64 length,
                       const QDateTime& rangeStart, const QDateTime& rangeEnd, OccurrenceSink& sink) {
    const std::vector<int> hours = listOf<I_CAL_BY_HOUR_SIZE>(rule, i_cal_recurrence_get_by_hour, 23);
    const std::vector<int> minutes = listOf<I_CAL_BY_MINUTE_SIZE>(rule, i_cal_recurrence_get_by_minute, 59);
    const std::vector<int> seconds = listOf<I_CAL_BY_SECOND_SIZE>(rule, i_cal_recurrence_get_by_second, 59);
    const qsizetype perDay = qsizetype(std::max<std::size_t>(1, hours.size())) *
                             qsizetype(std::max<std::size_t>(1, minutes.size())) *
                             qsizetype(std::max<std::size_t>(1, seconds.size()));
    const bool hasPositions = i_cal_recurrence_get_by_set_pos(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX;
    // libecal leaves out a weekly rule's positions even with one time a day.
    if (perDay <= 1 && !(hasPositions && i_cal_recurrence_get_freq(rule) == I_CAL_WEEKLY_RECURRENCE)) return false;
    std::vector<int> positions;
    for (guint index = 0; index < I_CAL_BY_SETPOS_SIZE; ++index) {
        const gshort position = i_cal_recurrence_get_by_set_pos(rule, index);
        if (position == I_CAL_RECURRENCE_ARRAY_MAX) break;
        if (position != 0) positions.push_back(position);
    }

    // A day's times, in order.
    struct TimeOfDay {
        int hour, minute, second;
    };
    std::vector<TimeOfDay> times;
    const auto orDtstart = [](const std::vector<int>& values, int own) {
        return values.empty() ? std::vector<int>{own} : values;
    };
    for (int hour : orDtstart(hours, i_cal_time_get_hour(dtstart)))
        for (int minute : orDtstart(minutes, i_cal_time_get_minute(dtstart)))
            for (int second : orDtstart(seconds, i_cal_time_get_second(dtstart)))
                times.push_back({hour, minute, second});
    const qsizetype timesPerDay = qsizetype(times.size());

    // Without positions each day is an interval of its own, all of whose times are taken.
    RulePeriods periods;
    if (hasPositions) {
        periods.frequency = i_cal_recurrence_get_freq(rule);
        const int weekStart = int(i_cal_recurrence_get_week_start(rule)); // 1 is Sunday, 0 none
        periods.weekStart = weekStart >= 2 && weekStart <= 7 ? weekStart - 1 : weekStart == 1 ? Qt::Sunday : Qt::Monday;
        periods.byWeekNumber = hasAny(rule, i_cal_recurrence_get_by_week_no);
    }

    const int count = i_cal_recurrence_get_count(rule);
    bool untilIsDate = false;
    ICalTime* untilTime = i_cal_recurrence_get_until(rule);
    const QDateTime until = dateTimeOf(untilTime, &untilIsDate);
    if (untilTime) g_object_unref(untilTime);

    const QDate startDay = dateOf(dtstart);
    ICalRecurrence* dayRule = withoutTimesAndEnd(rule, hasPositions ? impliedByStart(rule, startDay) : QStringList());
    ICalTime* daysFrom = i_cal_time_clone(dtstart);
    if (const QDate from = periods.firstDayOf(startDay); hasPositions && from.isValid())
        i_cal_time_set_date(daysFrom, from.year(), from.month(), from.day());
    ICalRecurIterator* days = dayRule ? i_cal_recur_iterator_new(dayRule, daysFrom) : nullptr;
    g_object_unref(daysFrom);
    if (dayRule) g_object_unref(dayRule);
    if (!days) return true;

    const auto afterUntil = [&](const QDateTime& start) {
        return until.isValid() && (untilIsDate ? start.toLocalTime().date() > until.date() : start > until);
    };
    qint64 counted = 0;
    // The interval's occurrences, picked: offered in order; false once no later one can be added.
    const auto takePeriod = [&](const std::vector<QDate>& period) {
        const qsizetype total = qsizetype(period.size()) * timesPerDay;
        std::vector<qsizetype> picked;
        for (int position : positions) {
            const qsizetype at = position > 0 ? position - 1 : total + position;
            if (at >= 0 && at < total) picked.push_back(at);
        }
        std::sort(picked.begin(), picked.end());
        picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
        const qsizetype pickedCount = hasPositions ? qsizetype(picked.size()) : total;
        const QDateTime periodStart = atWallTime(dtstart, period.front(), 0, 0, 0);
        const QDateTime periodEnd = atWallTime(dtstart, period.back().addDays(1), 0, 0, 0);
        if (periodEnd.addSecs(length) <= rangeStart && periodStart >= first && !afterUntil(periodEnd.addSecs(-1))) {
            // A whole interval before the range is only counted.
            counted += pickedCount;
            return count <= 0 || counted < count;
        }
        for (qsizetype k = 0; k < pickedCount; ++k) {
            const qsizetype at = hasPositions ? picked[std::size_t(k)] : k;
            const TimeOfDay& time = times[std::size_t(at % timesPerDay)];
            const QDateTime start =
                atWallTime(dtstart, period[std::size_t(at / timesPerDay)], time.hour, time.minute, time.second);
            if (!start.isValid() || start < first) continue;
            if (afterUntil(start) || (count > 0 && ++counted > count) || !sink.offer({start, start.addSecs(length)}))
                return false;
        }
        return true;
    };
    // An interval is taken once the next one's first day shows (a negative position counts from its end).
    std::vector<QDate> period;
    qint64 periodKey = 0;
    for (int steps = 0; steps < mostStepsBeforeRange; ++steps) {
        ICalTime* next = i_cal_recur_iterator_next(days);
        const bool done = !next || i_cal_time_is_null_time(next);
        const QDate day = done ? QDate() : dateOf(next);
        if (next) g_object_unref(next);
        const QDateTime dayStart = day.isValid() ? atWallTime(dtstart, day, 0, 0, 0) : QDateTime();
        if (!dayStart.isValid() || period.empty() || periods.keyOf(day) != periodKey) {
            if (!period.empty() && !takePeriod(period)) break;
            period.clear();
            if (!dayStart.isValid() || dayStart >= rangeEnd) break;
            periodKey = periods.keyOf(day);
        }
        period.push_back(day);
    }
    g_object_unref(days);
    return true;
}

} // namespace

ICalTimezone* builtInZone(const char* tzid) {
    if (!tzid || !*tzid) return nullptr;
    if (ICalTimezone* zone = i_cal_timezone_get_builtin_timezone(tzid)) return zone;
    return i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
}

QDateTime dateTimeOf(ICalTime* time, bool* isDate) {
    if (isDate) *isDate = false;
    if (!time || i_cal_time_is_null_time(time) || !i_cal_time_is_valid_time(time)) return {};
    const QDate date = dateOf(time);
    if (i_cal_time_is_date(time)) {
        if (isDate) *isDate = true;
        return date.startOfDay();
    }
    ICalTimezone* zone = i_cal_time_get_timezone(time);
    if (!i_cal_time_is_utc(time) && !zone)
        return QDateTime(date,
                         QTime(i_cal_time_get_hour(time), i_cal_time_get_minute(time), i_cal_time_get_second(time)));
    ICalTime* utc = i_cal_time_clone(time);
    i_cal_time_convert_to_zone_inplace(utc, i_cal_timezone_get_utc_timezone());
    const QDateTime result(dateOf(utc),
                           QTime(i_cal_time_get_hour(utc), i_cal_time_get_minute(utc), i_cal_time_get_second(utc)),
                           QTimeZone::utc());
    g_object_unref(utc);
    return result;
}

std::optional<std::pair<QString, qint64>> replacedOccurrence(ICalComponent* component, const ZoneLookup& zones) {
    ICalTime* time = propertyTime(component, I_CAL_RECURRENCEID_PROPERTY, i_cal_property_get_recurrenceid, zones);
    if (!time) return std::nullopt;
    const QDateTime when = dateTimeOf(time);
    g_object_unref(time);
    if (!when.isValid()) return std::nullopt;
    return std::pair{QString::fromUtf8(i_cal_component_get_uid(component)), when.toSecsSinceEpoch()};
}

bool expandCostlyRecurrence(ICalComponent* component, const QDateTime& rangeStart, const QDateTime& rangeEnd,
                            const ZoneLookup& zones, EventsCollection& collection) {
    ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_RRULE_PROPERTY);
    if (!property) return false;
    ICalRecurrence* rule = i_cal_property_get_rrule(property);
    g_object_unref(property);
    if (!rule) return false;
    const ICalRecurrenceFrequency frequency = i_cal_recurrence_get_freq(rule);
    const bool withinTheHour = frequency == I_CAL_SECONDLY_RECURRENCE || frequency == I_CAL_MINUTELY_RECURRENCE ||
                               frequency == I_CAL_HOURLY_RECURRENCE;
    const bool ofDays = frequency == I_CAL_DAILY_RECURRENCE || frequency == I_CAL_WEEKLY_RECURRENCE ||
                        frequency == I_CAL_MONTHLY_RECURRENCE || frequency == I_CAL_YEARLY_RECURRENCE;
    const bool hasTimeLists = i_cal_recurrence_get_by_hour(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX ||
                              i_cal_recurrence_get_by_minute(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX ||
                              i_cal_recurrence_get_by_second(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX;
    ICalTime* dtstart = propertyTime(component, I_CAL_DTSTART_PROPERTY, i_cal_property_get_dtstart, zones);
    bool startIsDate = false;
    const QDateTime first = dateTimeOf(dtstart, &startIsDate);
    const bool weeklyPositions = frequency == I_CAL_WEEKLY_RECURRENCE &&
                                 i_cal_recurrence_get_by_set_pos(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX;
    if (!(withinTheHour || (ofDays && (hasTimeLists || weeklyPositions))) || !first.isValid() || startIsDate) {
        if (dtstart) g_object_unref(dtstart);
        g_object_unref(rule);
        return false;
    }
    ICalTime* dtend = propertyTime(component, I_CAL_DTEND_PROPERTY, i_cal_property_get_dtend, zones);
    const QDateTime firstEnd = dateTimeOf(dtend);
    if (dtend) g_object_unref(dtend);
    qint64 length = firstEnd.isValid() ? std::max<qint64>(0, first.secsTo(firstEnd)) : 0;
    if (!firstEnd.isValid())
        if (ICalDuration* duration = i_cal_component_get_duration(component)) {
            length = std::max(0, i_cal_duration_as_int(duration));
            g_object_unref(duration);
        }

    OccurrenceSink sink(component, rangeStart, rangeEnd, extrasOf(component, length, zones), collection);
    bool expanded = true;
    if (withinTheHour)
        stepWithinTheHour(rule, dtstart, first, length, rangeStart, sink);
    else
        expanded = stepDaysWithTimes(rule, dtstart, first, length, rangeStart, rangeEnd, sink);
    if (expanded) sink.finish();
    g_object_unref(dtstart);
    g_object_unref(rule);
    return expanded;
}

gboolean collectOccurrence(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
                           GError**) {
    auto* collection = static_cast<EventsCollection*>(data);
    if (collection->isFull()) return FALSE;
    Calendars::Event event;
    event.start = dateTimeOf(start, &event.isAllDay);
    event.end = dateTimeOf(end);
    if (!event.start.isValid()) return TRUE;
    // A master's occurrence that a saved instance replaces: the instance stands for it.
    if (replacedBySavedInstance(component, event.start, *collection)) return TRUE;
    if (!event.end.isValid()) event.end = event.isAllDay ? event.start.addDays(1) : event.start;
    appendOccurrence(component, std::move(event), *collection);
    return TRUE;
}

} // namespace platform::x11
