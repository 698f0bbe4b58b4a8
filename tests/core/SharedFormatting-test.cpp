/*
 * Checks the texts made for durations, percentages, times, weekday names, dates and file time
 * stamps. Durations come from a table and go through two formatters that must agree on whole
 * seconds. The other tests share a fixture that puts the default locale back, because formatters
 * called without a locale follow that process-wide setting. Many expected strings also rest on the
 * locale data that Qt brings along.
 */
#include "core/SharedFormatting.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include <limits>

using namespace quayline;

namespace {

struct DurationRow {
    const char* name;
    double seconds;
    // When false, the minutes run on past 59: 3725 seconds are 62 × 60 + 5 and read 62:05.
    bool showHours;
    QString expected;
};
void PrintTo(const DurationRow& row, std::ostream* out) {
    *out << row.name;
}

class DurationTest : public ::testing::TestWithParam<DurationRow> {};

TEST_P(DurationTest, reads_like_a_clock) {
    const DurationRow& row = GetParam();
    EXPECT_EQ(formatDurationSeconds(row.seconds, row.showHours), row.expected);
    // The second formatter takes whole seconds, so 61.9 is tried on the first one only. The finite
    // check is needed as well: infinity equals its own floor, and casting it to qint64 would be
    // undefined.
    if (std::isfinite(row.seconds) && row.seconds == std::floor(row.seconds)) {
        EXPECT_EQ(formatClockDuration(qint64(row.seconds), row.showHours), row.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DurationTest,
    ::testing::Values(DurationRow{"seconds", 59, true, "0:59"}, DurationRow{"just_under_an_hour", 3599, true, "59:59"},
                      DurationRow{"an_hour", 3600, true, "1:00:00"},
                      DurationRow{"minutes_run_on_without_hours", 3725, false, "62:05"},
                      DurationRow{"with_hours", 3725, true, "1:02:05"}, DurationRow{"negative", -5, true, "0:00"},
                      DurationRow{"fraction_rounded_down", 61.9, false, "1:01"},
                      DurationRow{"not_a_number", std::numeric_limits<double>::quiet_NaN(), true, "0:00"},
                      DurationRow{"infinite", std::numeric_limits<double>::infinity(), true, "0:00"}),
    [](const auto& info) { return std::string(info.param.name); });

class LocaleTest : public ::testing::Test {
protected:
    // The default locale belongs to the whole process, so one left set here would change the texts
    // in later tests.
    void TearDown() override { QLocale::setDefault(m_previous); }
    // A default-constructed QLocale takes on the current default. As a member it is built before
    // the test body runs and so holds the locale from before the change.
    QLocale m_previous;
};

TEST_F(LocaleTest, percent_is_whole_and_never_negative) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatPercent(0.42), "42%");
    // 0.005 has no exact binary form, so the scaled value may fall on either side of the half, and
    // both neighbours are accepted.
    const QString half = formatPercent(0.005);
    EXPECT_TRUE(half == "0%" || half == "1%") << half.toStdString();
    // 0.125 and 0.375 are exact in binary, so these are true halves: 12.5 goes down to 12 and 37.5
    // goes up to 38.
    EXPECT_EQ(formatPercent(0.125), "12%") << "a half goes to the even neighbour";
    EXPECT_EQ(formatPercent(0.375), "38%");
    EXPECT_EQ(formatPercent(-0.3), "0%");
    EXPECT_EQ(formatPercent(std::numeric_limits<double>::quiet_NaN()), "0%");
    EXPECT_EQ(formatPercent(12.5), "1,250%");
    // The second argument is the number of decimals: 4.26 is rounded to 4.3.
    EXPECT_EQ(formatPercent(0.0426, 1), "4.3%");
}

// Each locale's own percent style: where the sign goes and what stands between.
TEST_F(LocaleTest, percent_follows_the_locale_style) {
    // The German and French rows expect a no-break space before the sign; an ordinary space would
    // fail the comparison.
    const struct {
        QLocale locale;
        QString expected;
    } rows[] = {
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("42\u00a0%")},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("42\u00a0%")},
        {QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("%42")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("42%")},
    };
    for (const auto& row : rows) {
        // formatPercent is called without a locale, so each row has to be made the default first.
        QLocale::setDefault(row.locale);
        EXPECT_EQ(formatPercent(0.424), row.expected) << row.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatPercent(12.5), QStringLiteral("1.250\u00a0%")) << "the locale's grouping";
    EXPECT_EQ(formatPercent(0.0426, 1), QStringLiteral("4,3\u00a0%")) << "the locale's decimal sign";
}

