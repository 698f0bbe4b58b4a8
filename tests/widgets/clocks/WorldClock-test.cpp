// The world clock's cities at a moment: which entries the option gives, their names, abbreviations, offsets and
// days relative to the local zone, and the tooltip.

#include "widgets/clocks/WorldClockWidget.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Checks the world clock's results for fixed moments, with the local zone passed in, so neither
// the machine's clock nor its own zone affects them. The tests build up in layers: first the
// static text functions for names and offsets, then single entries made from a moment and two
// zones, then the whole path from stored option values through entries() to tooltipText(). The
// small helpers feed that path: one parses an ISO moment, one fills the option values, and one
// reduces entries to identifiers so that order and omissions can be compared as a plain list.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// With std::nullopt nothing is stored for the time zones, so entries() gives the default cities.
// An empty list is stored as an empty list and gives the local zone instead. Keep the two cases
// apart when calling this.
WidgetOptionValues zones(std::optional<QStringList> list, bool use24Hour = false) {
    WidgetOptionValues values;
    values.descriptors = WorldClockWidget().optionDescriptors();
    if (list) values.stored[QStringLiteral("timeZones")] = WidgetOptionValue::fromStrings(*list);
    values.stored[QStringLiteral("use24Hour")] = WidgetOptionValue::fromBool(use24Hour);
    return values;
}

QStringList identifiers(const std::vector<WorldClockEntry>& entries) {
    QStringList ids;
    for (const WorldClockEntry& entry : entries)
        ids << entry.identifier;
    return ids;
}

TEST(WorldClockNamesTest, cities_are_named_and_abbreviated_from_their_identifiers) {
    // The name is the last part after a slash, with underscores turned into spaces. A doubled
    // slash adds no empty part to it, and an identifier without a slash is its own name.
    EXPECT_EQ(WorldClockEntry::cityName(QStringLiteral("America/New_York")), QStringLiteral("New York"));
    EXPECT_EQ(WorldClockEntry::cityName(QStringLiteral("America/Argentina//Buenos_Aires")),
              QStringLiteral("Buenos Aires"));
    EXPECT_EQ(WorldClockEntry::cityName(QStringLiteral("UTC")), QStringLiteral("UTC"));
    // Several words give their initials, three at most, so "Dar es Salaam Town" becomes DES, and a
    // hyphen separates words as a space does. A single word gives its first three letters, or
    // fewer when it is shorter.
    for (const auto& [city, abbreviation] :
         std::vector<std::pair<const char*, const char*>>{{"New York", "NY"},
                                                          {"London", "LON"},
                                                          {"Port-au-Prince", "PAP"},
                                                          {"Buenos Aires", "BA"},
                                                          {"Dar es Salaam Town", "DES"},
                                                          {"Li", "LI"}})
        EXPECT_EQ(WorldClockEntry::cityAbbreviation(QString::fromUtf8(city)), QString::fromLatin1(abbreviation))
            << city;
}

TEST(WorldClockNamesTest, offsets_keep_their_minutes_and_none_is_local) {
    // Offsets are in seconds: 19800 is 5 * 3600 + 30 * 60, hence "+5:30h". For -1800 the hour part
    // is zero, so the sign has to come from the whole offset. The 30 seconds left over in 3630 are
    // dropped.
    for (const auto& [offset, label] : std::vector<std::pair<int, const char*>>{{0, "Local"},
                                                                                {9 * 3600, "+9h"},
                                                                                {-5 * 3600, "-5h"},
                                                                                {19800, "+5:30h"},
                                                                                {20700, "+5:45h"},
                                                                                {-12600, "-3:30h"},
                                                                                {2700, "+0:45h"},
                                                                                {-1800, "-0:30h"},
                                                                                {3630, "+1h"}})
        EXPECT_EQ(WorldClockEntry::offsetLabel(offset), QString::fromLatin1(label)) << offset;
}

// Calendar days, not 24-hour spans: at 23:30 in London, Paris (one hour ahead) is already tomorrow; at 00:30 in
// Paris, London is still yesterday.
TEST(WorldClockEntryTest, the_day_label_compares_calendar_days) {
    const QTimeZone london("Europe/London");
    const QTimeZone paris("Europe/Paris");
    // In January London is at UTC, so this moment is 23:30 on the 10th there and 00:30 on the 11th
    // in Paris. A summer date would put both cities past midnight, and the label would no longer
    // differ from "Today".
    const WorldClockEntry ahead(QStringLiteral("Europe/Paris"), utc("2026-01-10T23:30:00Z"), paris, true, london);
    EXPECT_EQ(ahead.dayLabel(), QStringLiteral("Tomorrow"));
    EXPECT_EQ(ahead.fullDetail(), QStringLiteral("Tomorrow, +1h"));
    // The same instant with the two zones swapped: the entry's own zone is the third argument and
    // the local one the last.
    const WorldClockEntry behind(QStringLiteral("Europe/London"), utc("2026-01-10T23:30:00Z"), london, true, paris);
    EXPECT_EQ(behind.dayLabel(), QStringLiteral("Yesterday"));
    EXPECT_EQ(behind.offsetLabel(), QStringLiteral("-1h"));
    // Another zone at the same offset is "Local".
    const WorldClockEntry same(QStringLiteral("Europe/Berlin"), utc("2026-01-10T12:00:00Z"), QTimeZone("Europe/Berlin"),
                               true, paris);
    EXPECT_EQ(same.fullDetail(), QStringLiteral("Today, Local"));
}

