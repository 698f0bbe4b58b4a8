// A clock style's options and one moment read in one zone: the hour, time and period texts every clock writes,
// the options read from what the instance stores, and the tooltip.

#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockReading.h"
#include "widgets/clocks/ClockStyleSettings.h"
#include "widgets/clocks/RingClockView.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Checks a clock reading and what is built on it against tables of fixed moments and a few single
// cases. Moments are written as ISO text in UTC and paired with hand-made settings, so the
// expected hour follows from the zone given and not from the machine's clock. The same readings
// then go through the tooltip and the ring stack, which take their numbers from them. The option
// tests go the other way: they start from stored values and look at the settings that come out.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Fields not set here keep their defaults, so a case differs from a plain ClockStyleSettings in
// the zone and these two switches alone.
ClockStyleSettings settingsIn(const char* zone, bool use24Hour, bool showSeconds = false) {
    ClockStyleSettings settings;
    settings.timeZone = QTimeZone(zone);
    settings.use24Hour = use24Hour;
    settings.showSeconds = showSeconds;
    return settings;
}

// One moment and the texts expected for it. The name becomes part of the test's name, so it must
// be unique in the table and made of letters, digits or underscores.
struct ReadingCase {
    const char* name;
    const char* utc;
    bool use24Hour;
    const char* hourText;
    const char* paddedHourText;
    const char* timeText;
    int period; // 0: none, 1: AM, 2: PM
};

// GoogleTest finds this by the argument's namespace and prints the name on a failure instead of
// the struct's bytes.
void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockReadingTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(ClockReadingTest, the_texts_follow_the_hour_mode) {
    const ReadingCase& c = GetParam();
    const ClockReading reading(utc(c.utc), settingsIn("UTC", c.use24Hour));
    EXPECT_EQ(reading.hourText(), QString::fromLatin1(c.hourText));
    EXPECT_EQ(reading.paddedHourText(), QString::fromLatin1(c.paddedHourText));
    EXPECT_EQ(reading.timeText(), QString::fromLatin1(c.timeText));
    const QLocale locale;
    // In 24-hour mode the period must be absent, not an empty text, hence the optional. The AM and
    // PM texts come from the default locale, so the case holds in other languages too.
    const std::optional<QString> expected =
        c.period == 0 ? std::nullopt : std::optional<QString>(c.period == 1 ? locale.amText() : locale.pmText());
    EXPECT_EQ(reading.periodText(), expected);
}