TEST_F(LocaleTest, short_time_drops_the_seconds_and_keeps_the_hour_style) {
    const QTime time(13, 5, 42);
    // The 42 seconds are cut off; rounding to the nearest minute would give 13:06.
    EXPECT_EQ(shortTimeText(time, QLocale::c()), "13:05");
    // Locale data differ in whether a narrow no-break space or an ordinary one stands before PM.
    // Replacing the former lets the test pass with both.
    EXPECT_EQ(shortTimeText(time, QLocale(QLocale::English, QLocale::UnitedStates)).replace(u'\u202f', u' '),
              "1:05 PM");
    EXPECT_EQ(shortTimeText(time, QLocale(QLocale::German, QLocale::Germany)), "13:05");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(shortTimeText(time), "13:05") << "the default locale";
}

TEST_F(LocaleTest, a_narrow_weekday_name_is_a_letter_even_where_the_locale_numbers_the_days) {
    const struct {
        QLocale locale;
        QString saturday, monday;
    } rows[] = {
        {QLocale::c(), QStringLiteral("S"), QStringLiteral("M")}, // its narrow names are "6" and "1"
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("S"), QStringLiteral("M")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("S"), QStringLiteral("M")},
        {QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("\u571f"), QStringLiteral("\u6708")},
    };
    for (const auto& row : rows) {
        // Days are numbered as in Qt, from 1 for Monday to 7 for Sunday.
        EXPECT_EQ(narrowDayName(6, row.locale), row.saturday) << row.locale.name().toStdString();
        EXPECT_EQ(narrowDayName(1, row.locale, true), row.monday) << row.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(narrowDayName(7), QStringLiteral("S")) << "the default locale";
}

TEST_F(LocaleTest, a_weekday_month_and_day_follow_the_locales_own_order_and_separators) {
    // The day has a single digit, so a format that pads it with a zero would show up in every row.
    const QDate monday(2026, 1, 5);
    const struct {
        QLocale locale;
        QString text;
    } rows[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Mon, Jan 5")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Mo., 5. Jan.")},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("lun. 5 janv.")},
        // The year's closing word goes with it.
        {QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("пн, 5 янв.")},
        // A year between two fields takes its own word and the separator after it.
        {QLocale(QLocale::Latvian, QLocale::Latvia), QStringLiteral("pirmd., 5. janv.")},
        {QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("5 Oca Pzt")},
        // A leading year takes its ordinal dot or word with it.
        {QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("jan. 5., H")},
        {QLocale(QLocale::Lithuanian, QLocale::Lithuania), QStringLiteral("saus. 5 d., pr")},
        // A word before a closing year goes with it; the one between day and month stays.
        {QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("lun, 5 de ene")},
        // The month stays a number before its own sign; a one-sign weekday is set off in brackets, a longer one not.
        {QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("1月5日(月)")},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("1월 5일 (월)")},
        {QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("1月5日周一")},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("1月5日 週一")},
    };
    // The function returns a format pattern, which the same locale then has to render. A failure
    // also prints the locale's long date format, so the result can be judged against the pattern
    // in the Qt at hand.
    for (const auto& row : rows)
        EXPECT_EQ(row.locale.toString(monday, weekdayMonthDayFormat(row.locale)).toStdString(), row.text.toStdString())
            << row.locale.name().toStdString() << ": " << row.locale.dateFormat(QLocale::LongFormat).toStdString();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QLocale().toString(monday, weekdayMonthDayFormat()), QStringLiteral("Mon, Jan 5")) << "the default";
}

TEST_F(LocaleTest, file_time_stamp_is_the_same_in_every_locale) {
    // Egyptian Arabic writes numbers with its own digits by default, so a stamp made through the
    // default locale would not match.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime local(QDate(2026, 3, 3), QTime(14, 5, 9));
    EXPECT_EQ(fileTimestamp(local), "2026-03-03 at 14.05.09");
    // toUTC keeps the instant and changes only how it is expressed, so the stamp must be turned
    // back to local time to read 14.05.09. On a machine that runs on UTC this check is no
    // different from the one before.
    EXPECT_EQ(fileTimestamp(local.toUTC()), "2026-03-03 at 14.05.09") << "shown in local time";
}

} // namespace