TEST(WorldClockEntryTest, day_colours_run_from_six_to_five_fifty_nine) {
    const QTimeZone zone("UTC");
    // Both zones are UTC, so the hour in the text is the entry's own hour. Each bound is tested a
    // minute either side: 6:00 is the first minute of day and 18:00 the first of night.
    EXPECT_FALSE(WorldClockEntry(QStringLiteral("UTC"), utc("2026-01-10T05:59:00Z"), zone, true, zone).isDay());
    EXPECT_TRUE(WorldClockEntry(QStringLiteral("UTC"), utc("2026-01-10T06:00:00Z"), zone, true, zone).isDay());
    EXPECT_TRUE(WorldClockEntry(QStringLiteral("UTC"), utc("2026-01-10T17:59:00Z"), zone, true, zone).isDay());
    EXPECT_FALSE(WorldClockEntry(QStringLiteral("UTC"), utc("2026-01-10T18:00:00Z"), zone, true, zone).isDay());
}

TEST(WorldClockEntriesTest, the_option_gives_the_cities_in_order_without_unknown_zones) {
    // Paris is not among the default cities, so the local entry used as a fallback cannot be
    // mistaken for a default one.
    const QTimeZone local("Europe/Paris");
    const QDateTime moment = utc("2026-01-10T12:00:00Z");
    EXPECT_EQ(identifiers(WorldClockWidget::entries(zones(std::nullopt), moment, local)),
              (QStringList{"America/New_York", "Europe/London", "Asia/Tokyo"}));
    EXPECT_EQ(identifiers(WorldClockWidget::entries(
                  zones(QStringList{"Asia/Kolkata", "Nowhere/Atlantis", "Europe/Oslo"}), moment, local)),
              (QStringList{"Asia/Kolkata", "Europe/Oslo"}));
    // An empty list and a list with nothing usable in it end alike: the clock shows the local zone
    // rather than no city at all.
    for (const QStringList& none : {QStringList{}, QStringList{"Nowhere/Atlantis", ""}}) {
        const std::vector<WorldClockEntry> entries = WorldClockWidget::entries(zones(none), moment, local);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].identifier, QStringLiteral("Europe/Paris"));
        EXPECT_EQ(entries[0].fullDetail(), QStringLiteral("Today, Local"));
    }
    // A stored value of the wrong kind does not count as unset: it gives the local zone, neither
    // the three defaults nor the city named in the string.
    WidgetOptionValues wrongKind = zones(std::nullopt);
    wrongKind.stored[QStringLiteral("timeZones")] = WidgetOptionValue::fromString("Asia/Tokyo");
    EXPECT_EQ(identifiers(WorldClockWidget::entries(wrongKind, moment, local)), QStringList{"Europe/Paris"});
}

TEST(WorldClockEntriesTest, the_tooltip_joins_every_city_with_its_time) {
    const QTimeZone local("Europe/London");
    const QLocale locale;
    const std::vector<WorldClockEntry> twelve =
        WorldClockWidget::entries(zones(std::nullopt), utc("2026-01-10T02:05:00Z"), local);
    // At 02:05 UTC New York, five hours behind, is still at 21:05 the evening before, and Tokyo is
    // nine hours ahead at 11:05. The morning and evening texts come from the default locale, so
    // the test holds in any language.
    EXPECT_EQ(WorldClockWidget::tooltipText(twelve),
              QStringLiteral("New York 9:05 %1 \u00B7 London 2:05 %2 \u00B7 Tokyo 11:05 %2")
                  .arg(locale.pmText(), locale.amText()));
    // The 24-hour form pads the hour to two digits, "02:05", where the 12-hour form has "2:05".
    EXPECT_EQ(WorldClockWidget::tooltipText(
                  WorldClockWidget::entries(zones(std::nullopt, true), utc("2026-01-10T02:05:00Z"), local)),
              QStringLiteral("New York 21:05 \u00B7 London 02:05 \u00B7 Tokyo 11:05"));
}

} // namespace
} // namespace quayline
