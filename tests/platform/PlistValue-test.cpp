/*
 * Checks that PlistValue converts between types only without loss, and that PlistDate counts from
 * the start of 2001 in UTC.
 */
#include "platform/PlistValue.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using platform::PlistDate;
using platform::PlistValue;

TEST(PlistValue, converts_numbers_only_when_exact) {
    EXPECT_EQ(PlistValue(1).toBool(), true);
    EXPECT_EQ(PlistValue(2).toBool(), std::nullopt);
    EXPECT_EQ(PlistValue(3.0).toInt(), 3);
    EXPECT_EQ(PlistValue(3.5).toInt(), std::nullopt);
    // Whole, but above the largest 64-bit integer, about 9.22e18.
    EXPECT_EQ(PlistValue(9.3e18).toInt(), std::nullopt);
    EXPECT_EQ(PlistValue(true).toDouble(), 1.0);
    EXPECT_EQ(PlistValue("1").toBool(), std::nullopt);
}

TEST(PlistValue, date_counts_seconds_from_2001) {
    const QDateTime date(QDate(2001, 1, 2), QTime(0, 0, 1, 500), QTimeZone::utc());
    // One day of 86400 seconds plus 1.5.
    EXPECT_DOUBLE_EQ(PlistDate::fromDateTime(date).secondsSinceReferenceDate, 86401.5);
    EXPECT_EQ(PlistDate{86401.5}.toDateTime(), date);
}