// In 12-hour mode hour 0 and hour 12 both read 12, and 13:07 gives "1", padded "01". In 24-hour
// mode 7 is "07" even in the unpadded text. timeText carries the seconds although settingsIn
// leaves showSeconds off here.
INSTANTIATE_TEST_SUITE_P(
    Moments, ClockReadingTest,
    testing::Values(ReadingCase{"midnightIsTwelveAm", "2026-03-05T00:05:00Z", false, "12", "12", "12:05:00", 1},
                    ReadingCase{"noonIsPm", "2026-03-05T12:00:00Z", false, "12", "12", "12:00:00", 2},
                    ReadingCase{"afternoonDropsTheZero", "2026-03-05T13:07:00Z", false, "1", "01", "1:07:00", 2},
                    ReadingCase{"morning24Hour", "2026-03-05T07:03:09Z", true, "07", "07", "07:03:09", 0},
                    ReadingCase{"evening24Hour", "2026-03-05T21:05:00Z", true, "21", "21", "21:05:00", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The second member, the descriptors, is left empty, so a test sees the effect of the stored map
// alone.
WidgetOptionValues stored(WidgetOptionMap map) {
    return WidgetOptionValues{std::move(map), {}};
}

TEST(ClockStyleSettingsTest, a_known_zone_is_read_and_anything_else_is_the_systems) {
    const ClockStyleSettings tokyo =
        ClockStyleSettings::fromOptions(stored({{"timezoneIdentifier", WidgetOptionValue::fromString("Asia/Tokyo")}}));
    EXPECT_EQ(tokyo.timeZone.id(), QByteArray("Asia/Tokyo"));
    // 20:30 UTC plus nine hours is 5:30 on the next day in Tokyo, so the zone has been applied to
    // the hour.
    EXPECT_EQ(ClockReading(utc("2026-03-05T20:30:00Z"), tokyo).hour, 5);
    for (const WidgetOptionValue& other : {WidgetOptionValue::fromString("Nowhere/Atlantis"),
                                           WidgetOptionValue::fromString(""), WidgetOptionValue::fromNumber(9)})
        EXPECT_EQ(ClockStyleSettings::fromOptions(stored({{"timezoneIdentifier", other}})).timeZone,
                  QTimeZone::systemTimeZone());
}

// Only what the instance stores counts: a descriptor offering seconds by default does not turn them on, and a
// value of another kind reads as false.
TEST(ClockStyleSettingsTest, missing_keys_and_values_of_another_kind_read_as_false) {
    // A text is not converted to a switch: "yes" leaves use24Hour off, while the real boolean
    // beside it is taken.
    WidgetOptionValues values =
        stored({{"use24Hour", WidgetOptionValue::fromString("yes")}, {"showDate", WidgetOptionValue::fromBool(true)}});
    values.descriptors.push_back({QStringLiteral("showSeconds"),
                                  QStringLiteral("Seconds"),
                                  WidgetOptionDescriptor::Toggle{true},
                                  std::nullopt,
                                  {}});
    const ClockStyleSettings settings = ClockStyleSettings::fromOptions(values);
    EXPECT_FALSE(settings.use24Hour);
    EXPECT_FALSE(settings.showSeconds);
    EXPECT_TRUE(settings.showDate);
    EXPECT_EQ(ClockStyleSettings::fromOptions({}), ClockStyleSettings());
}

TEST(ClockFamilyTest, the_tooltip_shows_seconds_exactly_when_asked_in_the_instances_zone) {
    // This is 5:30:45 on 6 March in Tokyo, so the date in the tooltip also shows that the zone was
    // applied. The digits 45 occur nowhere else in the expected text, which lets a plain search
    // prove that the seconds are absent.
    const QDateTime moment = utc("2026-03-05T20:30:45Z");
    const QString plain = ClockFamily::tooltipText(settingsIn("Asia/Tokyo", false), moment);
    const QString seconds = ClockFamily::tooltipText(settingsIn("Asia/Tokyo", false, true), moment);
    EXPECT_TRUE(plain.contains(QStringLiteral("Mar 6, 2026"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("30"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("45"))) << plain.toStdString();
    EXPECT_TRUE(seconds.contains(QStringLiteral("30:45"))) << seconds.toStdString();
    EXPECT_EQ(ClockFamily::tap().kind, BuiltInWidgetTap::Kind::openApp);
    EXPECT_EQ(ClockFamily::tap().bundleIdentifier, QStringLiteral("com.apple.clock"));
}

// The rings' fractions: the minute ring carries the seconds, the seconds ring whole seconds, and the hour ring
// turns once in 12 or 24 hours.
struct RingCase {
    const char* name;
    const char* utc;
    bool use24Hour;
    double hour;
    double minute;
    double second;
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingFractionTest : public testing::TestWithParam<RingCase> {};

TEST_P(RingFractionTest, each_ring_stands_at_its_share_of_the_turn) {
    const RingCase& c = GetParam();
    // Seconds are switched on here, which gives the third ring; the order of the rings is hour,
    // minute, second.
    const RingStack stack{ClockReading(utc(c.utc), settingsIn("UTC", c.use24Hour)), true, 100, false};
    const std::vector<RingStack::Ring> rings = stack.rings();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_NEAR(rings[0].fraction, c.hour, 1e-9);
    EXPECT_NEAR(rings[1].fraction, c.minute, 1e-9);
    EXPECT_NEAR(rings[2].fraction, c.second, 1e-9);
    EXPECT_EQ(rings[0].colour, RingStack::hourColour());
}

// Noon on a 12-hour ring is back at 0, and 18:00 is 6/12 = 0.5 there but 18/24 = 0.75 on a 24-hour
// ring. At 10:15:30 the minute ring stands at 15.5/60 and the hour ring at (10 + 15.5/60)/24,
// about 0.427.
INSTANTIATE_TEST_SUITE_P(Moments, RingFractionTest,
                         testing::Values(RingCase{"midnight24Hour", "2026-03-05T00:00:00Z", true, 0, 0, 0},
                                         RingCase{"noon12Hour", "2026-03-05T12:00:00Z", false, 0, 0, 0},
                                         RingCase{"six12Hour", "2026-03-05T18:00:00Z", false, 0.5, 0, 0},
                                         RingCase{"six24Hour", "2026-03-05T18:00:00Z", true, 0.75, 0, 0},
                                         RingCase{"minuteCarriesSeconds", "2026-03-05T10:15:30Z", true,
                                                  (10 + 15.5 / 60) / 24, 15.5 / 60, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RingStackTest, seconds_thin_the_rings_and_the_centre_time_needs_34_points_inside) {
    const ClockReading reading(utc("2026-03-05T09:05:00Z"), settingsIn("UTC", false));
    // The extra parentheses are needed: the preprocessor does not group by braces, so the commas
    // would otherwise split the macro's arguments.
    EXPECT_DOUBLE_EQ((RingStack{reading, false, 100, true}.lineWidth()), 12);
    EXPECT_DOUBLE_EQ((RingStack{reading, true, 100, true}.lineWidth()), 10.5);
    EXPECT_EQ((RingStack{reading, false, 100, true}.rings().size()), 2u);
    // With two rings the limit lies just above a size of 82. A third ring takes more of the
    // inside, which moves the limit up to 147, and 147 itself passes.
    EXPECT_FALSE((RingStack{reading, false, 82, true}.drawsCenterTime()));
    EXPECT_TRUE((RingStack{reading, false, 82.1, true}.drawsCenterTime()));
    EXPECT_FALSE((RingStack{reading, true, 146.9, true}.drawsCenterTime()));
    EXPECT_TRUE((RingStack{reading, true, 147, true}.drawsCenterTime()));
    // The last member switches the centre time off whatever the room, so even 200 points draw
    // none.
    EXPECT_FALSE((RingStack{reading, false, 200, false}.drawsCenterTime()));
}

} // namespace
} // namespace quayline
