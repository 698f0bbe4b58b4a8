#include "core/SharedFormatting.h"

#include <QLocale>
#include <QRegularExpression>

#include <unicode/unum.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace quayline {

QString formatClockDuration(qint64 seconds, bool showHours) {
    const qint64 s = std::max<qint64>(seconds, 0);
    if (showHours && s >= 3600) return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    return QString::asprintf("%lld:%02lld", s / 60, s % 60);
}

QString formatDurationSeconds(double seconds, bool showHours) {
    qint64 whole = 0;
    if (std::isfinite(seconds) && seconds > 0) {
        const double floored = std::floor(seconds);
        whole = floored >= double(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(floored);
    }
    return formatClockDuration(whole, showHours);
}

namespace {

// The locale's percent style, kept per thread for the last locale asked for: making a formatter costs far more than
// a face's pass.
class PercentFormatter {
public:
    ~PercentFormatter() {
        if (m_format) unum_close(m_format);
    }

    std::optional<QString> format(double percentFraction, int fractionDigits) {
        const QString name = QLocale().name();
        if (!m_format || name != m_locale) {
            if (m_format) unum_close(m_format);
            UErrorCode status = U_ZERO_ERROR;
            m_format = unum_open(UNUM_PERCENT, nullptr, 0, name.toLatin1().constData(), nullptr, &status);
            if (U_FAILURE(status)) {
                if (m_format) unum_close(m_format);
                m_format = nullptr;
                return std::nullopt;
            }
            m_locale = name;
            m_digits = -1;
        }
        if (fractionDigits != m_digits) {
            unum_setAttribute(m_format, UNUM_MIN_FRACTION_DIGITS, fractionDigits);
            unum_setAttribute(m_format, UNUM_MAX_FRACTION_DIGITS, fractionDigits);
            m_digits = fractionDigits;
        }
        UChar text[64];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = unum_formatDouble(m_format, percentFraction, text, 64, nullptr, &status);
        if (U_FAILURE(status) || length <= 0 || length > 64) return std::nullopt;
        return QString(reinterpret_cast<const QChar*>(text), length);
    }

private:
    UNumberFormat* m_format = nullptr;
    QString m_locale;
    int m_digits = -1;
};

} // namespace

QString formatPercent(double fraction, int fractionDigits) {
    const double value = std::isnan(fraction) || fraction < 0 ? 0 : fraction;
    const int digits = std::clamp(fractionDigits, 0, 6);
    thread_local PercentFormatter formatter;
    // Halves go to the even neighbour, as number formatters round by default.
    if (std::optional<QString> text = formatter.format(value, digits)) return *text;
    const QLocale locale;
    return locale.toString(value * 100, 'f', digits) + locale.percent();
}

QString fileTimestamp(const QDateTime& date) {
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

QString shortTimeFormat(const QLocale& locale) {
    // The seconds field and the separator before it.
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

namespace {

// A date format's pieces: a field (a run of one pattern letter) or the text between fields, quotes kept.
struct DateFormatPiece {
    QString text;
    QChar field; // the pattern letter, or null for text
};

std::vector<DateFormatPiece> dateFormatPieces(const QString& format) {
    std::vector<DateFormatPiece> pieces;
    const auto appendText = [&](QStringView text) {
        if (pieces.empty() || !pieces.back().field.isNull()) pieces.push_back({QString(), QChar()});
        pieces.back().text += text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            qsizetype end = format.indexOf(u'\'', i + 1);
            end = end < 0 ? format.size() : end + 1;
            appendText(QStringView(format).mid(i, end - i));
            i = end;
        } else if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == c)
                ++end;
            pieces.push_back({format.mid(i, end - i), c});
            i = end;
        } else {
            appendText(QStringView(format).mid(i, 1));
            ++i;
        }
    }
    return pieces;
}

// Text that holds a word (a quoted literal, "年", "'gada'") rather than only separators.
bool holdsWord(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

int separatorWeight(const QString& text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); }));
}

// Japanese and Korean set a one-sign weekday off in brackets ("1月5日(月)"); Chinese two-sign names stand bare.
bool bracketsShortWeekday(const QLocale& locale) {
    for (int day = 1; day <= 7; ++day) {
        const QString name = locale.dayName(day, QLocale::ShortFormat);
        if (name.size() != 1 ||
            !(name.at(0).script() == QChar::Script_Han || name.at(0).script() == QChar::Script_Hangul))
            return false;
    }
    return true;
}

} // namespace

QString weekdayMonthDayFormat(const QLocale& locale) {
    std::vector<DateFormatPiece> pieces = dateFormatPieces(locale.dateFormat(QLocale::LongFormat));
    // The year goes with its own words ("yyyy. 'gada'", "'de' yyyy", "yyyy年") and with one separator joining it to
    // the rest: the one after it when it leads, both sides when it ends the date, and between two fields the side
    // that holds a word, else the weaker, so that what is left joins its neighbours as the locale does.
    for (auto year = pieces.begin(); year != pieces.end();) {
        if (year->field != u'y') {
            ++year;
            continue;
        }
        auto first = year, last = year + 1;
        const bool textBefore = year != pieces.begin() && (year - 1)->field.isNull();
        const bool textAfter = last != pieces.end() && last->field.isNull();
        const bool fieldBefore = year - (textBefore ? 1 : 0) != pieces.begin();
        const bool fieldAfter = last + (textAfter ? 1 : 0) != pieces.end();
        if (!fieldBefore || !fieldAfter) {
            if (textBefore) --first;
            if (textAfter) ++last;
        } else if (textBefore && textAfter) {
            const QString& before = (year - 1)->text;
            const QString& after = last->text;
            const bool dropAfter =
                holdsWord(after) || (!holdsWord(before) && separatorWeight(after) <= separatorWeight(before));
            if (dropAfter)
                ++last;
            else
                --first;
        } else if (textAfter) {
            ++last;
        } else if (textBefore) {
            --first;
        }
        year = pieces.erase(first, last);
    }
    const bool brackets = bracketsShortWeekday(locale);
    bool hasWeekday = false;
    QString format;
    for (DateFormatPiece& piece : pieces) {
        if (piece.field == u'd' && piece.text.size() >= 3) {
            piece.text = brackets ? QStringLiteral("(ddd)") : QStringLiteral("ddd");
            hasWeekday = true;
        } else if (piece.field == u'M' && piece.text.size() >= 3) {
            piece.text = QStringLiteral("MMM");
        }
        format += piece.text;
    }
    format = format.trimmed();
    return hasWeekday ? format : QStringLiteral("ddd ") + format;
}

QString shortTimeText(QTime time, const QLocale& locale) {
    return locale.toString(time, shortTimeFormat(locale));
}

QString narrowDayName(int dayOfWeek, const QLocale& locale, bool standalone) {
    const auto name = [&](QLocale::FormatType type) {
        return standalone ? locale.standaloneDayName(dayOfWeek, type) : locale.dayName(dayOfWeek, type);
    };
    const QString narrow = name(QLocale::NarrowFormat);
    if (!narrow.isEmpty() && std::none_of(narrow.begin(), narrow.end(), [](QChar c) { return c.isDigit(); }))
        return narrow;
    const QString shortName = name(QLocale::ShortFormat);
    if (shortName.isEmpty()) return narrow;
    return shortName.left(shortName.at(0).isHighSurrogate() ? 2 : 1);
}

} // namespace quayline
